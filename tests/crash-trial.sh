#!/usr/bin/env bash
# The crash trial: the real game, headless, plays tests/crash-trial/session.txt (a sign-up,
# then a play session with writes to the services) and is killed with SIGKILL at a random
# moment, KILLS times, each on a fresh data directory. After each kill:
#   - services.db passes "PRAGMA integrity_check" (checked on a copy, so the restart below
#     sees the directory exactly as the kill left it);
#   - every write the game had acknowledged is in it. Acknowledged means the game logged
#     the service's answer before it died: "Authentication: signed in as player P" (P and
#     the session of the cached token are stored), "Saved "KEY" to the cloud" (the key holds
#     the value saved, or a later one), "Script granted 1 GEMS (balance B)" (the stored
#     balance is B, or B + 1 for the grant under way) and "Daily adventure ticket granted";
#   - the game starts again on the directory (tests/crash-trial/restart.txt), exits 0, says
#     nothing is damaged or unreadable, and signs in as P when P was acknowledged.
# The paying flows (flows_phase below) then kill FLOW_KILLS plays of tests/crash-trial/flows.txt
# (a first lesson's reward, the gift list and three boxes, friendship claims and a level, a
# daily quest, a shop purchase, a ten-draw, a star upgrade, an adventure run) at random moments.
# After each: the database is intact; its balances equal every change the game was told was
# stored plus some of those still on their way, each one whole (tests/crash-trial/ledger.awk);
# every claim the game was told was stored has its record (the daily claims, the tutorial's
# phase, the friendship list); the game starts again signed in as the player. A kill that came
# after a price paid by a call of its own (not one operation with its goods) and before the
# next goods were stored is reported ("APART"): such a flow is open to a loss there.
# The import phase (import_phase below) then kills IMPORT_KILLS save imports on the settings
# screen (half of the player's own older save, half of another player's) at random moments
# around the import's own few milliseconds; the restart must be signed in as the previous or
# the imported player, never a new one, with no temporary file left.
# Usage: tests/crash-trial.sh [GAME] [KILLS] [SEED] [IMPORT_KILLS] [FLOW_KILLS]
#   (GAME: build/test/vellum by default; FLOW_KILLS: KILLS by default)
# Prints one line per kill and exits 1 if any check failed. Needs the sqlite3 and sha256sum
# commands. Runs VELLUM_JOBS trials at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/test/vellum}")
kills=${2:-20}
seed=${3:-$(date +%s)}
import_kills=${4:-8}
flow_kills=${5:-$kills}
jobs=${VELLUM_JOBS:-4}
session="$root/tests/crash-trial/session.txt"
restart="$root/tests/crash-trial/restart.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work=$(mktemp -d "${TMPDIR:-/tmp}/vellum-crash-trial.XXXXXX")
# The games end on their own (each script ends in at most a few seconds); wait for them.
trap 'wait; rm -rf "$work"' EXIT

now_ms() { date +%s%3N; }

# Waits (up to 60 s) until the log $1 has a line starting with $2, or the process $3 ends.
wait_for_line() {
  local tries=0
  until grep -q "^$2" "$1" 2> /dev/null; do
    kill -0 "$3" 2> /dev/null || return 1
    tries=$((tries + 1))
    [ "$tries" -lt 12000 ] || return 1
    sleep 0.005
  done
}

# One uninterrupted session: it must pass, and it times the sign-up and the play that
# follows, counted from the moment the services' database is open.
mkdir -p "$work/full"
(cd "$work/full" && exec "$game" --headless --data-dir data --script "$session" > game.log 2>&1) &
full=$!
marks_seen=0
wait_for_line "$work/full/game.log" "Services: database ready" "$full" && marks_seen=$((marks_seen + 1))
ready=$(now_ms)
wait_for_line "$work/full/game.log" "Script granted 1 GEMS" "$full" && marks_seen=$((marks_seen + 1))
signed_up=$(now_ms)
if ! wait "$full" || [ "$marks_seen" -ne 2 ]; then
  echo "crash trial: the session does not run to its end without a kill, or its log lacks the lines" \
    "\"Services: database ready\" and \"Script granted 1 GEMS\":" >&2
  tail -20 "$work/full/game.log" >&2
  exit 1
fi
ended=$(now_ms)
sign_up_ms=$((signed_up - ready))
play_ms=$((ended - signed_up))
echo "crash trial: sign-up ${sign_up_ms} ms, play ${play_ms} ms; ${kills} kills, seed ${seed}"

# Kill moments after the database opens: every other one during the sign-up, the rest
# during the play; reproducible from the seed.
mapfile -t delays < <(awk -v n="$((kills * 3))" -v a="$sign_up_ms" -v b="$play_ms" -v seed="$seed" \
  'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%.3f\n", (i % 2 == 0 ? rand() * a : a + rand() * b) / 1000 }')

sql() { sqlite3 -batch -noheader "$1" "$2"; }

# Plays the session in $1 and kills it after $2 seconds; writes one result line to $1/result.
# The line starts with "ended" when the game finished first (the kill then does not count).
trial() {
  local dir=$1 delay=$2
  mkdir -p "$dir"
  (cd "$dir" && exec "$game" --headless --data-dir data --script "$session" > game.log 2>&1) &
  local pid=$!
  wait_for_line "$dir/game.log" "Services: database ready" "$pid" || true
  sleep "$delay"
  kill -KILL "$pid" 2> /dev/null || true
  local status=0
  { wait "$pid"; } 2> /dev/null || status=$?
  if [ "$status" -ne 137 ]; then
    echo "ended (status $status) before the kill ${delay} s after the database opened" > "$dir/result"
    return
  fi

  local problems=() kept=()
  local db="$dir/copy/services.db"
  if [ -d "$dir/data" ]; then cp -a "$dir/data" "$dir/copy"; fi
  if [ -s "$db" ]; then
    local check
    check=$(sql "$db" "PRAGMA integrity_check" 2>&1 || true)
    [ "$check" = "ok" ] || problems+=("integrity_check: $check")
  else
    kept+=("no database yet")
  fi

  local player
  player=$(sed -n 's/^Authentication: signed in as player \([0-9a-f]*\)$/\1/p' "$dir/game.log" | tail -1)
  if [ -n "$player" ]; then
    local stored token_hash sessions
    stored=$(sql "$db" "SELECT count(*) FROM players WHERE player_id = '$player'" 2>&1 || true)
    [ "$stored" = "1" ] || problems+=("player $player acknowledged but not stored ($stored)")
    token_hash=$(sha256sum < "$dir/copy/session_token" | cut -d' ' -f1)
    sessions=$(sql "$db" "SELECT count(*) FROM sessions WHERE player_id = '$player' AND token_hash = '$token_hash'" 2>&1 || true)
    [ "$sessions" = "1" ] || problems+=("the cached token of player $player has no stored session ($sessions)")
    kept+=("player")

    local saved key value
    for key in isAcceptedToS displayName; do
      saved=$(grep -c "^Saved \"$key\" to the cloud$" "$dir/game.log" || true)
      [ "$saved" -gt 0 ] || continue
      value=$(sql "$db" "SELECT value FROM cloud_data WHERE player_id = '$player' AND key = '$key'" 2>&1 || true)
      case "$key:$saved:$value" in
        isAcceptedToS:*:true | displayName:1:小貓咪 | displayName:1:貓奴阿明 | displayName:2:貓奴阿明) kept+=("$key") ;;
        *) problems+=("\"$key\" saved $saved times but stored as '$value'") ;;
      esac
    done

    local acked balance
    acked=$(sed -n 's/^Script granted 1 GEMS (balance \([0-9]*\))$/\1/p' "$dir/game.log" | tail -1)
    balance=$(sql "$db" "SELECT balance FROM balances WHERE player_id = '$player' AND currency_id = 'GEMS'" 2>&1 || true)
    if [ -n "$acked" ]; then
      if [ "$balance" = "$acked" ] || [ "$balance" = "$((acked + 1))" ]; then
        kept+=("GEMS $acked (stored $balance)")
      else
        problems+=("GEMS acknowledged at $acked, stored '$balance'")
      fi
    fi
    if grep -q "^Daily adventure ticket granted: 1 now$" "$dir/game.log"; then
      balance=$(sql "$db" "SELECT balance FROM balances WHERE player_id = '$player' AND currency_id = 'ADVENTURETICKETS'" 2>&1 || true)
      [ "$balance" = "1" ] && kept+=("ticket") || problems+=("the daily ticket acknowledged, stored '$balance'")
    fi
  fi

  # The game starts again on what the kill left.
  local restart_status=0
  (cd "$dir" && timeout 120 "$game" --headless --data-dir data --script "$restart" > restart.log 2>&1) || restart_status=$?
  if [ "$restart_status" -ne 0 ]; then
    problems+=("the restart exited with $restart_status: $(grep -m1 'error' "$dir/restart.log" || true)")
  fi
  if grep -Eq "damaged|cannot be read|Script failed" "$dir/restart.log"; then
    problems+=("the restart said: $(grep -Em1 'damaged|cannot be read|Script failed' "$dir/restart.log")")
  fi
  if [ -n "$player" ] && ! grep -q "\"playerId\": \"$player\"" "$dir/restart.json" 2> /dev/null; then
    problems+=("the restart is not signed in as player $player")
  fi

  local IFS=,
  if [ ${#problems[@]} -eq 0 ]; then
    echo "intact, killed ${delay} s after the database opened; kept: ${kept[*]:-nothing acknowledged}" > "$dir/result"
  else
    echo "FAILED, killed ${delay} s after the database opened: ${problems[*]}" > "$dir/result"
  fi
}

# Runs a phase's trials VELLUM_JOBS at a time until KILLS of them count, one line each.
#   run_kills TRIAL PREFIX ATTEMPTS KILLS LABEL LOG_LINES
# calls `TRIAL DIR N` for the attempts N = 0, 1, ... (at most ATTEMPTS; DIR is PREFIX N), which
# writes one result line to DIR/result: "ended ..." when the game finished before its kill (it
# does not count), "FAILED ...", "APART ..." or "intact ...". Prints "LABEL K: RESULT" and the
# last LOG_LINES of a failed trial's game log; leaves the tally in kills_counted, kills_failed
# and kills_apart.
run_kills() {
  local trial=$1 prefix=$2 attempts=$3 wanted=$4 label=$5 log_lines=$6
  local next=0 dir line batch
  kills_counted=0 kills_failed=0 kills_apart=0
  while [ "$kills_counted" -lt "$wanted" ] && [ "$next" -lt "$attempts" ]; do
    batch=()
    while [ "${#batch[@]}" -lt "$jobs" ] && [ $((kills_counted + ${#batch[@]})) -lt "$wanted" ] && [ "$next" -lt "$attempts" ]; do
      batch+=("$prefix$next")
      "$trial" "$prefix$next" "$next" &
      next=$((next + 1))
    done
    wait
    for dir in "${batch[@]}"; do
      line=$(cat "$dir/result")
      case "$line" in
        ended*) continue ;;
        FAILED*) kills_failed=$((kills_failed + 1)) ;;
        APART*) kills_apart=$((kills_apart + 1)) ;;
      esac
      kills_counted=$((kills_counted + 1))
      echo "$label $kills_counted: $line"
      if [[ "$line" == FAILED* ]]; then tail -"$log_lines" "$dir/game.log" | sed 's/^/    game: /'; fi
    done
  done
}

sign_up_kill() { trial "$1" "${delays[$2]}"; }
run_kills sign_up_kill "$work/t" "${#delays[@]}" "$kills" "kill" 5
counted=$kills_counted failed=$kills_failed
if [ "$counted" -lt "$kills" ]; then
  echo "crash trial: the game ended before too many of the kills" >&2
  exit 1
fi
echo "crash trial: $((counted - failed))/$counted kills left an intact database with every acknowledged write"

# The save import killed part-way. The device is a copy of the uninterrupted session's data
# directory (player P); the file is P's own save (written just before) or that of another
# player Q made on a directory of its own.
import_phase() {
  local kills=$1 base="$work/import"
  local export_script="$root/tests/crash-trial/export.txt" sign_up="$root/tests/crash-trial/sign-up-export.txt"
  local import_script="$root/tests/crash-trial/import.txt"
  mkdir -p "$base"
  cp -a "$work/full/data" "$base/device"
  (cd "$base" && "$game" --headless --data-dir device --script "$export_script" > export.log 2>&1) || {
    echo "crash trial: the import phase could not export the player's save:" >&2; tail -5 "$base/export.log" >&2; return 1
  }
  (cd "$base" && "$game" --headless --data-dir other --script "$sign_up" > other.log 2>&1) || {
    echo "crash trial: the import phase could not make another player's save:" >&2; tail -5 "$base/other.log" >&2; return 1
  }
  local own_player other_player own_file other_file
  own_player=$(sed -n 's/^Authentication: signed in as player \([0-9a-f]*\)$/\1/p' "$base/export.log" | tail -1)
  other_player=$(sed -n 's/^Authentication: signed in as player \([0-9a-f]*\)$/\1/p' "$base/other.log" | tail -1)
  own_file=$(ls "$base/device/exports"/vellum-save-*.json | tail -1)
  other_file=$(ls "$base/other/exports"/vellum-save-*.json | tail -1)

  # One import timed from its confirmation to the log line of its end.
  local trial_dir="$base/timed"
  cp -a "$base/device" "$trial_dir" && mkdir -p "$trial_dir/imports" && cp "$other_file" "$trial_dir/imports/"
  (cd "$base" && exec "$game" --headless --data-dir timed --script "$import_script" > timed.log 2>&1) &
  local pid=$! started ended
  wait_for_line "$base/timed.log" "Settings: importing" "$pid" || true
  started=$(now_ms)
  wait_for_line "$base/timed.log" "Save file: .* imported; signed in" "$pid" || true
  ended=$(now_ms)
  if ! wait "$pid" || ! grep -q "imported; signed in as player $other_player" "$base/timed.log"; then
    echo "crash trial: an uninterrupted import does not finish:" >&2; tail -5 "$base/timed.log" >&2; return 1
  fi
  local import_ms=$((ended - started + 1))
  echo "crash trial, import phase: an import takes about ${import_ms} ms; ${kills} kills"

  import_trial() {
    local dir=$1 n=$2 delay=$3 file=$4 previous=$5 imported=$6
    mkdir -p "$dir" && cp -a "$base/device" "$dir/data"
    mkdir -p "$dir/data/imports" && cp "$file" "$dir/data/imports/"
    (cd "$dir" && exec "$game" --headless --data-dir data --script "$import_script" > game.log 2>&1) &
    local pid=$!
    # Tight waits: the import lasts only milliseconds. Every other kill is timed from the
    # moment its journal appears (the files staged, the transaction about to commit).
    until grep -q "^Settings: importing" "$dir/game.log" 2> /dev/null; do kill -0 "$pid" 2> /dev/null || break; done
    local from="the confirmation"
    if [ $((n % 4)) -ge 2 ]; then
      from="the journal"
      until [ -e "$dir/data/services-import.json" ]; do
        kill -0 "$pid" 2> /dev/null || break
        grep -q "imported; signed in" "$dir/game.log" && break
      done
      delay=$(awk -v d="$delay" -v b="$import_ms" 'BEGIN { printf "%.4f", d / (b * 1.5 / 1000) * 0.02 }')
    fi
    sleep "$delay"
    kill -KILL "$pid" 2> /dev/null || true
    { wait "$pid"; } 2> /dev/null || true
    local stage="during the import"
    grep -q "imported; signed in" "$dir/game.log" && stage="after the import"
    local problems=()
    local restart_status=0
    (cd "$dir" && timeout 120 "$game" --headless --data-dir data --script "$restart" > restart.log 2>&1) || restart_status=$?
    [ "$restart_status" -eq 0 ] || problems+=("the restart exited with $restart_status")
    if grep -Eq "damaged|cannot be read|cannot be settled|Script failed" "$dir/restart.log"; then
      problems+=("the restart said: $(grep -Em1 'damaged|cannot be read|cannot be settled|Script failed' "$dir/restart.log")")
    fi
    local player
    player=$(sed -n 's/.*"playerId": "\([0-9a-f]*\)".*/\1/p' "$dir/restart.json" 2> /dev/null | head -1)
    local who="nobody"
    if [ "$player" = "$previous" ]; then who="the previous player"; elif [ "$player" = "$imported" ]; then who="the imported player"; else
      problems+=("the restart is signed in as '${player}', neither the previous player $previous nor the imported $imported")
    fi
    local left
    left=$(find "$dir/data" -maxdepth 2 \( -name '*.tmp*' -o -name 'services-import.json' \) -printf '%f ' 2> /dev/null)
    [ -z "$left" ] || problems+=("left after the restart: $left")
    local IFS=,
    if [ ${#problems[@]} -eq 0 ]; then
      local settled=""
      grep -q "finished the import" "$dir/restart.log" && settled=" (the start finished the import)"
      grep -q "undid the import" "$dir/restart.log" && settled=" (the start undid the import)"
      echo "intact, killed ${delay} s after ${from}, ${stage}; restarted as ${who}${settled}" > "$dir/result"
    else
      echo "FAILED, killed ${delay} s after ${from}, ${stage}: ${problems[*]}" > "$dir/result"
    fi
  }

  local -a import_delays
  mapfile -t import_delays < <(awk -v n="$kills" -v b="$import_ms" -v seed="$seed" \
    'BEGIN { srand(seed + 1); for (i = 0; i < n; i++) printf "%.4f\n", rand() * b * 1.5 / 1000 }')
  # Every other kill imports another player's save, the rest the player's own.
  import_kill() {
    if [ $(($2 % 2)) -eq 0 ]; then
      import_trial "$1" "$2" "${import_delays[$2]}" "$other_file" "$own_player" "$other_player"
    else
      import_trial "$1" "$2" "${import_delays[$2]}" "$own_file" "$own_player" "$own_player"
    fi
  }
  run_kills import_kill "$base/k" "$kills" "$kills" "import kill" 5
  local failed_here=$kills_failed
  echo "crash trial, import phase: $((kills - failed_here))/$kills killed imports restarted as the previous or the imported player"
  [ "$failed_here" -eq 0 ]
}

# The paying flows killed part-way, each on a new player of its own (see the top).
flows_phase() {
  local kills=$1 base="$work/flows" script="$root/tests/crash-trial/flows.txt" ledger="$root/tests/crash-trial/ledger.awk"
  mkdir -p "$base/full"
  (cd "$base/full" && exec "$game" --headless --data-dir data --seed 3 --script "$script" > game.log 2>&1) &
  local pid=$! started ended
  wait_for_line "$base/full/game.log" "Services: database ready" "$pid" || true
  started=$(now_ms)
  if ! wait "$pid"; then
    echo "crash trial: the paying flows do not run to their end without a kill:" >&2
    grep -m3 "Script failed\|error" "$base/full/game.log" >&2 || tail -5 "$base/full/game.log" >&2
    return 1
  fi
  ended=$(now_ms)
  local flows_ms=$((ended - started))
  local check
  check=$( { cat "$base/full/game.log"; balances_of "$base/full/data/services.db" "$(player_of "$base/full/game.log")"; } | awk -f "$ledger")
  if [[ "$check" != ok* ]]; then
    echo "crash trial: the uninterrupted paying flows leave balances that do not add up: $check" >&2
    return 1
  fi
  # Each kill comes a little after the game sent its Kth change (K drawn from all those an
  # uninterrupted play sends), so the kills spread over every flow however fast the machine is.
  local sends
  sends=$(grep -c "^Economy: #[0-9]* sent " "$base/full/game.log")
  echo "crash trial, paying flows: a play takes ${flows_ms} ms and sends ${sends} changes; ${kills} kills"

  flows_trial() {
    local dir=$1 nth=$2 delay=$3
    mkdir -p "$dir"
    (cd "$dir" && exec "$game" --headless --data-dir data --seed 3 --script "$script" > game.log 2>&1) &
    local pid=$! tries=0
    until [ "$(grep -c "^Economy: #[0-9]* sent " "$dir/game.log" 2> /dev/null)" -ge "$nth" ]; do
      kill -0 "$pid" 2> /dev/null || break
      tries=$((tries + 1))
      [ "$tries" -lt 24000 ] || break
      sleep 0.005
    done
    sleep "$delay"
    kill -KILL "$pid" 2> /dev/null || true
    delay="$delay s after change $nth was sent"
    local status=0
    { wait "$pid"; } 2> /dev/null || status=$?
    if [ "$status" -ne 137 ]; then
      echo "ended (status $status) before the kill ${delay}" > "$dir/result"
      return
    fi
    local problems=() losses=() kept=()
    local db="$dir/copy/services.db"
    if [ -d "$dir/data" ]; then cp -a "$dir/data" "$dir/copy"; fi
    local player
    player=$(player_of "$dir/game.log")
    if [ -s "$db" ] && [ -n "$player" ]; then
      local integrity
      integrity=$(sql "$db" "PRAGMA integrity_check" 2>&1 || true)
      [ "$integrity" = "ok" ] || problems+=("integrity_check: $integrity")
      local balances
      balances=$( { cat "$dir/game.log"; balances_of "$db" "$player"; } | awk -f "$ledger")
      if [[ "$balances" == ok* ]]; then kept+=("balances (${balances#ok } in flight stored)"); else problems+=("balances: $balances"); fi
      # Every claim acknowledged has its record.
      local n label record quest cat
      while read -r n label; do
        case "$label" in
          "Daily quest "*" claimed")
            quest=${label#Daily quest }; quest=${quest% claimed}
            record=$(cloud_of "$db" "$player" dailyQuestClaims)
            if [[ "$record" =~ [^0-9]$quest[^0-9] ]]; then kept+=("daily claim $quest"); else problems+=("daily quest $quest claimed but its record is '$record'"); fi ;;
          "Tutorial phase "*" reward")
            record=$(cloud_of "$db" "$player" tutorial)
            if [ -n "$record" ]; then kept+=("tutorial phase"); else problems+=("$label paid but no tutorial record"); fi ;;
          "Friendship quest "*" of cat "*" claimed")
            quest=$(sed 's/^Friendship quest \([0-9]*\) .*/\1/' <<< "$label"); cat=$(sed 's/.* of cat \([0-9]*\) claimed$/\1/' <<< "$label")
            record=$(cloud_of "$db" "$player" "friendQuests$cat")
            # A later change of the cat's list (three new quests, a level) may have replaced it.
            if [[ "$record" == *"{\"id\":\"$quest\",\"currentProgress\":\""*"\",\"isCompleted\":\"true\"}"* ]] ||
               grep -Eq "^Economy: #[0-9]+ sent \(Operation: Friendship (level [0-9]+ of cat $cat|quest [0-9]+ of cat $cat claimed)\)" \
                 <(sed -n "/^Economy: #$n sent /,\$p" "$dir/game.log" | tail -n +2); then
              kept+=("friendship claim $quest")
            else
              problems+=("friendship quest $quest of cat $cat claimed but its record is '$record'")
            fi ;;
        esac
      done < <(applied_labels "$dir/game.log")
      # A price paid by a call of its own: its goods come by later calls.
      local price
      price=$(awk '
        /^Economy: #[0-9]+ sent \(Economy: decrement of / { n = substr($2, 2) + 0; what[n] = $0 }
        /^Economy: #[0-9]+ sent \(Economy: (add|update|delete) inventory item / { goods[substr($2, 2) + 0] = 1 }
        /^Economy: #[0-9]+ applied$/ { n = substr($2, 2) + 0; if (n in what) { last = n } else if ((n in goods) && n > last) { last = 0 } }
        END { if (last) { sub(/^Economy: /, "", what[last]); print what[last] } }' "$dir/game.log")
      [ -z "$price" ] || losses+=("after a price paid by a call of its own, before any goods were stored: $price")
    else
      kept+=("no player yet")
    fi
    local restart_status=0
    (cd "$dir" && timeout 120 "$game" --headless --data-dir data --script "$restart" > restart.log 2>&1) || restart_status=$?
    [ "$restart_status" -eq 0 ] || problems+=("the restart exited with $restart_status")
    if grep -Eq "damaged|cannot be read|Script failed" "$dir/restart.log"; then
      problems+=("the restart said: $(grep -Em1 'damaged|cannot be read|Script failed' "$dir/restart.log")")
    fi
    if [ -n "$player" ] && ! grep -q "\"playerId\": \"$player\"" "$dir/restart.json" 2> /dev/null; then
      problems+=("the restart is not signed in as player $player")
    fi
    local IFS=,
    if [ ${#problems[@]} -gt 0 ]; then
      echo "FAILED, killed ${delay}: ${problems[*]}" > "$dir/result"
    elif [ ${#losses[@]} -gt 0 ]; then
      echo "APART, killed ${delay}: ${losses[*]}; kept: ${kept[*]}" > "$dir/result"
    else
      echo "intact, killed ${delay}; kept: ${kept[*]}" > "$dir/result"
    fi
  }

  local -a flow_delays
  mapfile -t flow_delays < <(awk -v n="$((kills * 2))" -v sends="$sends" -v seed="$seed" \
    'BEGIN { srand(seed + 2); for (i = 0; i < n; i++) printf "%d %.3f\n", 1 + int(rand() * sends), rand() * 0.3 }')
  # shellcheck disable=SC2086 # "K DELAY"
  flows_kill() { flows_trial "$1" ${flow_delays[$2]}; }
  run_kills flows_kill "$base/k" "${#flow_delays[@]}" "$kills" "flow kill" 3
  local counted=$kills_counted failed_here=$kills_failed lost=$kills_apart
  echo "crash trial, paying flows: $((counted - failed_here))/$counted kills left every operation whole and the balances adding up;" \
    "$lost of them came between a price paid by a call of its own and its goods"
  [ "$failed_here" -eq 0 ]
}

player_of() { sed -n 's/^Authentication: signed in as player \([0-9a-f]*\)$/\1/p' "$1" | tail -1; }
balances_of() { sql "$1" "SELECT 'stored ' || currency_id || ' ' || balance FROM balances WHERE player_id = '$2'" 2> /dev/null || true; }
cloud_of() { sql "$1" "SELECT value FROM cloud_data WHERE player_id = '$2' AND key = '$3'" 2> /dev/null || true; }
# "N LABEL" for each operation the game was told was applied.
applied_labels() {
  awk '/^Economy: #[0-9]+ sent \(Operation: / { n = substr($2, 2) + 0; l = $0; sub(/^[^(]*\(Operation: /, "", l); sub(/\):.*$/, "", l); label[n] = l }
       /^Economy: #[0-9]+ applied$/ { n = substr($2, 2) + 0; if (n in label) print n, label[n] }' "$1"
}

flows_failed=0
if [ "$flow_kills" -gt 0 ]; then flows_phase "$flow_kills" || flows_failed=1; fi

import_failed=0
if [ "$import_kills" -gt 0 ]; then import_phase "$import_kills" || import_failed=1; fi
[ "$failed" -eq 0 ] && [ "$flows_failed" -eq 0 ] && [ "$import_failed" -eq 0 ]
