# The navigator's commands as a user gives them: toolbar tools, the context menus of the tree
# and the list, keys and the splitter, and the viewers' dialogs that some of them open.

# System management opens without a period dialog.
open 64500102
expect windows.length 1
expect dialogs.length 0
expect toolbar.0 bandMain:mnuperiod

# The list's view tools.
expand "Z/5合并报表\系统管理"
click "Z/5合并报表\系统管理\合并方案"
expect list.visible true
tool mnulvbig
expect list.view icons
tool mnulvlist
expect list.view list
popup list mnulvlook mnulvsmall
expect ok true
expect popups.0.band popListView
expect popups.0.entries.length 5
expect list.view smallIcons
popup list mnulvlook mnulvdetail
expect list.view report

# The schemes of a scheme type; one chosen in the list offers the scheme commands.
click "Z/5合并报表\系统管理\合并方案\股份公司合并"
expect current.CurPathKey 10013
expect list.items.1.text 集团合并
item 集团合并
expect selected.SelectedTypeID 10002
popup list
expect popups.0.band popListView
expect popups.0.entries[name=mnuhistory].caption 历史版本
expect popups.0.entries[name=mnucheckin].caption 方案归档
expect popups.0.entries[name=mnuUniteFrame].caption 合并结构

popup list mnuhistory
expect ok true
expect dialogs.0 合并方案版本历史
expect dialogs.length 1
expect errors.length 0
popup list mnucheckin
expect dialogs.0 签入合并方案
popup list mnuUniteFrame
expect dialogs.0 合并结构
expect errors.length 0
# A scheme type is not a scheme: the menu's rules hide the scheme commands (the script's
# menus once showed every entry of the band, whatever the rules left visible).
click "Z/5合并报表\系统管理\合并方案"
item 股份公司合并
popup list mnuhistory
expect ok false
expect popups.0.entries.length 5
expect popups.0.entries.3.name mnulvrefresh
expect dialogs.length 0

# The tree's menu refreshes the branch; the list keeps its rows.
popup tree mnutvrefresh
expect ok true
expect popups.0.band popTreeView
expect list.items.1.text 股份公司合并
expect current.CurPathKey 140

# Refresh from the toolbar.
tool mnurefresh
expect ok true
expect errors.length 0

# The splitter: a drag moves the boundary, but never nearer to an edge than 1680 twips.
splitter 4500
expect geometry.tree.width 4500
expect geometry.splitter.left 4500
expect geometry.list.left 4545
splitter 100
expect geometry.tree.width 1680
expect geometry.list.left 1725

# The console's folder tool hides the tree pane and shows it again at the same place.
tool mnubarfolder
expect geometry.list.left 0
tool mnubarfolder
expect geometry.list.left 1725

# F1 with no control hosted opens the list's help topic; so does the console's help tool.
key F1
expect help.length 1
expect help.0 70052
key Shift+F1
expect help.0 70052
tool miHContents
expect help.0 70001
# A shortcut no console tool carries reaches the focused control untouched; one that a console
# tool carries (F5, refresh) runs the tool and never reaches the control.
key Ctrl+A
expect ok true
expect key.passed true
expect key.focus LV
expect help.length 0
expect errors.length 0
key F5
expect ok true
expect key.passed false
expect key.focus LV
expect errors.length 0

# Navigation starts at the system parameters of system management.
tool mnuinit
expect current.CurPathKey 240
expect hosted.progId DIVERIdazu.SystemPara
# A right click on the tree while a function is hosted shows the tree's menu, as in the Qt
# console, though the frame now shows the control's bar; its refresh keeps the function.
expect toolbar.0 bandControl:mnuclose
popup tree mnutvrefresh
expect ok true
expect popups.0.band popTreeView
expect popups.0.entries.length 1
expect popups.0.entries.0.caption 刷新
expect hosted.progId DIVERIdazu.SystemPara
expect current.CurPathKey 240
expect errors.length 0

# The navigator of a scheme: the period tool asks for the period and reloads.
on-period scheme-type=股份公司合并 date=2024-09-30 ok
open 64500101
expect windows.length 1
expect selector.chosen 股份公司合并.集团合并
on-period year=2024 period=6 ok
tool mnuperiod
expect dialogs.length 1
expect statusBar.3 2024年6期[月报表]

# F1 with a control hosted: the equity relations node has a topic of its own, and the list's
# topic is not opened.
expand "Z/5合并报表\数据查询"
click "Z/5合并报表\数据查询\股权关系查询"
expect hosted.progId DIVERIdazu.Holden
key F1
expect help.0 70186
expect help.length 1

# Close from the toolbar.
tool mnuclose
expect windows.length 0
expect errors.length 0
