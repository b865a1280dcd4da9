# Choosing another scheme in the selector keeps the user's place, and the function hosted
# there, when the new scheme has the same path, however deep it lies; only a path the new
# scheme lacks falls back to the scheme part.
on-period scheme-type=股份公司合并 date=2024-09-30 ok
open 64500101
expect selector.chosen 股份公司合并.集团合并

expand "Z/5合并报表\方案报表"
expand "Z/5合并报表\方案报表\报表数据"
click "Z/5合并报表\方案报表\报表数据\报表项目"
expect ok true
expect current.CurPathKey 5014
expect hosted.progId DIVERIdazu.LdgItem
expect hosted.instance 1
expect hosted.context.FClassID 1

# The same function two levels below the scheme part: still current, still hosted, now
# working on the new scheme.
scheme 股份公司合并.华东区域合并
expect ok true
expect selector.chosen 股份公司合并.华东区域合并
expect current.CurPathKey 5014
expect current.CurPathName "Z/5合并报表\方案报表\报表数据\报表项目"
expect leftCaption 报表项目
expect tree[key=K.5014].selected true
expect tree[key=K.50].expanded true
expect list.visible false
expect hosted.progId DIVERIdazu.LdgItem
expect hosted.instance 1
expect hosted.context.FClassID 2
expect hosted.context.CurPathKey 5014
expect toolbar.0 bandControl:mnuclose
expect toolbar.length 1
expect messages.length 0
expect errors.length 0

# And back again.
scheme 股份公司合并.集团合并
expect current.CurPathKey 5014
expect hosted.instance 1
expect hosted.context.FClassID 1

# A report that only the first scheme has: its path is gone under the new scheme, so the
# scheme part becomes current and lists its children.
expand "Z/5合并报表\方案报表\报表数据\集团月度报表包"
click "Z/5合并报表\方案报表\报表数据\集团月度报表包\集团合并资产负债表"
expect ok true
expect hosted.progId DIVERIdazu.ReportList
expect hosted.context.FClassID 1
scheme 股份公司合并.华东区域合并
expect ok true
expect current.CurPathKey 10
expect tree[key=K.10].selected true
expect leftCaption 方案报表
expect hosted null
expect list.visible true
expect list.items[key=K.50].text 报表数据
expect messages.length 0
expect errors.length 0

# Find's "going there" after a switch: the scheme part stayed open with nothing loaded below
# its children, yet the way to a function two levels down opens as an expansion would.
click "Z/5合并报表"
expect current.CurPathKey 1
scheme 股份公司合并.集团合并
expand "Z/5合并报表\方案报表"
scheme 股份公司合并.华东区域合并
expect ok true
expect current.CurPathKey 1
expect tree[key=K.10].expanded true
find-go 报表项目 3
expect ok true
expect current.CurPathKey 5014
expect tree[key=K.5014].selected true
expect hosted.progId DIVERIdazu.LdgItem
expect hosted.context.FClassID 2
expect messages.length 0
expect errors.length 0
