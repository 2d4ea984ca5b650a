#!/usr/bin/env bash
# Under a real window manager (openbox) the program has one taskbar entry:
# the main window's. The play list and the options dialog are transient for
# the main window, skip the taskbar and carry titles of their own.
source "$(dirname "$0")/lib.sh"
start_xvfb
openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  fail "openbox did not start"
prepare_player
# The play list shows at start.
printf '[ShowPl]\nChecked=1\n' >"$INI"
start_player

wait_for 10 xdotool search --onlyvisible --name '^Список$' || fail "the play list did not appear"
LIST_WIN=$(xdotool search --onlyvisible --name '^Список$' | head -1)
skips() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
owner_of() { xprop -id "$1" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*'; }
same_window() { (($1 == $2)); }

skips "$MAIN_WIN" && fail "the main window skips the taskbar"
wait_for 5 skips "$LIST_WIN" || fail "the play list has a taskbar entry of its own"
same_window "$(owner_of "$LIST_WIN")" "$MAIN_WIN" || fail "the play list is not transient for the main window"

open_options || open_options || fail "the options dialog did not open"
OPTIONS_WIN=$(xdotool search --onlyvisible --name '^Настройки$' | head -1)
wait_for 5 skips "$OPTIONS_WIN" || fail "the options dialog has a taskbar entry of its own"
same_window "$(owner_of "$OPTIONS_WIN")" "$MAIN_WIN" || fail "the options dialog is not transient for the main window"

# Of the windows the manager lists, only the main window shows in a taskbar.
entries=0
for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
  skips "$w" || entries=$((entries + 1))
done
((entries == 1)) || fail "$entries taskbar entries"
quit_with_ctrl_q
echo "e2e window roles: passed"
