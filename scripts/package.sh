#!/usr/bin/env bash
# Builds the Debian package (CPack, a Release build of the player and its module)
# in build-package/ and checks it with lintian; an error from lintian fails it.
#   ./scripts/package.sh            -> build-package/zelkmusic_<version>_<arch>.deb
# BUILD_DIR moves the folder, JOBS sets the parallelism; ZELK_WERROR=ON makes the
# compiler's warnings errors (scripts/test.sh does).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
need=()
for tool in dpkg-shlibdeps:dpkg-dev lintian:lintian rsvg-convert:librsvg2-bin; do
  command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
if ((${#need[@]})); then
  sudo=()
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
build="${BUILD_DIR:-$root/build-package}"
# Debian's own compiler and linker flags, hardening included, as a distribution
# builds it; without -g, as the package's binaries are stripped.
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS)" cflags="$(flags CPPFLAGS) $(flags CFLAGS)"
ldflags=$(flags LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="${cxxflags//-g /}" -DCMAKE_C_FLAGS="${cflags//-g /}" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF ${ZELK_WERROR:+-DZELK_WERROR=$ZELK_WERROR}
cmake --build "$build" -j "${JOBS:-$(nproc)}"
rm -f "$build"/zelkmusic_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/zelkmusic_*.deb)
echo "package: $deb"
# Warnings and notes that stay are listed, with their reasons, in the README.
status=0
report=$(lintian --tag-display-limit 0 "$deb") || status=$?
[[ -z "$report" ]] || printf '%s\n' "$report"
if grep -q '^E:' <<<"$report" || ((status > 1)); then
  echo "lintian: the package has errors (or lintian failed, status $status)" >&2
  exit 1
fi
