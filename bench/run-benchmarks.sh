#!/bin/sh
# Runs every benchmark the way the figures are taken: on Mesa llvmpipe with two threads, pinned to
# two cores. Then, when SuperTuxKart is installed, its own profile run at its lowest settings on
# the lighthouse track under Xvfb at 1280x720 on the same two cores, for comparison.
#   bench/run-benchmarks.sh [build folder]      BENCH_CORES=2,3 picks other cores
set -u
BUILD=${1:-build}
CORES=${BENCH_CORES:-0,1}
export LP_NUM_THREADS=2

run() {
    echo "== $1"
    if [ -x "$BUILD/$1" ]; then
        shift_name=$1
        shift
        taskset -c "$CORES" "$BUILD/$shift_name" "$@"
    else
        echo "$BUILD/$1 is not built: skipped"
    fi
}

run bench_render
run bench_memory
run bench_headless
run bench_physics
run bench_core
run bench_audio

echo "== SuperTuxKart"
STK=$(command -v supertuxkart || { [ -x /usr/games/supertuxkart ] && echo /usr/games/supertuxkart; } || true)
if [ -z "$STK" ]; then
    echo "supertuxkart is not installed: skipping the SuperTuxKart comparison (Debian package supertuxkart)"
    exit 0
fi
if ! command -v xvfb-run > /dev/null; then
    echo "xvfb-run is not installed: skipping the SuperTuxKart comparison"
    exit 0
fi
# A fresh home, so no saved configuration changes the settings.
STK_HOME=$(mktemp -d)
trap 'rm -rf "$STK_HOME"' EXIT
HOME=$STK_HOME timeout 300 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c "$CORES" "$STK" \
    --screensize=1280x720 --track=lighthouse --profile-time=60 --disable-glow --disable-bloom \
    --disable-light-shaft --disable-ssao --disable-ibl --disable-dynamic-lights --anisotropic=0 \
    --shadows=0 > "$STK_HOME/run.log" 2>&1
status=$?
# Its profile summary: "Number of frames: N time T, Average FPS: F".
grep -o "Number of frames.*" "$STK_HOME/run.log" || echo "no profile summary in SuperTuxKart's output"
[ $status -eq 0 ] || echo "supertuxkart ended with status $status"
