#!/usr/bin/env bash
# Builds vellum-server and bench_server_load in Release and runs the load test whole: the load
# run at 16, 64, 256 and 1,024 client connections (players against one server on a PostgreSQL
# cluster of its own, then the same writes made straight on PostgreSQL, as ratios) and the
# durability run (the server killed with SIGKILL during the writes and started again). The
# report ends with a summary: each connection count's writes per second, p50 and p99 against
# raw PostgreSQL, and the p99 at 256 connections over the p99 at 16 (the target: within 5x).
# Arguments go to bench_server_load (--help lists them; --connections 16,256 runs only those).
# VELLUM_LOAD_CPUS=2-9 keeps the whole run (cluster, server, clients) on those CPUs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_BUILD_TESTS=OFF -DVELLUM_BUILD_BENCH=ON > /dev/null
cmake --build "$build" --parallel "${VELLUM_JOBS:-$(nproc)}" --target vellum-server bench_server_load

pin=()
if [[ -n "${VELLUM_LOAD_CPUS:-}" ]]; then
  pin=(taskset -c "$VELLUM_LOAD_CPUS")
fi
# The cluster is stopped even when the run is interrupted; the directory stays when a check failed.
work=$(mktemp -d "${TMPDIR:-/tmp}/vellum-load.XXXXXX")
chmod 755 "$work"
cleanup() {
  # pg-cluster makes the directory it is given: only when the run left it.
  if [[ -d "$work/pg" ]]; then
    "$root/scripts/pg-cluster" stop "$work/pg" > /dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
status=0
"${pin[@]}" "$build/bench/server_load/bench_server_load" --work-dir "$work" "$@" || status=$?
if ((status == 0)); then
  rm -rf "$work"
fi
exit "$status"
