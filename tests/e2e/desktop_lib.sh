# Desktop parts for the end-to-end tests (after lib.sh): a window manager, an
# XEmbed tray, a private session bus and a StatusNotifierItem tray on it.

start_openbox() {
  openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_for 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' ||
    fail "openbox did not start"
}

# A tray in the top right corner that docks XEmbed icons.
start_xembed_tray() {
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 \
    --SetDockType true >"$E2E_DIR/trayer.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_for 10 xdotool search --onlyvisible --classname panel || fail "trayer shows no panel"
}

# The player's icon docked in the tray: prints its window id (decimal, as
# xdotool does).
docked_icon() {
  local panel icon
  panel=$(xdotool search --onlyvisible --classname panel | head -1)
  [[ -n "$panel" ]] || return 1
  icon=$(xwininfo -tree -id "$panel" | awk '/\("zelkmusic" "zelkmusic"\)/ {print $1; exit}')
  [[ -n "$icon" ]] || return 1
  echo $((icon))
}

# A session bus of the test's own; its address is exported.
start_session_bus() {
  local address="$E2E_DIR/bus.address"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" \
    >"$E2E_DIR/dbus.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_for 10 test -s "$address" || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$address")
  export DBUS_SESSION_BUS_ADDRESS
}

# Windows of the player that are on the screen, but for the given one (its icon).
shown_windows_but() {
  xdotool search --onlyvisible --class zelkmusic 2>/dev/null | grep -vx "${1:-none}" || true
}

net_wm_state() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null || true
}

# A StatusNotifierItem host with its own watcher on the test's session bus, as
# a bar along the top of the screen.
# Under load its host may ask its own watcher before the watcher serves its
# object; it says so with a MethodError and never registers: it is started again.
start_notifier_tray() {
  local attempt pid
  for attempt in 1 2 3; do
    gtk-sni-tray-standalone --watcher --top --end >"$E2E_DIR/sni-tray.log" 2>&1 &
    pid=$!
    E2E_PIDS+=($pid)
    wait_for 10 notifier_tray_settled "$pid"
    notifier_host_registered && return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  fail "the StatusNotifierItem tray did not start: $(cat "$E2E_DIR/sni-tray.log")"
}

notifier_host_registered() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    IsStatusNotifierHostRegistered 2>/dev/null | grep -q true
}

# The tray's host registered, or the tray failed or ended.
notifier_tray_settled() {
  notifier_host_registered || grep -q MethodError "$E2E_DIR/sni-tray.log" || ! kill -0 "$1"
}

# The bus names of the items registered with the watcher.
notifier_items() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    RegisteredStatusNotifierItems | grep -o "[:a-zA-Z0-9._-]*[0-9]" | grep '^:'
}
