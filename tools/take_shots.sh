#!/bin/sh
# Takes the game's look-book: the menu and the garage (pressed through with xdotool in a virtual
# screen), then watched drives whose sights the game saves itself (--shots): the bus at a stop with
# its passengers, the front route board in Sinhala and English, traffic waiting behind the bus, the
# cockpit, busy towns, a three-wheeler being overtaken near the bus, the coast and the hill country
# by day and towns by night with the head lamps on.
#
#   tools/take_shots.sh OUT_DIR [BUILD_DIR]
#
# Needs Xvfb, xdotool and ImageMagick's import. Every drive runs in a profile of its own under
# OUT_DIR/profiles, with heavy traffic, so nothing the player keeps is touched. Each drive ends at
# its terminal and prints which sights it did not meet.
set -eu
inside_screen=""
if [ "${1:-}" = --menu ]; then
    inside_screen=1
    shift
fi
out=${1:?usage: tools/take_shots.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
game=$(cd "$build" && pwd)/busdrive
mkdir -p "$out/profiles"
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export BUSDRIVE_CACHE_DIR=${BUSDRIVE_CACHE_DIR:-$out/profiles/cache}

# A fresh profile with heavy traffic and a driver's name, made through the menu itself; runs inside
# xvfb-run (this script calls itself with --menu there).
menu_and_garage() {
    profile="$out/profiles/menu"
    mkdir -p "$profile"
    "$game" --data-dir "$profile" --quality medium >"$out/menu.log" 2>&1 &
    gamepid=$!
    sleep 15
    click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1.5}"; }
    shot() { import -window root "$out/$1.png"; }
    click 1010 584                      # the welcome notice's "OK, let's drive"
    click 170 155 0.5                   # the name field
    xdotool type --delay 100 "Sunil Perera"
    click 170 209                       # Save name
    click 1174 35                       # Settings: heavy traffic for the drives
    click 812 426
    click 639 517
    shot menu
    click 170 291 3                     # GARAGE, wheels
    shot garage-wheels
    click 720 652 1                     # the front view, fittings
    click 199 164 3
    shot garage-front-fittings
    click 1169 116                      # back to the menu, Colombo, to Galle
    click 852 179
    click 1009 173
    shot menu-route-picked
    kill "$gamepid" 2>/dev/null || true
    wait "$gamepid" 2>/dev/null || true
}

# One watched drive: CODE, day or night.
drive() {
    code=$1 when=$2
    dir="$out/$code-$when"
    profile="$out/profiles/$code-$when"
    mkdir -p "$dir" "$profile"
    cp "$out/profiles/menu/prefs.sqlite" "$profile/" 2>/dev/null || true
    night=""
    [ "$when" = night ] && night=--night
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --drive "$code" $night --autopilot --quality medium \
        --time-limit 900 --shots "$dir" --data-dir "$profile" >"$dir.log" 2>&1 || true
    grep "^shots:" "$dir.log" || true
}

if [ -n "$inside_screen" ]; then
    menu_and_garage
    exit 0
fi
xvfb-run -a -s "-screen 0 1280x720x24" "$0" --menu "$out" "$build"
# The coast road and Colombo's traffic, the climb to Badulla, the coast towns by night and the road
# inland to Ratnapura, side by side (each game draws on two threads).
drive r2t day & drive r64b day & drive r2g night & drive r122r day & wait
