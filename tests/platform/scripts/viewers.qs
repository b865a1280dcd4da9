# The viewers' dialogs behind the navigator's new, edit, delete and drag commands, answered with
# `fill` on the demo database: what OK stores is listed and selected, a refused name or a
# second holding company shows a message and stores nothing, a refusal of a delete is reported.
open 64500102
expand "Z/5合并报表\系统管理"
expand "Z/5合并报表\系统管理\合并方案"

# A new scheme type at the scheme folder.
click "Z/5合并报表\系统管理\合并方案"
fill FName=海外合并 FNumber=03 ok
popup list mnulvnew item1
expect dialogs.0 新增合并方案类型
expect errors.length 0
expect list.items.length 3
expect list.items[text=海外合并].selected true
expect list.items[text=海外合并].columns.1 03

# The path separator is refused before anything is stored; the driver cancels the dialog.
fill FName="海外\合并" ok
popup list mnulvnew item1
expect dialogs.0 新增合并方案类型
expect messages.0 名称不能含有路径分隔符“\”，请改用其他字符。
expect list.items.length 3

# Renamed through the edit command; the list keeps it selected.
item 海外合并
fill FName=境外合并 ok
popup list mnulvedit
expect dialogs.0 修改合并方案类型
expect list.items.length 3
expect list.items[text=境外合并].selected true

# A scheme type that still has schemes is not deleted: the refusal is reported.
item 股份公司合并
answer yes
popup list mnulvdelete
expect errors.0.description 该合并方案类型下还有合并方案，不能删除。
expect list.items.length 3
item 境外合并
answer yes
popup list mnulvdelete
expect errors.length 0
expect list.items.length 2

# Companies of a scheme: a second holding company is refused, a new ordinary one goes in.
expand "Z/5合并报表\系统管理\合并方案\股份公司合并"
click "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并"
fill FName=新控股公司 FHolding=1 ok
popup list mnulvnew item2
expect dialogs.0 增加公司
expect messages.0 合并方案“集团合并”已有控股公司“中国华信控股集团有限公司”，一个合并方案只能有一个控股公司。
expect list.items.length 6
fill FName=佛山华信有限公司 FNumber=C008 ok
popup list mnulvnew item2
expect errors.length 0
expect list.items.length 7
expect list.items[text=佛山华信有限公司].selected true

# A scheme dragged onto another scheme of its type becomes its sub-scheme.
expand "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并"
click "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华南区域合并"
answer yes
drag "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华南区域合并" "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华东区域合并"
expect errors.length 0
expect current.CurPathName Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华东区域合并
expand "Z/5合并报表\系统管理\合并方案\股份公司合并"
expand "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并"
expand "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华东区域合并"
expect tree[text=华南区域合并].path Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华东区域合并\华南区域合并

# A new rate system and a currency translation scheme moved to another rate system.
click "Z/5合并报表\系统管理\汇率体系"
fill FName=欧元汇率 FNumber=RS04 FBaseCurrencyName=欧元 FBaseCurrencyNumber=EUR ok
popup list mnulvnew item1
expect dialogs.0 新增汇率体系
expect list.items.length 4
expect list.items[text=欧元汇率].columns.1 RS04
click "Z/5合并报表\系统管理\外币折算方案"
item 时态法
fill FRateSystem=欧元汇率 FRemark=按时态法折算 ok
popup list mnulvedit
expect dialogs.0 修改外币折算方案
expect list.items[text=时态法].columns.5 按时态法折算

# The move is stored: the new rate system is in use now, and the old one is free to delete.
click "Z/5合并报表\系统管理\汇率体系"
item 欧元汇率
answer yes
popup list mnulvdelete
expect errors.0.description 该汇率体系正被外币折算方案“时态法”使用，不能删除。
expect list.items.length 4
item 集团内部汇率
answer yes
popup list mnulvdelete
expect errors.length 0
expect list.items.length 3

# A scheme that still has sub-schemes is not deleted, though the question named it alone.
click "Z/5合并报表\系统管理\合并方案\股份公司合并"
item 集团合并
answer yes
popup list mnulvdelete
expect questions.0.text "您确信要删除名称为： 集团合并 的 合并方案 吗？"
expect errors.0.description 合并方案“集团合并”下还有子方案“华东区域合并”，不能删除。
expect list.items[text=集团合并].text 集团合并
