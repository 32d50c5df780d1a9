#!/usr/bin/env bash
# The browser build's figures against the desktop build, in one run:
#   bench/web.sh          builds both (scripts/web --build; build/release with the benchmarks)
# - the download: the site's files as sent (gzip) and as they are;
# - first-load and returning-load time to the uncovered home screen in headless Chromium as a
#   phone (bench/web/bench.cjs; the first with no cached files, the returning one from the
#   service worker's copy);
# - the home screen with 50 drops: frames per second in the page, and the cost of one frame
#   stepped in the page against bench_home's BM_HomeFrame (the desktop's software renderer).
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

echo "== desktop (software renderer, bench_home BM_HomeFrame)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_BUILD_TESTS=OFF -DVELLUM_BUILD_BENCH=ON > /dev/null
cmake --build "$root/build/release" --parallel "${VELLUM_JOBS:-$(nproc)}" --target bench_home
SDL_AUDIODRIVER=dummy "$root/build/release/bench/bench_home" --benchmark_filter=BM_HomeFrame \
  --benchmark_format=json > "$web/bench-desktop.json"
python3 - "$web/bench-web.json" "$web/bench-desktop.json" <<'PY'
import json, sys
web = json.load(open(sys.argv[1]))
desk = [b for b in json.load(open(sys.argv[2]))["benchmarks"] if b["name"].startswith("BM_HomeFrame")][0]
desk_ms = desk["engine_ms"]
print(f"home with {web['drops']} drops: browser {web['steppedFrameMs']:.2f} ms a frame "
      f"({web['steppedFramesPerSecond']:.0f} fps stepped, {web['animationFramesPerSecond']:.1f} fps on the page's frames); "
      f"desktop software renderer {desk_ms:.2f} ms ({1000 / desk_ms:.0f} fps), {int(desk['drops'])} drops; "
      f"browser/desktop frame cost {web['steppedFrameMs'] / desk_ms:.2f}")
print(f"load to the uncovered home screen: first {web['firstLoadMs']} ms, returning {web['returningLoadMs']} ms "
      f"(returning/first {web['returningLoadMs'] / web['firstLoadMs']:.2f})")
PY
