#!/usr/bin/env bash
# The browser build's figures against the desktop build, in one run:
#   bench/web.sh          builds both (scripts/web --build; build/release with the benchmarks)
# - the download: the site's files as sent (gzip) and as they are;
# - first-load and returning-load time to the uncovered home screen in headless Chromium as a
#   phone (bench/web/bench.cjs; the first with no cached files, the returning one from the
#   service worker's copy);
# - the home screen with 50 drops: frames per second in the page against the desktop game's
#   window (bench_home's BM_HomeWindowFrame: under Xvfb the accelerated renderer is Mesa's
#   software GL, and SDL's own software renderer beside it), and the cost of one frame stepped
#   in the page against BM_HomeFrame (the offscreen software renderer).
# The desktop's window needs a display: $DISPLAY, else an Xvfb of this run's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web" --build
# The test tools (puppeteer-core) as tests/web/run installs them.
web="$root/build/web"
npm_dir="$web/npm"
if [[ ! -d $npm_dir/node_modules ]]; then
  mkdir -p "$npm_dir" && cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi

echo "== download"
total=0 packed=0
for f in index.html page.js vellum.js vellum.wasm vellum.data manifest.webmanifest sw.js; do
  raw=$(stat -c %s "$web/site/$f")
  gz=$(stat -c %s "$web/site/$f.gz")
  printf "%-22s %10d bytes, %10d gzip\n" "$f" "$raw" "$gz"
  total=$((total + raw)) packed=$((packed + gz))
done
printf "%-22s %10d bytes, %10d gzip (%.1f MB sent)\n" "all" "$total" "$packed" "$(echo "$packed / 1048576" | bc -l)"

python3 "$root/scripts/web-serve" "$web/site" 0 > "$web/bench-server.txt" 2>&1 &
server=$!
trap 'kill $server 2> /dev/null || true' EXIT
for _ in $(seq 100); do grep -q '^Serving ' "$web/bench-server.txt" && break; sleep 0.1; done
url=$(sed -n 's/^Serving //p' "$web/bench-server.txt")

echo "== browser (headless Chromium, phone emulation)"
NODE_PATH="$npm_dir/node_modules" VELLUM_CHROMIUM=${VELLUM_CHROMIUM:-$(command -v chromium)} \
  node "$root/bench/web/bench.cjs" "$url" | tee "$web/bench-web.json"

echo "== desktop (bench_home: the window under software GL, and the offscreen software renderer)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_BUILD_TESTS=OFF -DVELLUM_BUILD_BENCH=ON > /dev/null
# The bench's home scene loads the generated pictures, skeletons and sounds.
cmake --build "$root/build/release" --parallel "${VELLUM_JOBS:-$(nproc)}" --target bench_home vellum_assets
if [[ -z ${DISPLAY:-} ]]; then
  # Xvfb takes a free display number and writes it to the file.
  rm -f "$web/bench-display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$web/bench-display" > "$web/bench-xvfb.txt" 2>&1 &
  xvfb=$!
  trap 'kill $server $xvfb 2> /dev/null || true' EXIT
  for _ in $(seq 100); do [[ -s $web/bench-display ]] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$web/bench-display")"
fi
# Mesa's software GL, and no wait for a vertical blank (Mesa would hold each frame to 60 Hz).
LIBGL_ALWAYS_SOFTWARE=1 vblank_mode=0 SDL_AUDIODRIVER=dummy "$root/build/release/bench/bench_home" \
  --benchmark_filter='BM_HomeFrame|BM_HomeWindowFrame' --benchmark_format=json > "$web/bench-desktop.json"
python3 - "$web/bench-web.json" "$web/bench-desktop.json" <<'PY'
import json, sys
web = json.load(open(sys.argv[1]))
marks = json.load(open(sys.argv[2]))["benchmarks"]
desk = [b for b in marks if b["name"].startswith("BM_HomeFrame")][0]
# Google Benchmark names them "BM_HomeWindowFrame/0/min_time:3.000/manual_time": keyed by the first two parts.
windows = {"/".join(b["name"].split("/")[:2]): b for b in marks
           if b["name"].startswith("BM_HomeWindowFrame") and "error_message" not in b}
desk_ms = desk["engine_ms"]
page_fps = web["animationFramesPerSecond"]
print(f"home with {web['drops']} drops, browser ({web['pixelRatio']}x pixel ratio, {web['canvasWidth']}x{web['canvasHeight']} "
      f"canvas, SwiftShader): {page_fps:.1f} fps on the page's frames")
for name, label in (("BM_HomeWindowFrame/0", "window, software GL (Mesa)"), ("BM_HomeWindowFrame/1", "window, SDL software renderer")):
    w = windows.get(name)
    if w is None:
        print(f"desktop {label}: not measured (no window)")
        continue
    print(f"desktop {label}, 540x960, {int(w['drops'])} drops: {w['fps']:.1f} fps ({w['frame_ms']:.2f} ms a frame); "
          f"browser/desktop fps {page_fps / w['fps']:.3f}")
print(f"one frame stepped in the page {web['steppedFrameMs']:.2f} ms ({web['steppedFramesPerSecond']:.0f} fps); "
      f"desktop offscreen software renderer {desk_ms:.2f} ms ({1000 / desk_ms:.0f} fps), {int(desk['drops'])} drops; "
      f"browser/desktop frame cost {web['steppedFrameMs'] / desk_ms:.2f}")
print(f"load to the uncovered home screen: first {web['firstLoadMs']} ms, returning {web['returningLoadMs']} ms "
      f"(returning/first {web['returningLoadMs'] / web['firstLoadMs']:.2f})")
PY
