# Sourced by the checks that stop an X server and look for what it left behind.
#
# A server started with -displayfd writes no lock file, and once it has ended its display number is
# free: another server (another check's, started at that moment) may take it and bind a socket of its
# own at the same path. So a socket file found there is told apart by who holds it: the kernel lists
# every socket a live process holds with the path it is bound to (/proc/net/unix), and none of an
# ended server's.

# x_socket_held PATH: whether a live process holds a socket bound to PATH.
x_socket_held() {
	awk -v end=" $1" 'substr($0, length($0) - length(end) + 1) == end { found = 1 } END { exit !found }' \
		/proc/net/unix
}

# x_socket_left PATH [TRIES]: whether PATH, the socket of a display whose server has ended, was left
# behind: true when the file is there and no live process holds it; false when it is gone or held (by
# another server that took the number). A server taking the number makes its file a moment before the
# kernel lists it as bound, so a file nobody holds is looked at again, TRIES times in all (50 by
# default) a tenth of a second apart, before it counts as left behind.
x_socket_left() {
	local socket=$1 tries=${2:-50}
	while :; do
		[ -e "$socket" ] || return 1
		x_socket_held "$socket" && return 1
		tries=$((tries - 1))
		[ "$tries" -gt 0 ] || return 0
		sleep 0.1
	done
}
