#!/usr/bin/env bash
# More connections held open on the instance socket than a session has file
# descriptors: the running player keeps its listener, and a second start still
# brings it forward (above a window that covers it) and ends.
source "$(dirname "$0")/lib.sh"
need_tools xmessage
start_xvfb
prepare_player
# The descriptor limit of a desktop session, or less where the hard limit
# leaves no room for the flood to outnumber it.
hard=$(ulimit -Hn)
[[ "$hard" == unlimited ]] && hard=1048576
PLAYER_LIMIT=$((hard / 2 < 1024 ? hard / 2 : 1024))
FLOOD=$((PLAYER_LIMIT + 76))
printf '[MiniPlayer]\r\nVisible=0\r\n' >"$INI"
(ulimit -Sn "$PLAYER_LIMIT" && exec "$PLAYER") >"$E2E_DIR/player.log" 2>&1 &
PLAYER_PID=$!
E2E_PIDS+=($PLAYER_PID)
wait_for 20 window_of_size 290 95 || fail "the main window did not appear"
MAIN_WIN=$(window_of_size 290 95)
socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'zelkmusic-*' | head -1)
[[ -n "$socket" ]] || fail "no instance socket in $XDG_RUNTIME_DIR"

# Another process of the user opens the connections and holds them.
python3 - "$socket" "$FLOOD" >"$E2E_DIR/flood.log" 2>&1 <<'PY' &
import resource, socket, sys, time
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
held = []
for _ in range(int(sys.argv[2])):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(sys.argv[1])
    held.append(s)
print("held", len(held), flush=True)
time.sleep(600)
PY
E2E_PIDS+=($!)
wait_for 30 grep -q "^held $FLOOD" "$E2E_DIR/flood.log" || fail "the flood did not connect: $(cat "$E2E_DIR/flood.log")"
kill -0 "$PLAYER_PID" || fail "the player ended under the flood"
fds=$(ls "/proc/$PLAYER_PID/fd" | wc -l)
((fds < 200)) || fail "the player holds $fds descriptors"

# A window over the player's; xwininfo lists the root's children top first.
xmessage -geometry 600x400+100+50 "cover" 2>/dev/null &
E2E_PIDS+=($!)
wait_for 10 xdotool search --onlyvisible --name '^xmessage$' || fail "the covering window did not appear"
cover=$(xdotool search --onlyvisible --name '^xmessage$' | head -1)
above() { # true when window $1 is stacked above window $2
  local order
  order=$(xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+' | tr -d ' ')
  local a b
  a=$(grep -nx "$(printf '0x%x' "$1")" <<<"$order" | cut -d: -f1)
  b=$(grep -nx "$(printf '0x%x' "$2")" <<<"$order" | cut -d: -f1)
  [[ -n "$a" && -n "$b" ]] && ((a < b))
}
sleep 0.5
above "$cover" "$MAIN_WIN" || fail "the cover is not above the player to begin with"

timeout 20 "$PLAYER" >"$E2E_DIR/second.log" 2>&1 || fail "the second start did not end cleanly"
wait_for 5 above "$MAIN_WIN" "$cover" || fail "the second start did not bring the player forward"
kill -0 "$PLAYER_PID" || fail "the first instance ended"
[[ $(xdotool search --onlyvisible --name '^Zelk music$' | wc -l) == 1 ]] || fail "a second window appeared"
quit_with_ctrl_q
echo "e2e instance flood: passed"
