#!/bin/sh
# check_taps.sh ends at once, with its own message, when the program dies during a tap. The program is
# run through a launcher that records its process and its per-user folder, and xdotool through a
# wrapper on the PATH: at the first tap of Down the wrapper presses the key, waits until the program's
# log tells of the step taken, kills the program and waits until it is gone, then lets the key go.
# The window went with the program, so the X server's record never holds the release: check_taps must
# see the program gone and fail saying so, within a minute of its end (the check waits on the
# program's death, not on a time; the minute only tells a prompt end from a hang).
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_taps_gone.sh program
set -u
program=$1
scripts=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d) || exit 1
checker=
trap '[ -n "$checker" ] && kill "$checker" 2> /dev/null; rm -rf "$work"' EXIT
fail() {
	echo "check_taps_gone: $*" >&2
	[ -f "$work/out.txt" ] && tail -n 60 "$work/out.txt" >&2
	exit 1
}
xdotool=$(command -v xdotool) || fail "no xdotool"

cat > "$work/program" << EOF
#!/bin/sh
echo \$\$ > "$work/game.pid"
printf '%s\n' "\$XDG_DATA_HOME" > "$work/home.txt"
exec "$program" "\$@"
EOF
mkdir "$work/bin"
cat > "$work/bin/xdotool" << EOF
#!/bin/sh
[ "\$1 \$2" = "keydown Down" ] && [ ! -e "$work/killed" ] || exec "$xdotool" "\$@"
game=\$(cat "$work/game.pid")
log="\$(cat "$work/home.txt")/Drellwick Games/Varnholt Selvane/Logs/Log.txt"
steps() { tr -d '\r' < "\$log" | grep -c '^[0-9.]*: Title screen: [A-Za-z]* selected\$'; }
steps0=\$(steps)
"$xdotool" keydown Down
until [ "\$(steps)" -gt "\$steps0" ]; do
	kill -0 "\$game" 2> /dev/null || exit 1
	sleep 0.05
done
kill -KILL "\$game"
while kill -0 "\$game" 2> /dev/null; do sleep 0.05; done
touch "$work/killed"
"$xdotool" keyup Down
EOF
chmod +x "$work/program" "$work/bin/xdotool"

PATH="$work/bin:$PATH" sh "$scripts/check_taps.sh" "$work/program" > "$work/out.txt" 2>&1 &
checker=$!
until [ -e "$work/killed" ]; do
	kill -0 "$checker" 2> /dev/null || fail "check_taps ended before the program was killed during a tap of Down"
	sleep 0.1
done
killed=$(date +%s)
while kill -0 "$checker" 2> /dev/null; do
	[ $(($(date +%s) - killed)) -lt 60 ] || fail "check_taps still waits a minute after the program died during a tap"
	sleep 0.1
done
waited=$(($(date +%s) - killed))
wait "$checker"
code=$?
checker=
[ "$code" != 0 ] || fail "check_taps passed although the program died during a tap"
grep -q 'check_taps: .*: the program ended during a 0[.0-9]* s tap of Down, before xev saw the tap end$' "$work/out.txt" ||
	fail "check_taps did not say the program ended during the tap"
echo "check_taps_gone: check_taps ended within $waited s after the program died during a tap of Down, saying so"
exit 0
