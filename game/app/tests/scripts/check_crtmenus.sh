#!/bin/sh
# The CRT settings by real key taps, on a fresh per-user folder (so the fast plain picture is on):
# Options, CRT, the display mode turned to On changes the picture from flat to the curved television;
# Adjust, Colour, the Tint slider moved changes the picture's colours; Back, Save Look, slot 2 writes
# "User2.ini". After Alt+F4 "Config.ini" holds the television and the tuned Tint; a second run applies
# the edited "User2.ini" as the look of slot 2 (preset 5) and keeps it at exit. A third run rolls the
# credits from Options and Return closes them. Once a CRT menu shows, the tuner's ball moves, so the
# window never stands still: each step waits for the log line its menu writes (ready, a selection, a
# value) instead. Screenshots go to check_crtmenus_*.png, in a folder of the run's own that it names.
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_crtmenus.sh program
set -u
name=check_crtmenus
program=$1
. "$(dirname "$0")/menukeys.sh"
shots_folder
out=$shots/check_crtmenus

# Counts the log lines that begin with this text after their time stamp.
count_from() { tr -d '\r' < "$log" 2> /dev/null | grep -c "^[0-9.]*: $1"; }
# One tap of the key, its press and release sent together: the program counts a press that came and went
# between two frames as one frame held. The menus repeat a navigation key held 0.35 s of engine time,
# which the fixed engine step of 1/60 s makes 21 frames; a program drawing over 200 frames a second
# would reach them inside a 0.1 s hold. Then a wait while the program runs for one more log line
# beginning with the text (or for the count given), for at most three minutes.
press() {
	want=${3:-$(($(count_from "$2") + 1))}
	xdotool key "$1" || fail "xdotool could not send $1"
	waited=0
	until [ "$(count_from "$2")" -ge "$want" ]; do
		kill -0 "$pid" 2> /dev/null || fail "$1 did not lead to: $2"
		waited=$((waited + 1))
		[ "$waited" -lt 1800 ] || fail "$1 did not lead to: $2 (waited three minutes)"
		sleep 0.1
	done
}
# The share (0 to 1) of pixels in the window's top band, above the menus, that are not black: the plain
# picture leaves the band black, the television's lit casing and glass rim fill it.
top_lit() { convert "$1" -crop 640x16+0+0 +repage -threshold 1% -format '%[fx:int(100*mean)]' info: 2> /dev/null; }
# Red less green (-255 to 255) over the test card's yellow bar, at the card's left, where the white ball
# passes over at most a quarter of it (and where it does it adds nothing to red less green): a turned
# tint makes the bar greener.
bar() { convert "$1" -crop 16x150+421+95 +repage -format '%[fx:int(255*(mean.r-mean.g))]' info: 2> /dev/null; }
config_value() { tr -d '\r' < "$base/Config/$1" | grep -a "^$2: " | head -n 1 | cut -d' ' -f2; }
quit() {
	alt_f4
	code=$?
	[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
}
# Waits while the program runs until the command given with a fresh screenshot as its last argument
# succeeds; leaves the screenshot in $home/now.ppm.
await_picture() {
	message=$1
	shift
	while :; do
		shot_or_fail "$home/now.ppm"
		"$@" "$home/now.ppm" && return 0
		kill -0 "$pid" 2> /dev/null || fail "$message"
		sleep 0.2
	done
}
lit_top() { [ "$(top_lit "$1")" -ge 50 ]; }
bar_moved() {
	shift_by=$(($(bar "$1") - before_bar))
	[ "${shift_by#-}" -ge 25 ]
}

settings='FixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n'
start "$settings"
# Title: Play, Options, Exit. Options opens on its first entry, CRT.
press Down 'Title screen: Options selected'
press Return 'Options ready'
shot_or_fail "$out"_1_options.png
press Return 'CRT top menu ready'
shot_or_fail "$home/flat.ppm"
convert "$home/flat.ppm" "$out"_2_fast.png
[ "$(top_lit "$home/flat.ppm")" -lt 5 ] || fail "the fast picture's top band is not black"
# The top menu opens on Back; Down wraps to the mode spinner; Right turns the fast picture to On.
press Down 'CRT top menu: SpinnerButton_CRT_SIM selected'
press Right 'CRT display mode: 0'
await_picture "the picture stayed flat after the mode turned to On" lit_top
convert "$home/now.ppm" "$out"_3_television.png
# Down, Down reach Adjust (the preset spinner is offered in mode 0).
press Down 'CRT top menu: SpinnerButton_CRT_Preset selected'
press Down 'CRT top menu: EditButton selected'
press Return 'CRT edit menu ready'
press Down 'CRT edit menu: TunerButton_Shape selected'
press Down 'CRT edit menu: TunerButton_Color selected'
press Return 'CRT tuner page ready'
# The page opens on Back; Up wraps to Saturation, then passes QScalar and IScalar to Tint.
for row in 37 34 31 28; do
	press Up "CRT tuner page: widget $row selected"
done
shot_or_fail "$home/before_tint.ppm"
before_bar=$(bar "$home/before_tint.ppm")
for step in 1 2 3 4 5 6 7 8 9 10 11 12; do
	press Right 'CRT tuner: Tint set to'
done
await_picture "moving Tint did not change the picture's colours" bar_moved
convert "$home/now.ppm" "$out"_4_tint.png
tinted=$(tr -d '\r' < "$log" | grep -a 'CRT tuner: Tint set to' | tail -n 1 | sed 's/.*set to //')
# Escape back to the edit menu (on Colour); Down, Down, Down reach Save Look.
press Escape 'CRT edit menu ready'
press Down 'CRT edit menu: TunerButton_Post selected'
press Down 'CRT edit menu: TunerButton_Lighting selected'
press Down 'CRT edit menu: SaveButton selected'
press Return 'CRT save menu ready'
press Down 'CRT save menu: User1 selected'
press Down 'CRT save menu: User2 selected'
press Return 'CRT preset saved: User2'
saved=$(config_value User2.ini Tint)
[ "$saved" = "${tinted}0000" ] || fail "User2.ini holds Tint $saved, not the tuned $tinted"
quit
[ "$(config_value Config.ini Sim)" = true ] || fail "Config.ini does not keep the television on"
[ "$(config_value Config.ini HighPerfMode)" = false ] || fail "Config.ini keeps the fast picture"
[ "$(config_value Config.ini Tint)" = "$saved" ] || fail "Config.ini holds Tint $(config_value Config.ini Tint), not $saved"

# The second run: slot 2's file edited on disk is what preset 5 applies.
keep=$(mktemp -d) || exit 1
cp "$base/Config/User2.ini" "$base/Config/Config.ini" "$keep/"
tr -d '\r' < "$keep/User2.ini" | sed 's/^Tint: .*/Tint: 4.900000/' | sed 's/$/\r/' > "$keep/User2.edited"
# Starts a run on the per-user folder as the first run left it, with slot 2's file replaced by the
# edited one; waits for the title screen to take input.
launch_again() {
	rm -rf "$base"
	mkdir -p "$base/Config"
	cp "$keep/Config.ini" "$base/Config/Config.ini"
	cp "$keep/User2.edited" "$base/Config/User2.ini"
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 300 "$program" > "$home/stdout2.txt" 2>&1
	await_window
	await Pausing 1 "the title screen did not pause the game"
	xdotool mousemove 0 0
	focus_window
	# The first bound key makes the keyboard the primary device and its frame's menu input is dropped.
	xdotool key Prior
	title_buttons
}
launch_again
# The television is on now and its picture moves: every step waits for its menu's log line.
press Down 'Title screen: Options selected' 1
press Return 'Options ready'
press Return 'CRT top menu ready'
press Down 'CRT top menu: SpinnerButton_CRT_SIM selected'
press Down 'CRT top menu: SpinnerButton_CRT_Preset selected'
for slot in Preset1 Preset2 Preset3 User1 User2; do
	press Right "CRT preset: $slot applied"
done
shot_or_fail "$out"_5_user2.png
quit
[ "$(config_value Config.ini Tint)" = 4.900000 ] || fail "preset 5 did not apply the edited User2.ini: Tint $(config_value Config.ini Tint)"

# The third run: Options, Down to Credits, Return rolls them; the roll moves; Return closes it.
launch_again
press Down 'Title screen: Options selected' 1
press Return 'Options ready'
for entry in Video Audio Controls Language Credits; do
	press Down "Options: $entry selected"
done
press Return 'Credits ready'
shot_or_fail "$home/roll1.ppm"
await_change "$home/roll1.ppm" "the credits did not move"
convert "$home/roll1.ppm" "$out"_6_credits.png
# Return closes the roll; the options take input again once they have faded back in.
press Return 'Options ready'
[ "$(count 'Credits closed')" = 1 ] || fail "Return did not close the credits"
press Up 'Options: Language selected'
quit
rm -rf "$keep"
exit 0
