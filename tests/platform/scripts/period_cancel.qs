# A cancelled period dialog opens no navigator and leaves the status bar as it was.
on-period cancel
open 64500101
expect dialogs.0 设置报表期间
expect windows.length 0
expect statusBar.3 ""
expect statusBar.0 64500101
# Without an on-period line the dialog is confirmed as shown.
open 64500101
expect windows.length 1
expect dialogs.length 1
