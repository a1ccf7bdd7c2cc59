#!/usr/bin/env bash
# The checks' look for the socket an ended X server left behind (xsocket.sh), on sockets planted in a
# folder of this run's own: a file no live process holds is left behind; one a live process holds (as
# another server holds the number it took once ours was free) is not, nor is one another server takes
# over while the check looks, nor a missing file; another display's socket holds nothing of X1's: X11
# beside it, or the X1 of a folder whose path ends in this one's (as /var/tmp/.X11-unix/X1 ends in
# /tmp/.X11-unix/X1).
# Usage: check_x_socket.sh
set -u
. "$(dirname "$0")/xsocket.sh"
dir=$(mktemp -d) || exit 1
holder=
trap '[ -n "$holder" ] && kill "$holder" 2> /dev/null; rm -rf "$dir"' EXIT
failed=0
fail() { echo "check_x_socket: $*" >&2; failed=1; }
# The interpreter itself, not a launcher that may start it as a child: a holder's process number is the
# process that holds the socket.
python=$(python3 -c 'import sys; print(sys.executable)') && [ -x "$python" ] || {
	echo "check_x_socket: no python3" >&2
	exit 1
}

# A process that holds a socket bound to the path given, replacing the file there as an X server
# replaces the socket an ended server left; it says "bound" once the socket listens.
hold='import os, socket, sys
path = sys.argv[1]
if os.path.lexists(path):
    os.unlink(path)
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(path)
s.listen(1)
print("bound", flush=True)
sys.stdin.read()'
# Binds a socket to the path given and ends: the file stays, held by nobody, as a killed server's does.
leave='import socket, sys
socket.socket(socket.AF_UNIX, socket.SOCK_STREAM).bind(sys.argv[1])'

# start_holder PATH: a holder of PATH runs in the background (holder) once its socket listens.
start_holder() {
	coproc HOLDER { exec "$python" -c "$hold" "$1"; }
	holder=$HOLDER_PID
	local said
	read -r said <&"${HOLDER[0]}"
	[ "$said" = bound ] || fail "$1: the holder did not bind its socket"
}
stop_holder() {
	kill "$holder" 2> /dev/null
	wait "$holder" 2> /dev/null
	holder=
}
# expect CASE left|kept PATH [TRIES]: x_socket_left's answer for PATH.
expect() {
	local name=$1 want=$2 got=kept
	shift 2
	x_socket_left "$@" && got=left
	[ "$got" = "$want" ] || fail "$name: $1 counts as $got, not $want"
}

mkdir -p "$dir/var$dir"
expect "no socket" kept "$dir/X1" 1

"$python" -c "$leave" "$dir/X1" && [ -S "$dir/X1" ] || fail "the planted socket $dir/X1 is missing"
expect "a socket whose server ended" left "$dir/X1" 1

start_holder "$dir/X11"
expect "the ended server's socket beside a held X11" left "$dir/X1" 1
stop_holder
start_holder "$dir/var$dir/X1"
expect "the ended server's socket beside a held $dir/var$dir/X1" left "$dir/X1" 1
stop_holder

# Another server takes the number: it replaces the ended server's socket with its own, which it holds.
start_holder "$dir/X1"
expect "a socket another server holds" kept "$dir/X1" 1
stop_holder

# The ended server's socket is there when the look starts, and another server takes the number while
# it looks: the look waits, far longer than a loaded machine takes to start the holder.
rm -f "$dir/X1"
"$python" -c "$leave" "$dir/X1"
(x_socket_left "$dir/X1" 600) &
look=$!
start_holder "$dir/X1"
wait "$look" && fail "a socket another server takes over during the look: $dir/X1 counts as left, not kept"
stop_holder

[ "$failed" = 0 ] || exit 1
echo "check_x_socket: every planted socket told apart"
