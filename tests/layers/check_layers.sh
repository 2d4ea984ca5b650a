#!/usr/bin/env bash
# Proves the layering the build enforces. Usage: check_layers.sh <c++> <build dir> <ninja>
# 1. With the exact include flags of the toolkit and the windows (from
#    compile_commands.json), a header they may use resolves and a forbidden one
#    does not.
# 2. No object of those two layers depends on a header of Qt, FFmpeg, SDL, X11 or
#    a backend (the compiler's own dependency records, so system paths count too).
set -euo pipefail
cxx=$1 build=$2 ninja=$3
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

allowed zelk_app '"app/Unit1.h"'
allowed zelk_app '"playlist/Unit2.h"'
for h in '"backends/audio/AudioBackend.h"' '"backends/linux/LocalSocketInstanceGuard.h"' \
  '"backends/qt/QtPlatform.h"' '<QWidget>' '<QtWidgets/QWidget>' '<SDL.h>'; do
  forbidden zelk_app "$h"
done

# Headers that sit in the system's own folders cannot be kept out by include
# paths: the dependency records show none of them is used.
deps=$("$ninja" -C "$build" -t deps) || { echo "ninja cannot list dependencies" >&2; exit 1; }
bad=$(awk -v layers='^CMakeFiles/(zelk_toolkit|zelk_app)\\.dir/' '
  /^[^ ].*: #deps/ { object = $1; sub(/:$/, "", object); keep = object ~ layers; next }
  keep && NF { print object " -> " $1 }' <<<"$deps" |
  grep -E -- '-> .*(/qt6/|/Qt[A-Za-z]*/|/X11/|/xcb/|/libav[a-z]*/|/libsw[a-z]*/|/SDL2/|/backends/)' || true)
[[ -z "$bad" ]] || fail "a layer depends on an outside header:"$'\n'"$bad"
objects=$(grep -cE '^CMakeFiles/(zelk_toolkit|zelk_app)\.dir/.*: #deps' <<<"$deps" || true)
((objects > 0)) || fail "no dependency records of the toolkit or the windows (not built?)"

((failures == 0)) || exit 1
echo "layers hold ($objects objects checked)"
