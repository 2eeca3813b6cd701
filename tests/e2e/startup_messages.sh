#!/usr/bin/env bash
# A file named on the command line whose load shows a message: the box stands over
# the window that already names the file, and the window has the size it has
# without a message.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
desktop_start
cd "$HOME"

size_of() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'; }

printf 'abc\r\n' > plain.txt
velto_start plain.txt
wait_window 'plain.txt'
plain_size=$(size_of "$window")
# The toolkit started without loading a GL driver.
! grep -qE 'libGLX|libEGL|_dri\.so|libLLVM' "/proc/$velto_pid/maps" ||
  fail "a GL driver is loaded: $(grep -oE '[^/]*(libGLX|libEGL|_dri\.so|libLLVM)[^ ]*' "/proc/$velto_pid/maps" | sort -u | tr '\n' ' ')"
keys alt+f x
wait_exit

printf 'a\0b\r\n' > nul.txt       # the NUL byte is reported while loading
velto_start nul.txt
wait_window '^Velto$'
[ -n "$(titled '^nul.txt - Velto$')" ] || fail "the window does not name the file under the message"
[ -z "$(titled '名称未指定')" ] || fail "an untitled window stands under the message"
keys Return
wait_window 'nul.txt'
[ "$(size_of "$window")" = "$plain_size" ] || fail "the window is $(size_of "$window") after the message, $plain_size without"
