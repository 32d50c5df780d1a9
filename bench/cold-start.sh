#!/usr/bin/env bash
# Times a returning player's cold start with the game's own binary: from process start to
# the uncovered home screen (the log line of "DefaultLoadingUI" closing), at the game's
# target frame rate and at --fps 60, on one data directory. Needs a display, for example
#   xvfb-run -a bench/cold-start.sh [BINARY]     (default build/release/vellum)
# SDL_RENDER_VSYNC=0 measures the pacer where the display would otherwise hold frames to
# its own refresh rate. The waits the game fixes add up to 2.3 s and two 50-frame fades.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release/vellum}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# A player signed up once, so that the next runs sign in from the cache.
"$game" --headless --data-dir "$data" --script "$root/tests/Scenes/scripts/sign-up.txt" > /dev/null 2>&1

uncovered='Loading overlay "DefaultLoadingUI" closed'
for fps in "" 60; do
  rm -f "$data/vellum.log"
  start=$(date +%s.%N)
  "$game" --data-dir "$data" ${fps:+--fps $fps} 2> /dev/null &
  pid=$!
  for _ in $(seq 300); do
    grep -aq "$uncovered" "$data/vellum.log" 2> /dev/null && break
    sleep 0.05
  done
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  line=$(grep -a "$uncovered" "$data/vellum.log" || true)
  if [[ -z $line ]]; then
    echo "${fps:-target}: the home screen did not show within 15 s"
    continue
  fi
  shown=$(date -d "$(cut -c1-23 <<< "$line")" +%s.%N)
  renderer=$(grep -a "Window renderer" "$data/vellum.log" | sed 's/.*Window renderer: //')
  printf '%-7s %.2f s to the uncovered home screen (%s)\n' "${fps:-target}" "$(echo "$shown - $start" | bc)" "$renderer"
done
