#!/bin/sh
# Writes the main window's picture (default docs/screenshot.png) from a built tree.
set -e
cd "$(dirname "$0")/../.."
out="${1:-docs/screenshot.png}"
case "$out" in /*) ;; *) out="$(pwd)/$out" ;; esac
mkdir -p "$(dirname "$out")"
KEYBOOK_SCREENSHOT="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" build/tests/keybook_gui_tests --gtest_filter='Screenshot.*'
