#!/usr/bin/env bash
# Runs the installer test program under Wine with Wine's menu builder turned off, and checks afterwards that
# nothing of Corvalin's was written into the Linux user's menus and icons meanwhile: left on, the menu
# builder turns the Start-menu shortcut that msiexec makes into a .desktop file, a menu entry and icons in
# the home folder.
#
#   install_test.sh WINE_ENV BUILD_DIR TEST_PROGRAM
set -u
wine_env=${1:?the Wine environment script}
build=${2:?the build folder}
program=${3:?the test program}

# A session sets its own DLL overrides: the one for the menu builder is added inside it.
if [ "${CORVALIN_WINE_SESSION:-}" != 1 ]; then
  exec "$wine_env" --build "$build" session bash "$0" "$@"
fi

data=${XDG_DATA_HOME:-$HOME/.local/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
started=$(mktemp)
trap 'rm -f "$started"' EXIT

# Wine programs take their DLL overrides from the environment of the Linux process that started the first
# of them, and pass them on to the programs they start, msiexec and the menu builder it starts included. A
# Windows program cannot change them for its children: set in the environment block it gives them, they do
# not count.
WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d" "$wine_env" exec "$program"
rc=$?

written=$(find "$data/applications" "$data/icons" "$data/desktop-directories" "$config/menus" \
  -newer "$started" -iname '*corvalin*' 2>/dev/null)
if [ -n "$written" ]; then
  echo "Wine's menu builder wrote into the home folder during the test:" >&2
  echo "$written" >&2
  rc=1
fi
exit $rc
