# Finding nodes and objects from the keyboard in the demo database: Ctrl+F, typing into the
# find field, and going to a match, node or list object; odd texts find what contains them.

# System management opens without a period dialog; nothing of the find field shows yet.
open 64500102
expect found.length 0
expect geometry.tree.left 0

# A node in a branch the tree never loaded: its path shows the names as the tree does.
find 年度报表
expect ok true
expect found.length 1
expect found.0.key K.1311
expect found.0.path "Z/5合并报表\报表模板\合并报表\年度报表"
expect errors.length 0
find-go 年度报表 1
expect ok true
expect current.CurPathKey 1311
expect tree[key=K.1310].expanded true
expect tree[key=K.1311].selected true
expect found.length 0
expect errors.length 0

# An object shown only in its folder's list: the folder becomes current, the item is selected.
find 个别现金流量表
expect found.length 1
expect errors.length 0
find-go 个别现金流量表 1
expect current.CurPathKey 130
expect list.items[text=个别现金流量表模板].selected true
expect selected.SelectedTypeID 10
expect errors.length 0

# Letter case and full width do not matter; numbers and remarks are found too.
find ｒ０１０１
expect found.0.text 合并资产负债表
expect errors.length 0
find 由集团统一
expect found.0.text 个别现金流量表模板
expect errors.length 0
find （只读）
expect found.0.text 报表重算（只读）
expect errors.length 0
find (只读)
expect found.0.text 报表重算（只读）
expect errors.length 0

# Texts that would mean something in a filter are plain characters.
find "'"
expect found.length 0
expect errors.length 0
find %
expect found.length 0
expect errors.length 0
find *
expect found.length 0
expect errors.length 0
find [
expect found.length 0
expect errors.length 0
find \
expect found.length 0
expect errors.length 0
find """"
expect found.length 0
expect errors.length 0
find "   "
expect found.length 0
expect errors.length 0
find "报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表报表"
expect found.length 0
expect errors.length 0
find ""
expect found.length 0
expect errors.length 0

# Asking for a match that is not listed is refused, and says why.
find-go 年度报表 2
expect ok false
expect errors.length 0

# A name holding a quote, a bracket and a double quote, made as a user makes one: each of those
# characters finds it, and so does the part between them; going there makes it current.
expand "Z/5合并报表\系统管理"
click "Z/5合并报表\系统管理\合并方案"
fill "FName=甲'[乙""丙" FNumber=09 ok
popup list mnulvnew item1
expect errors.length 0
expect list.items.1.text "甲'[乙""丙"
find "'"
expect found.length 1
expect found.0.text "甲'[乙""丙"
expect found.0.path "Z/5合并报表\系统管理\合并方案\甲'[乙""丙"
expect errors.length 0
find [
expect found.length 1
expect found.0.text "甲'[乙""丙"
expect errors.length 0
find """"
expect found.length 1
expect found.0.text "甲'[乙""丙"
expect errors.length 0
find "'[乙"""
expect found.length 1
expect found.0.text "甲'[乙""丙"
expect errors.length 0
find-go "'[乙""丙" 1
expect ok true
expect current.CurPathName "Z/5合并报表\系统管理\合并方案\甲'[乙""丙"
expect found.length 0
expect errors.length 0
