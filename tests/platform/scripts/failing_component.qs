# Faults injected into the tree-info service reach the user as reported errors.
fail ZIRIDOverive.CTreeViewInfo GetTreeList
expect ok true
open 64500102
expect errors.0.number -2147467259
expect errors.0.description "injected failure of ZIRIDOverive.CTreeViewInfo.GetTreeList"
expect tree.length 0
# Only the next call fails: opened again, the navigator builds its tree.
open 64500102
expect errors.length 0
expect tree[key=K.5].text 系统管理
# Without a member the next creation fails.
fail ZIRIDOverive.CTreeViewInfo
open 64500102
expect errors.0.description "injected failure of ZIRIDOverive.CTreeViewInfo"
open 64500102
expect errors.length 0
fail ZIRIDOverive.CTreeViewInfo NoSuchMember
expect ok false
fail No.Such.Component
expect ok false
