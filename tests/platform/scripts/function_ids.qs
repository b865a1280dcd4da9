# Function ids as the console passes them to CallFunc: an id that no routing row lists opens
# nothing and shows nothing, also one wider than 32 bits; a listed id still opens its window.
callfunc FUNCID=99999999999
expect ok true
expect windows.length 0
expect errors.length 0
expect messages.length 0
callfunc FUNCID=-99999999999
expect windows.length 0
expect errors.length 0
expect messages.length 0
callfunc FUNCID=12345
expect windows.length 0
expect errors.length 0
callfunc FUNCID=64500102
expect windows.length 1
expect errors.length 0
