# A tour of the subsystem's functions on the demo database, run by CI:
#   build/bin/quenta-console --script scripts/tour.qs
# Each step prints the console's state as one JSON line; the expect lines check what a user sees.

# The navigator for the first scheme type at a date where its schemes are valid.
on-period scheme-type=股份公司合并 date=2024-09-30 ok
open 64500101
expect windows.length 1
expect statusBar.3 2024年9期[月报表]
expect selector.chosen 股份公司合并.集团合并

# Through the scheme's tree: a folder lists its children, a function node hosts its control.
click "Z/5合并报表\数据查询"
expect list.visible true
expect list.items[key=K.40].text 股权关系查询
dblclick 股权关系查询
expect ok true
click "Z/5合并报表\数据查询\股权关系查询"
expect hosted.progId DIVERIdazu.Holden
expect hosted.context.CurPathKey 40
expect rightCaption "   股权关系查询:"

# Another scheme of the same type.
scheme 股份公司合并.华东区域合并
expect selector.chosen 股份公司合并.华东区域合并

# System management, without a period dialog.
open 64500102
expect dialogs.length 0
expect selector.chosen 系统管理
expand "Z/5合并报表\系统管理"
click "Z/5合并报表\系统管理\汇率体系"
expect current.CurPathKey 115
expect toolbar.0 bandMain:mnuperiod

# Report maintenance and the combined query open windows of their own.
open 64500103
open 64500105
expect windows.length 3
expect windows.1 报表维护
expect caption 组合查询

# The navigator's period command, typed into the dialog's boxes.
open 64500101
on-period year=2024 period=6 ok
tool mnuperiod
expect statusBar.3 2024年6期[月报表]
close
expect windows.length 2
expect errors.length 0
