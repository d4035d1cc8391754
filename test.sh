#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests. Needs no display.
# Usage: ./test.sh [release|sanitize] [ctest's arguments]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

preset=release
case "${1:-}" in release | sanitize) preset=$1 && shift ;; esac

install_missing_packages
build "$preset"
ctest --preset "$preset" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
