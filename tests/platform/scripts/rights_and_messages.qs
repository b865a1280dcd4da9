# Another demo user with an extra login entry; keys, menus and the splitter as a user does them.
user liuyang
login Password=secret
open 64500102
expect ok true
expect statusBar.1 liuyang
expect windows.length 1
key F1
expect help.length 1
popup tree
expect popups.0.band popTreeView
splitter 4500
expect ok true
answer yes
expect questions.length 0
