#!/usr/bin/env bash
# Installs Zandrel for the current user: the program, its pictures, the desktop entry and the
# file type of encrypted files, so that double-clicking a .zn4Enc file opens the program.
# Usage: packaging/install.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
prefix="$data/zandrel"

if [ ! -x "$build/bin/zandrel" ]; then
  echo "No program at $build/bin/zandrel: build it first (scripts/build.sh)." >&2
  exit 1
fi

# The program finds its pictures in the Resources folder beside its bin folder.
mkdir -p "$prefix/bin" "$prefix/Resources" "$HOME/.local/bin"
install -m 0755 "$build/bin/zandrel" "$prefix/bin/zandrel"
cp -f "$build/Resources/"*.png "$prefix/Resources/" 2>/dev/null || true
ln -sf "$prefix/bin/zandrel" "$HOME/.local/bin/zandrel"

mkdir -p "$data/applications" "$data/mime/packages" "$data/icons/hicolor/256x256/apps"
sed "s|^Exec=zandrel |Exec=$prefix/bin/zandrel |" "$here/zandrel.desktop" \
  > "$data/applications/zandrel.desktop"
install -m 0644 "$here/zandrel-mime.xml" "$data/mime/packages/zandrel.xml"
if [ -f "$prefix/Resources/Zn4.png" ]; then
  install -m 0644 "$prefix/Resources/Zn4.png" "$data/icons/hicolor/256x256/apps/zandrel.png"
fi

# Refresh the desktop's caches where the tools are installed.
if command -v update-mime-database >/dev/null; then update-mime-database "$data/mime"; fi
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$data/applications"
fi
if command -v gtk-update-icon-cache >/dev/null; then
  gtk-update-icon-cache -q -t "$data/icons/hicolor" || true
fi
echo "Zandrel installed in $prefix; .zn4Enc files open with it."
