# Maintenance on the demo database as a user does it: properties of a node, the refusals the
# navigator makes itself, and deletes that ask first.
open 64500102
expand "Z/5合并报表\系统管理"
expand "Z/5合并报表\系统管理\合并方案"

# Properties of a scheme type: the remark is stored trimmed, the flag shows in the list.
click "Z/5合并报表\系统管理\合并方案\股份公司合并"
fill FRemark="  新的备注  " FReadOnly=1 ok
tool mnutvproperty
expect dialogs.0 属性
expect errors.length 0
click "Z/5合并报表\系统管理\合并方案"
expect list.items[text=股份公司合并].columns.4 R
expect list.items[text=股份公司合并].columns.5 新的备注
# Cancel writes nothing.
click "Z/5合并报表\系统管理\合并方案"
expand "Z/5合并报表\系统管理\合并方案"
click "Z/5合并报表\系统管理\合并方案\股份公司合并"
fill FRemark=改了又取消 FReadOnly=0 cancel
tool mnutvproperty
click "Z/5合并报表\系统管理\合并方案"
expect list.items[text=股份公司合并].columns.5 新的备注

# A read-only object is refused without a question.
item 股份公司合并
popup list mnulvdelete
expect messages.0 当前数据项为只读属性，不允许删除！
expect questions.length 0

# The holding company of a scheme cannot be edited; no viewer opens.
expand "Z/5合并报表\系统管理\合并方案"
expand "Z/5合并报表\系统管理\合并方案\股份公司合并"
click "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并"
item 中国华信控股集团有限公司
popup list mnulvedit
expect messages.0 不能修改控股公司！
expect dialogs.length 0

# Deleting a rate system asks with its name and type; No keeps it, Yes deletes it.
click "Z/5合并报表\系统管理\汇率体系"
item 香港子公司汇率
answer no
popup list mnulvdelete
expect questions.0.text "您确信要删除名称为： 香港子公司汇率 的 汇率体系 吗？"
expect list.items.length 3
item 香港子公司汇率
answer yes
popup list mnulvdelete
expect errors.length 0
expect list.items.length 2
expect list.items.1.text 集团内部汇率
