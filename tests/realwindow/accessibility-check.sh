#!/usr/bin/env bash
# Starts the installed Quillstrip on a private Xvfb display with its own accessibility bus and
# drives it through that bus only (accessibility-check.py): names, actions, texts, progress.
# The private D-Bus session and the bus live only as long as this check.
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ "${QUILLSTRIP_OWN_BUS:-}" != 1 ]; then
    exec env QUILLSTRIP_OWN_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/x-session.sh"

export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The gi bindings of AT-SPI come with Debian's own Python.
python=/usr/bin/python3
# Start the accessibility bus first, so the program finds it as it starts.
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi; Atspi.get_desktop(0)'
start_program
"$python" "$(dirname "$0")/accessibility-check.py"
