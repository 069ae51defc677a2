#!/usr/bin/env bash
# Runs one window test program on a virtual X server of its own. Programs that share one server take
# the keyboard focus from each other, so a test that types or uses a shortcut fails at random when
# others run beside it. The server must not reset when its last client leaves: a program that
# connects during the reset fails to start.
# Usage: tests/support/gui/own-display.sh PROGRAM [ARGUMENT...]
set -euo pipefail
exec env -u QT_QPA_PLATFORM xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -noreset" "$@"
