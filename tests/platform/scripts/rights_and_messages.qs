# Another demo user with an extra login entry: what the user may open and do follows the user's
# own rights, each refusal names them, and the messages and questions of the commands reach the
# user as they come; keys, menus and the splitter as a user does them.
# liuyang holds the opening right (kind 1) of rights 3, 24, 41 and 43 only.
user liuyang
login Password=secret
open 64500102
expect ok true
expect statusBar.1 liuyang
expect windows.length 1
expect errors.length 0
key F1
expect help.length 1
popup tree
expect popups.0.band popTreeView
expect popups.0.entries.length 1
expect popups.0.entries.0.caption 刷新
splitter 4500
expect ok true
expect geometry.tree.width 4500
expect geometry.splitter.left 4500
expect geometry.list.left 4545

# A function whose right the user holds (3) is hosted; one whose right is missing (38) shows
# the no-right control, and no error box.
tool mnuinit
expect current.CurPathKey 240
expect hosted.progId DIVERIdazu.NoRight
expect errors.length 0
expand "Z/5合并报表\数据查询"
click "Z/5合并报表\数据查询\股权关系查询"
expect hosted.progId DIVERIdazu.Holden
expect errors.length 0

# Rate systems need right 44 to be created, changed or deleted, which the user lacks. A delete
# asks first and is refused once confirmed; the rate system stays.
expand "Z/5合并报表\系统管理"
click "Z/5合并报表\系统管理\汇率体系"
item 香港子公司汇率
answer yes
popup list mnulvdelete
expect ok true
expect questions.length 1
expect questions.0.text "您确信要删除名称为： 香港子公司汇率 的 汇率体系 吗？"
expect questions.0.answer yes
expect errors.length 1
expect errors.0.number -2147205104
expect errors.0.description "用户“liuyang”没有该操作的权限（子系统 64500，权限 44，操作：删除）。"
expect list.items.2.text 香港子公司汇率
# Declined, nothing is checked and nothing reported.
answer no
popup list mnulvdelete
expect questions.length 1
expect questions.0.answer no
expect errors.length 0
expect list.items.2.text 香港子公司汇率
# Creating and changing are refused before any dialog opens.
popup list mnulvnew item1
expect errors.length 1
expect errors.0.description "用户“liuyang”没有该操作的权限（子系统 64500，权限 44，操作：新增）。"
expect dialogs.length 0
popup list mnulvedit
expect errors.length 1
expect errors.0.description "用户“liuyang”没有该操作的权限（子系统 64500，权限 44，操作：修改）。"
expect dialogs.length 0
expect list.items.length 3

# Objects that cannot be deleted say so at once, without a question.
expand "Z/5合并报表\系统管理\报表模板"
click "Z/5合并报表\系统管理\报表模板\个别报表模板"
item 个别现金流量表模板
expect ok true
tool mnulvdelete
expect ok true
expect messages.length 1
expect messages.0 当前数据项为只读属性，不允许删除！
expect questions.length 0
expect errors.length 0
click "Z/5合并报表\系统管理"
item 汇率体系
expect ok true
tool mnulvdelete
expect ok true
expect messages.length 1
expect messages.0 不能删除系统路径！
expect questions.length 0
expect errors.length 0
