#!/usr/bin/env bash
# Installs what is missing, builds kxhost and starts it, on a sample clip when no file is given.
# Usage: ./run.sh [--mode 0|1|3] [--product file|disc] [--effects | --3d] [FILE...]
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

needs_display=true needs_sample=true is_value=false
for argument in "$@"; do
    if $is_value; then
        is_value=false
        continue
    fi
    case "$argument" in
        -h | --help | --help-all) needs_display=false ;;
        --mode | --product) is_value=true ;;
        --) needs_sample=false && break ;;
        -*) ;;
        *) needs_sample=false ;;
    esac
done

# Standard output is kept for the items that kxhost prints.
(
    cd "$root"
    source scripts/setup.sh
    install_missing_packages
    build release kxhost sample
) >&2

if ! $needs_display; then
    export QT_QPA_PLATFORM=offscreen
elif [ "$(uname)" = Linux ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "kxhost is built, but there is no display to show it on: set DISPLAY, or use xvfb-run ./run.sh." >&2
    exit 1
fi

! $needs_sample || set -- "$@" "$root/build/sample.mkv"
exec "$root/build/bin/kxhost" "$@"
