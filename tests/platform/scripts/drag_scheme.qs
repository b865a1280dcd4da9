# Schemes dragged onto scheme types on the demo database. A scheme type's number may equal the
# dragged scheme's: a drop onto another type is still refused with its message, and a drop onto
# the scheme's own type still asks first.
open 64500102
expand "Z/5合并报表\系统管理"
expand "Z/5合并报表\系统管理\合并方案"
expand "Z/5合并报表\系统管理\合并方案\股份公司合并"
expand "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并"

# 华东区域合并 (scheme 2, of 股份公司合并) onto 事业部合并 (scheme type 2): another type.
click "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华东区域合并"
drag "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华东区域合并" "Z/5合并报表\系统管理\合并方案\事业部合并"
expect ok true
expect messages.length 1
expect messages.0 方案不允许跨方案类型移动。
expect questions.length 0
expect errors.length 0
expect current.CurPathName Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并\华东区域合并

# 集团合并 (scheme 1) onto 股份公司合并 (scheme type 1), its own type: the question names the
# type; No moves nothing.
click "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并"
answer no
drag "Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并" "Z/5合并报表\系统管理\合并方案\股份公司合并"
expect ok true
expect messages.length 0
expect questions.length 1
expect questions.0.answer no
expect errors.length 0
expect current.CurPathName Z/5合并报表\系统管理\合并方案\股份公司合并\集团合并
