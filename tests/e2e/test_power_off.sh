#!/usr/bin/env bash
# The timed action "Выключить компьютер" asks logind (here a private bus) to
# power off, not interactively, and the program ends at once: with a fake
# logind that refuses, and with no logind on the bus at all.
source "$(dirname "$0")/lib.sh"
start_xvfb
prepare_player
need_tools dbus-daemon

# A bus of our own in the place of the system bus.
bus_out="$E2E_DIR/bus.address"
dbus-daemon --session --nofork --print-address=1 >"$bus_out" 2>"$E2E_DIR/bus.log" &
E2E_PIDS+=($!)
wait_for 10 test -s "$bus_out" || fail "no private bus"
export DBUS_SYSTEM_BUS_ADDRESS
DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$bus_out")
# The clock label and the alarm in the same zone.
export TZ=UTC

# Arms the action a few seconds ahead and waits for the program to end by itself.
run_alarm() {
  local at
  at=$(date -u -d '+4 seconds' '+%-H:%M:%S')
  printf '[Off]\r\nItemIndex=4\r\n[Data]\r\nDateTime=%s\r\n[MiniPlayer]\r\nVisible=0\r\n' "$at" >"$INI"
  start_player
  wait_for 15 bash -c "! kill -0 $PLAYER_PID" || fail "the program did not end at $at ($1)"
}

echo "a logind that refuses"
/usr/bin/python3 "$(dirname "$0")/fake_logind.py" "$E2E_DIR/logind.log" >"$E2E_DIR/logind.out" 2>&1 &
LOGIND_PID=$!
E2E_PIDS+=($LOGIND_PID)
wait_for 10 grep -q ready "$E2E_DIR/logind.out" || fail "the fake logind did not start: $(cat "$E2E_DIR/logind.out")"
run_alarm "refused"
wait_for 5 grep -q PowerOff "$E2E_DIR/logind.log" || fail "logind got no PowerOff call"
[[ "$(cat "$E2E_DIR/logind.log")" == "PowerOff interactive=False" ]] ||
  fail "logind got: $(cat "$E2E_DIR/logind.log")"
kill "$LOGIND_PID"

echo "no logind at all"
wait_for 5 bash -c "! kill -0 $LOGIND_PID"
monitor="$E2E_DIR/monitor.log"
dbus-monitor --address "$DBUS_SYSTEM_BUS_ADDRESS" "type='method_call',member='PowerOff'" >"$monitor" 2>&1 &
E2E_PIDS+=($!)
sleep 0.5
run_alarm "absent"
wait_for 5 grep -q 'member=PowerOff' "$monitor" || fail "no PowerOff call went out: $(cat "$monitor")"
grep -A1 'member=PowerOff' "$monitor" | grep -q 'boolean false' || fail "the call was interactive: $(cat "$monitor")"
echo "e2e power off: passed"
