#!/usr/bin/env bash
# Builds the Debian package (CPack) in build-package/ and checks it with lintian.
#   ./scripts/package.sh            -> build-package/zelkmusic_<version>_<arch>.deb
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
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF
cmake --build "$build" -j "${JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/zelkmusic_*.deb | head -1)
echo "package: $deb"
# Reports only: the warnings that remain are listed in the README.
lintian --tag-display-limit 0 "$deb" || true
