#!/usr/bin/env bash
# Takes a screenshot of the main window as a first-time user sees it, into docs/main-window.png.
# Builds nothing: run scripts/build.sh first. Needs xvfb-run and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-build/bin/zandrel}"
out=docs/main-window.png
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config" "$scratch/Desktop"

# A fresh HOME: no settings yet, so the window opens where a first run puts it.
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" & pid=$!
        sleep 4
        import -window root "$2/root.png"
        kill "$pid"
    ' _ "$program" "$scratch"

# The window opens at left 45, top 100; cut it out of the screen.
geometry="$(convert "$scratch/root.png" -trim -format '%wx%h%O' info:)"
convert "$scratch/root.png" -crop "$geometry" +repage "$out"
echo "wrote $out ($geometry)"
