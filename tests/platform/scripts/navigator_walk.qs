# The navigator in system management: expand a folder, click a function node and a folder,
# move the selection with the keyboard, and read the list.
open 64500102
expect windows.length 1
expect dialogs.length 0
expect selector.chosen 系统管理
expect tree[key=K.1].selected true

expand "Z/5合并报表\系统管理"
expect tree[key=K.5].expanded true
expect tree[key=K.200].path "Z/5合并报表\系统管理\基础设置"

click "Z/5合并报表\系统管理\基础设置"
expect ok true
expect current.CurPathKey 200
expect current.CurPathName "Z/5合并报表\系统管理\基础设置"
expect current.SelectionSource 1
expect leftCaption 基础设置
expect list.visible true
expect list.items[key=K.240].text 系统参数
expect hosted null

click "Z/5合并报表\系统管理\基础设置\系统参数"
expect hosted.instance 1
expect hosted.context.CurPathKey 240
expect current.CurPathKey 240
expect list.visible false
expect toolbar.0 bandControl:mnuclose

# A node that is not shown cannot be clicked; the state stays as it was.
click "Z/5合并报表\系统管理\没有这个"
expect ok false
expect current.CurPathKey 240
click "Z/5合并报表\系统管理\汇率体系\集团内部汇率"
expect ok false

# The keyboard moves the tree's selection; the current node stays.
select "Z/5合并报表\系统管理\基础设置"
expect ok true
expect tree[key=K.200].selected true
expect tree[key=K.240].selected false
expect current.CurPathKey 240

collapse "Z/5合并报表\系统管理"
expect tree[key=K.5].expanded false
