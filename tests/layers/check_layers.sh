#!/usr/bin/env bash
# Proves the layering the build enforces. Usage: check_layers.sh <c++> <build dir> [<ninja>]
# Works on a build made by Ninja (its dependency log, read with <ninja>) or by
# Makefiles (the compiler's .d files beside the objects).
# 1. With the exact include flags of the toolkit and of each window layer (from
#    compile_commands.json), a header they may use resolves and a forbidden one
#    does not: the window folders see only the folders below them.
# 2. No include in the window folders' sources points up or sideways, and no
#    include in src/ climbs out of its folder with "..": the compiler finds a
#    relative path beside the file, whatever the include roots say.
# 3. The compiler's own dependency records of every object of those layers name
#    no header of a folder above or beside it (however it was reached), and none
#    of Qt, FFmpeg, SDL, X11 or a backend (system paths count too).
set -euo pipefail
cxx=$1 build=$2 ninja=${3:-ninja}
build=$(cd "$build" && pwd)
src="$(cd "$(dirname "$0")/../../src" && pwd)"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The window layers, lowest first, one level a line; the folders of one line
# stand side by side. Each is folder=target:one header of it. A new layer is a
# new entry here (and its zelk_window_layer line in CMakeLists.txt).
levels=(
  "settings=zelk_settings:settings/ConfigIni.h"
  "core=zelk_core:core/SettingsSchema.h"
  "app=zelk_app:app/Unit1.h"
  "playback=zelk_playback:playback/TransportSets.h playlist=zelk_playlist:playlist/Unit2.h
   options=zelk_options:options/Unit3.h"
  "shell=zelk_shell:shell/Unit6.h"
  "wiring=zelk_wiring:wiring/CreateWindows.h"
)
# Below every window layer: the toolkit, and below it the platform interfaces.
base_folders=(platform toolkit)

declare -A rank=() folder_of=() header_of=()
window_layers=()
for i in "${!levels[@]}"; do
  for entry in ${levels[$i]}; do
    folder=${entry%%=*} rest=${entry#*=}
    rank[$folder]=$((i + ${#base_folders[@]}))
    folder_of[${rest%%:*}]=$folder
    header_of[$folder]="\"${rest#*:}\""
    window_layers+=("${rest%%:*}")
  done
done
for i in "${!base_folders[@]}"; do rank[${base_folders[$i]}]=$i; done
rank[main]=$((${#levels[@]} + ${#base_folders[@]})) # the executable's own folder sees every layer
window_folders=$(IFS='|' && echo "${!header_of[*]}")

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
done < <(grep -rnE "^#include \"($window_folders)/" "$src")
while IFS= read -r hit; do
  fail "a relative include (name it from src/): ${hit#"$src"/}"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?\.\.?/' "$src" || true)

# The dependency records, as "<object>: #deps" lines each followed by its
# headers indented, relative to the build folder or absolute.
dependency_records() {
  if [[ -f "$build/build.ninja" ]]; then
    "$ninja" -C "$build" -t deps || { echo "ninja cannot list dependencies" >&2; exit 1; }
    return
  fi
  local depfile
  while IFS= read -r depfile; do
    echo "${depfile#"$build"/}" | sed -E 's/\.d$/: #deps/'
    # Make's syntax: the object, a colon, then the headers, with backslash
    # continuations; the first word is the object.
    tr -s ' \\\n' '\n' <"$depfile" | sed -e '0,/:$/d' -e '/^$/d' -e 's/^/    /'
  done < <(find "$build/CMakeFiles" -path '*.dir/*' -name '*.o.d')
}

# Every header of the source tree a layer's object depends on, reached through
# an include root (<build>/include/<target>/<folder>/) or by a path into src/,
# is of a folder the layer may use.
layers_re="zelk_toolkit|$(IFS='|' && echo "${window_layers[*]}")"
ranks=$(for f in "${!rank[@]}"; do printf '%s=%s ' "$f" "${rank[$f]}"; done)
targets=$(for t in "${!folder_of[@]}"; do printf '%s=%s ' "$t" "${folder_of[$t]}"; done)
records=$(dependency_records)
bad=$(awk -v layers="^CMakeFiles/($layers_re)\\\\.dir/" -v build="$build" -v src="$src" \
  -v ranks="$ranks" -v targets="$targets zelk_toolkit=toolkit" '
  function normal(path,   n, parts, out, i, k) {
    if (path !~ /^\//) path = build "/" path
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (k > 0) k--; continue }
      out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path "/" out[i]
    return path
  }
  # The folder of src/ a header belongs to, or "" for one outside the tree.
  function folder(path,   rest) {
    if (index(path, build "/include/") == 1) {
      rest = substr(path, length(build "/include/") + 1)
      sub(/^[^\/]+\//, "", rest)
    } else if (index(path, src "/") == 1) {
      rest = substr(path, length(src "/") + 1)
    } else return ""
    sub(/\/.*/, "", rest)
    return rest
  }
  BEGIN {
    n = split(ranks, r, " ")
    for (i = 1; i <= n; i++) { split(r[i], kv, "="); rank[kv[1]] = kv[2] }
    n = split(targets, t, " ")
    for (i = 1; i <= n; i++) { split(t[i], kv, "="); folder_of[kv[1]] = kv[2] }
  }
  /^[^ ].*: #deps/ {
    object = $1; sub(/:$/, "", object); keep = object ~ layers
    own = object; sub(/^CMakeFiles\//, "", own); sub(/\.dir\/.*/, "", own); own = folder_of[own]
    if (keep) headers[object] = 0
    next
  }
  keep && NF {
    headers[object]++
    path = normal($1)
    if (path ~ /(\/qt6\/|\/Qt[A-Za-z]*\/|\/X11\/|\/xcb\/|\/libav[a-z]*\/|\/libsw[a-z]*\/|\/SDL2\/|\/backends\/)/) {
      print object " -> " $1 " (an outside header)"
      next
    }
    to = folder(path)
    if (to == "" || to == own) next
    if (!(to in rank) || !(own in rank) || rank[to] >= rank[own])
      print object " -> " $1 " (" to "/ is not below " own "/)"
  }
  # Every source has headers: an empty record means a record misread.
  END { for (o in headers) if (headers[o] == 0) print o " -> no header recorded" }' <<<"$records")
[[ -z "$bad" ]] || fail "a layer depends on a header it may not use:"$'\n'"$bad"
objects=$(grep -cE "^CMakeFiles/($layers_re)\.dir/.*: #deps" <<<"$records" || true)
((objects > 0)) || fail "no dependency records of the toolkit or the windows (not built?)"

# 4. At link time too: no object of a layer uses a symbol that only a layer
#    beside or above it defines. Symbols a layer defines itself, or one below
#    it does (inline functions and templates are emitted in many objects),
#    are its own to use.
layer_objects() { # <target>
  find "$build/CMakeFiles/$1.dir" -name '*.o' | sort
}
declare -A defined_in=()
symbol_layers=(zelk_toolkit "${window_layers[@]}")
folder_of[zelk_toolkit]=toolkit
for layer in "${symbol_layers[@]}"; do
  mapfile -t objs < <(layer_objects "$layer")
  ((${#objs[@]})) || { fail "no objects of $layer (not built?)"; continue; }
  defined_in[$layer]=$(nm -P --defined-only "${objs[@]}" 2>/dev/null | awk 'NF >= 2 && $2 != "U" { print $1 }' | sort -u)
done
symbols=0
for layer in "${symbol_layers[@]}"; do
  own=${folder_of[$layer]}
  mapfile -t objs < <(layer_objects "$layer")
  ((${#objs[@]})) || continue
  # Defined here or below: the layer may use it.
  mine=$(for other in "${symbol_layers[@]}"; do
    if [[ $other == "$layer" ]] || ((rank[${folder_of[$other]}] < rank[$own])); then
      echo "${defined_in[$other]}"
    fi
  done | sort -u)
  used=$(nm -P --undefined-only "${objs[@]}" 2>/dev/null | awk 'NF >= 2 { print $1 }' | sort -u | comm -23 - <(echo "$mine"))
  symbols=$((symbols + $(grep -c . <<<"$used" || true)))
  for other in "${symbol_layers[@]}"; do
    if [[ $other == "$layer" ]] || ((rank[${folder_of[$other]}] < rank[$own])); then
      continue
    fi
    hits=$(comm -12 <(echo "$used") <(echo "${defined_in[$other]}"))
    [[ -z $hits ]] || fail "$own/ uses symbols defined in ${folder_of[$other]}/:"$'\n'"$(c++filt <<<"$hits" | sed 's/^/    /')"
  done
done

((failures == 0)) || exit 1
echo "layers hold ($objects objects checked; $symbols symbols come from outside the layers)"
