#!/usr/bin/env bash
# Proves the layering the build enforces. Usage: check_layers.sh <c++> <build dir> <ninja>
# 1. With the exact include flags of the toolkit and of each window layer (from
#    compile_commands.json), a header they may use resolves and a forbidden one
#    does not: the window folders see only the folders below them.
# 2. No include in the window folders' sources points up or sideways.
# 3. No object of those layers depends on a header of Qt, FFmpeg, SDL, X11 or
#    a backend (the compiler's own dependency records, so system paths count too).
set -euo pipefail
cxx=$1 build=$2 ninja=$3
src="$(cd "$(dirname "$0")/../../src" && pwd)"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The -I/-isystem flags of the first source compiled for a target.
include_flags() {
  local entry
  entry=$(grep -m1 -- "-o CMakeFiles/$1.dir/" "$build/compile_commands.json") ||
    { echo "no compile command for $1" >&2; exit 1; }
  grep -oE -- '-(I|isystem )[^ "]+' <<<"$entry"
}

probe() { # <target> <include line>
  local -a flags
  mapfile -t flags < <(include_flags "$1")
  # shellcheck disable=SC2068 # the flags hold "-isystem <dir>" pairs
  printf '%s\n' "$2" | "$cxx" -std=c++20 -fsyntax-only ${flags[@]} -x c++ - 2>&1
}

allowed() { # <target> <header>
  local out
  out=$(probe "$1" "#include $2") || fail "$1 cannot include $2: $(head -n 3 <<<"$out")"
}

forbidden() { # <target> <header>
  local out
  if out=$(probe "$1" "#include $2"); then
    fail "$1 can include $2"
  elif ! grep -q "No such file or directory" <<<"$out"; then
    fail "$1 including $2 fails for another reason: $(head -n 3 <<<"$out")"
  fi
}

allowed zelk_toolkit '"toolkit/Form.h"'
allowed zelk_toolkit '"platform/EventLoop.h"'
for h in '"app/Unit1.h"' '"backends/qt/QtPlatform.h"' '"backends/audio/Decoder.h"' \
  '<QObject>' '<QtCore/QObject>' '<SDL.h>'; do
  forbidden zelk_toolkit "$h"
done

# The window layers, lowest first; playback, playlist and options stand side by side.
window_layers=(zelk_settings zelk_core zelk_app zelk_playback zelk_playlist zelk_options zelk_shell zelk_wiring)
declare -A folder_of=([zelk_settings]=settings [zelk_core]=core [zelk_app]=app [zelk_playback]=playback
  [zelk_playlist]=playlist [zelk_options]=options [zelk_shell]=shell [zelk_wiring]=wiring)
declare -A rank=([settings]=0 [core]=1 [app]=2 [playback]=3 [playlist]=3 [options]=3 [shell]=4 [wiring]=5
  [main]=6)
# One header of each folder.
declare -A header_of=([settings]='"settings/ConfigIni.h"' [core]='"core/SettingsSchema.h"' [app]='"app/Unit1.h"'
  [playback]='"playback/TransportSets.h"' [playlist]='"playlist/Unit2.h"'
  [options]='"options/Unit3.h"' [shell]='"shell/Unit6.h"' [wiring]='"wiring/CreateWindows.h"')

may_include() { # <from folder> <to folder>
  [[ $1 == "$2" ]] || ((rank[$2] < rank[$1]))
}

for layer in "${window_layers[@]}"; do
  own=${folder_of[$layer]}
  for folder in "${!header_of[@]}"; do
    if may_include "$own" "$folder"; then
      allowed "$layer" "${header_of[$folder]}"
    else
      forbidden "$layer" "${header_of[$folder]}"
    fi
  done
  for h in '"backends/audio/AudioBackend.h"' '"backends/linux/LocalSocketInstanceGuard.h"' \
    '"backends/qt/QtPlatform.h"' '<QWidget>' '<QtWidgets/QWidget>' '<SDL.h>'; do
    forbidden "$layer" "$h"
  done
done

# The sources say the same: no include of a window folder from a folder at its
# level or below it.
while IFS= read -r hit; do
  file=${hit%%:*}
  from=${file#"$src"/}
  from=${from%%/*}
  to=$(sed -E 's|^[^:]*:[0-9]+:#include "([a-z]+)/.*|\1|' <<<"$hit")
  [[ -n ${rank[$from]:-} ]] || continue
  may_include "$from" "$to" || fail "${file#"$src"/} includes $to/: ${hit#*:*:}"
done < <(grep -rnE '^#include "(settings|core|app|playback|playlist|options|shell|wiring)/' "$src")

# Headers that sit in the system's own folders cannot be kept out by include
# paths: the dependency records show none of them is used.
deps=$("$ninja" -C "$build" -t deps) || { echo "ninja cannot list dependencies" >&2; exit 1; }
layers_re="zelk_toolkit|$(IFS='|' && echo "${window_layers[*]}")"
bad=$(awk -v layers="^CMakeFiles/($layers_re)\\\\.dir/" '
  /^[^ ].*: #deps/ { object = $1; sub(/:$/, "", object); keep = object ~ layers; next }
  keep && NF { print object " -> " $1 }' <<<"$deps" |
  grep -E -- '-> .*(/qt6/|/Qt[A-Za-z]*/|/X11/|/xcb/|/libav[a-z]*/|/libsw[a-z]*/|/SDL2/|/backends/)' || true)
[[ -z "$bad" ]] || fail "a layer depends on an outside header:"$'\n'"$bad"
objects=$(grep -cE "^CMakeFiles/($layers_re)\.dir/.*: #deps" <<<"$deps" || true)
((objects > 0)) || fail "no dependency records of the toolkit or the windows (not built?)"

((failures == 0)) || exit 1
echo "layers hold ($objects objects checked)"
