#!/bin/sh
# Runs a command on a private virtual X display of its own. Works as root and without any display.
set -eu
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset" "$@"
