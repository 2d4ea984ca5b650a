#!/usr/bin/env bash
# Installs what the player needs to build, run and be tested on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev qt6-translations-l10n fonts-dejavu-core
  libmpg123-dev
  # FFmpeg, built from Debian's source package (scripts/fetch-ffmpeg.sh): its
  # assembly, and the archive keys apt checks the source against.
  nasm debian-archive-keyring
  libsdl2-dev libpulse-dev libxcb1-dev libxcb-keysyms1-dev libxkbcommon-dev libfontconfig-dev
  librsvg2-bin
  # Qt's Wayland platform, for a Wayland desktop without Xwayland.
  qt6-wayland
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(xvfb xauth xdotool x11-utils ffmpeg sox)
  # Monitors set and removed on a running X server.
  packages+=(x11-xserver-utils)
  # Tests, benchmarks, the fuzz targets (clang, libFuzzer) and the format and lint checks.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev)
  packages+=(clang libclang-rt-14-dev llvm-14 clang-format clang-tidy)
  # A window manager, an XEmbed tray, a session bus with a StatusNotifierItem
  # tray on it, gdbus to speak to the item as a host does, and python to read
  # window shapes and to stand in for logind.
  packages+=(openbox trayer dbus-daemon haskell-gtk-sni-tray-utils libglib2.0-bin)
  packages+=(python3 python3-xlib python3-dbus python3-gi)
  # The installed layout: its desktop files checked with the desktop's own tools.
  packages+=(desktop-file-utils appstream shared-mime-info xdg-utils)
  # The Debian package: built with dpkg-dev's tools and checked by lintian.
  packages+=(dpkg-dev lintian)
  # A session bus and an MPRIS client.
  packages+=(dbus-bin playerctl)
  # A Wayland desktop: weston on its headless back-end, with Xwayland.
  packages+=(weston xwayland)
  # Private sound servers with a null sink (PulseAudio, and PipeWire with its
  # PulseAudio service and WirePlumber), and the clients to load, unload and
  # listen to the sink.
  packages+=(pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber)
  # The fonts a desktop usually has beside DejaVu (Ghostscript's, LibreOffice's and
  # printing pull them in): the tests meet the font choices users' machines make.
  packages+=(fonts-urw-base35 fonts-noto-core fonts-dejavu-extra)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
"$(dirname "$0")/fetch-ffmpeg.sh"
