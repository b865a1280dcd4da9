# Reopening where the user left: off by default, turned on and off with the console's option.
open 64500102
expand "Z/5合并报表\系统管理"
click "Z/5合并报表\系统管理\汇率体系"
tool mnulvlist
close
# Off: the navigator opens as it always does.
open 64500102
expect current.CurPathKey 0
expect list.view report

reopen on
expand "Z/5合并报表\系统管理"
click "Z/5合并报表\系统管理\汇率体系"
tool mnulvlist
splitter 4000
close
open 64500102
expect current.CurPathKey 115
expect list.view list
expect geometry.splitter.left 4000
expect list.items.length 3
expect errors.length 0

reopen off
close
open 64500102
expect current.CurPathKey 0
expect geometry.splitter.left 3000
expect list.view report
expect messages.length 0
