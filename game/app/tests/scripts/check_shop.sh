#!/bin/sh
# A shop and the inventory screen, with real keys: the program as shipped, a fresh per-user folder, keys
# sent through the X server. The quick start enters room (1, 0) of the movement fixture campaign's map
# "Yard" (cooked beside the movement scene tests, laid beside a copy of the program), where a shopkeeper
# stands within the player's reach. The console's "refill" fills the purse; E (the interact binding)
# opens the shop, and Return walks its conversation: the greeting, the choice (Buy), the list (the
# boomerang, first) and the question (Yes). The log then names the purchase and the coins left, fewer
# than before. Tab opens the status screen, Return its choice, Return the items (its first entry): the list of
# what the player carries, the sword and the boomerang just bought, both worn. Every step waits on the
# program (its log, a changed screenshot), never on a fixed time; the pictures of the shop and of the
# items are kept in TAVRIN_SHOP_SHOTS when it is set. Keyboard focus is one per display, so the run
# holds the lock file it is given.
# Usage: check_shop.sh program fixturefolder lockfile
set -u
program=$1
fixtures=$2
lock=$3
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\nDevMode: true\n' > "$base/Config/Config.ini"

fail() {
	echo "check_shop: $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"

press() { xdotool keydown "$1" sleep 0.1 keyup "$1" || fail "xdotool could not send $1"; }

# Presses the key once the picture stands still and waits until the picture changes.
step() {
	settle "$home/before.ppm"
	press "$1"
	await_change "$home/before.ppm" "$2"
}

keep() { [ -z "${TAVRIN_SHOP_SHOTS:-}" ] || cp "$home/b.ppm" "$TAVRIN_SHOP_SHOTS/$1.ppm"; }

copy_with_moves_fixture "$program" "$fixtures"

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 280 \
	"$copy" QuickStart XP_Moves.xdd Yard 1 0 > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map Yard, room (1, 0)" "the quick start did not enter Yard's room (1, 0)"
focus_window

press grave
await_text Pausing "the grave key did not open the console"
xdotool type --delay 120 refill
press Return
until grep -qF 'MemoryLine00: refill' "$base/Config/ConsoleMemory.txt" 2> /dev/null; do
	kill -0 "$pid" 2> /dev/null || fail "\"refill\" did not reach the console"
	sleep 0.1
done
press grave
await_text Unpausing "the grave key did not close the console"

step e "E at the shopkeeper opened nothing"
step Return "the greeting did not lead to the choice"
step Return "Buy did not show the shop's list"
keep shop
step Return "the boomerang's line did not ask"
# Return while the question is still being typed out only completes it: the answer waits for the
# picture to stand still.
settle
press Return
await_text "Bought Boomerang for " "Yes did not buy the boomerang"
line=$(tr -d '\r' < "$log" | grep -o 'Bought Boomerang for [0-9]* coins, [0-9-]* left' | head -n 1)
price=$(echo "$line" | awk '{ print $4 }')
left=$(echo "$line" | awk '{ print $6 }')
[ "$price" -gt 0 ] && [ "$left" -eq $((9999 - price)) ] || fail "the purchase cost no coins: $line"

# The thanks, closed; then the items.
step Return "the thanks did not close"
step Tab "Tab did not open the status screen"
step Return "the status screen did not lead to its choice"
step Return "the items did not open"
keep items
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
echo "check_shop: E opened the shop, the boomerang cost $price coins ($left left) and the items opened"
exit 0
