#!/usr/bin/env bash
# Installs the two Debian packages of build/packages (scripts/package makes them when missing),
# checks what they install, runs the game and the server from them, then removes them again.
# Needs root (apt-get, dpkg) and PostgreSQL 15 (scripts/deps.sh installs it).
#   tests/packaging/install-test.sh
# The server is started under its systemd unit: with systemctl where systemd runs the machine,
# else as systemd would start it (the unit's user, environment file and command, its state
# directory made), so that the test holds in a container too.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
packages="$root/build/packages"
fail() { echo "install-test: FAILED: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || fail "run it as root (it installs packages)"
for p in vellum vellum-server; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    fail "the package $p is already installed here; remove it first (this test installs and removes it)"
  fi
done
"$root/scripts/deps.sh" --package
compgen -G "$packages/vellum_*.deb" > /dev/null && compgen -G "$packages/vellum-server_*.deb" > /dev/null ||
  "$root/scripts/package" > /dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/vellum-install-test.XXXXXX")
chmod 755 "$work"
server_pid=
state_made=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2> /dev/null || true
  [[ -d /run/systemd/system ]] && systemctl stop vellum-server.service 2> /dev/null || true
  "$root/scripts/pg-cluster" stop "$work/pg" > /dev/null 2>&1 || true
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vellum vellum-server > /dev/null 2>&1 || true
  [[ -n $state_made ]] && rm -rf /var/lib/vellum-server
  rm -rf "$work"
}
trap cleanup EXIT

echo "install-test: installing $(cd "$packages" && echo vellum_*.deb vellum-server_*.deb)"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "$packages"/vellum_*.deb "$packages"/vellum-server_*.deb > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }

# What the game's package installs.
desktop-file-validate /usr/share/applications/io.vellum.Vellum.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/io.vellum.Vellum.metainfo.xml > "$work/appstream.log" ||
  { cat "$work/appstream.log"; fail "AppStream metadata"; }
for size in 48x48 128x128 256x256 512x512; do
  [[ -s /usr/share/icons/hicolor/$size/apps/io.vellum.Vellum.png ]] || fail "no $size icon"
done
version=$(vellum --version)
[[ $version == *0.* ]] || fail "vellum --version printed \"$version\""
echo "install-test: $version"
# The installed game finds its assets under /usr/share/vellum: a headless start reaches the
# sign-in screen.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy vellum --headless --frames 240 --data-dir "$work/player" \
  > "$work/game.log" 2>&1 || { tail -20 "$work/game.log"; fail "the installed game did not run"; }
grep -q "AnonymousSignInButton\|Startup" "$work/player/vellum.log" || { tail -20 "$work/player/vellum.log"; fail "no sign-in screen"; }
if grep -qi "cannot load\|not found" "$work/player/vellum.log"; then
  grep -i "cannot load\|not found" "$work/player/vellum.log" | head; fail "the installed game misses assets"
fi

# What the server's package installs.
unit=/usr/lib/systemd/system/vellum-server.service
[[ -f $unit ]] || fail "no systemd unit"
systemd-analyze verify "$unit" || fail "the unit does not verify"
user=$(sed -n 's/^User=//p' "$unit")
getent passwd "$user" > /dev/null || fail "the package made no user \"$user\""
config=$(sed -n 's/^EnvironmentFile=-\{0,1\}//p' "$unit")
[[ -f $config && $(stat -c %a "$config") == 640 ]] || fail "$config missing or readable by others"

# Start it under its unit on a fresh PostgreSQL cluster, on a free port.
mkdir -p "$work/pg"
store=$("$root/scripts/pg-cluster" start "$work/pg")
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cp "$config" "$work/config.orig"
sed -i "s|^VELLUM_SERVER_STORE=.*|VELLUM_SERVER_STORE=$store|; s|^VELLUM_SERVER_OPTIONS=.*|VELLUM_SERVER_OPTIONS=--listen 127.0.0.1 --port $port|" "$config"
if [[ -d /run/systemd/system ]]; then
  systemctl daemon-reload
  systemctl start vellum-server.service
else
  [[ -d /var/lib/vellum-server ]] || state_made=1
  install -d -o "$user" -g "$user" -m 700 /var/lib/vellum-server
  envs=()
  while IFS= read -r line; do
    [[ $line =~ ^[A-Za-z_][A-Za-z0-9_]*= ]] && envs+=("$line")
  done < "$config"
  # systemd: "${NAME}" is one word, "$NAME" is split at blanks: the same as sh with the former quoted.
  command=$(sed -n 's/^ExecStart=//p' "$unit" | sed 's/\${\([A-Za-z_][A-Za-z0-9_]*\)}/"${\1}"/g')
  setpriv --reuid="$user" --regid="$user" --init-groups --no-new-privs \
    env -i PATH=/usr/bin:/bin "${envs[@]}" /bin/sh -c "cd / && exec $command" > "$work/server.out" 2> "$work/server.log" &
  server_pid=$!
fi
for _ in $(seq 1 100); do
  curl -fsS "http://127.0.0.1:$port/v1/health" > "$work/health" 2> /dev/null && break
  sleep 0.1
done
grep -q '"ok":true' "$work/health" 2> /dev/null || { cat "$work/server.log" 2> /dev/null; fail "the server did not answer"; }
signed=$(curl -fsS -X POST -H 'Content-Type: application/json' -d '{"environment":"production"}' \
  "http://127.0.0.1:$port/v1/auth/anonymous") || fail "sign-up refused"
[[ $signed == *accessToken* ]] || fail "sign-up answered $signed"
if [[ -n $server_pid ]]; then
  [[ $(ps -o user= -p "$server_pid") == "$user" ]] || fail "the server does not run as $user"
  kill -TERM "$server_pid"
  wait "$server_pid" || fail "the server did not stop cleanly on SIGTERM"
  server_pid=
else
  systemctl stop vellum-server.service
fi
cp "$work/config.orig" "$config"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq vellum vellum-server > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "removal"; }
[[ ! -e /usr/bin/vellum && ! -e /usr/bin/vellum-server && ! -e /usr/share/vellum ]] || fail "files left after removal"
echo "install-test: both packages installed, validated, ran and were removed"
