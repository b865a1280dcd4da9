# A language change once the subsystem has shown anything: the subsystem keeps the texts it has
# looked up, so the console says, in the new language, that its windows show it fully after a
# restart, and offers one. Before anything is shown a change says nothing.
lang CHT
expect questions.length 0
lang CHS
expect questions.length 0

open 64500101
expect windows.length 1
# Declined (no answer queued: the box's default, No): the windows stay.
lang EN
expect ok true
expect questions.length 1
expect questions.0.text "The console has switched to the new language. The subsystem's windows show it fully only after a restart. Restart now? The same database, user and open functions come back."
expect questions.0.answer no
expect windows.length 1
expect restart null

# Accepted: the windows close and the restart carries the language and the open function.
# Closing them keeps the navigator's place where the option asks for it.
reopen on
expand "Z/5合并报表\系统管理"
click "Z/5合并报表\系统管理\汇率体系"
answer yes
lang CHS
expect questions.length 1
expect questions.0.answer yes
expect windows.length 0
expect restart.language CHS
expect restart.functions.length 1
expect restart.functions.0 64500101
open 64500101
expect current.CurPathKey 115
