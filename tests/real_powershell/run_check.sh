#!/usr/bin/env bash
# One check against real PowerShell, as a CTest entry:
#
#   run_check.sh PWSH CORPUS_PROGRAM CHECK_SCRIPT
#
# The corpus program (a Windows program, run under Wine) writes its records into a folder of its own; then
# real PowerShell, a native program here, runs the check script over them. Without `dotnet` there is no
# real PowerShell: the check says so and exits 77, which CTest reports as skipped.
# CORVALIN_CORPUS_SEED, when set, gives the random part of a corpus another seed (a failure names its seed);
# the corpus programs read it themselves.
set -euo pipefail

pwsh=$1 corpus_program=$2 script=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if ! command -v dotnet >/dev/null 2>&1; then
  echo "Skipped: no dotnet command, so no real PowerShell to check against (see the README)."
  exit 77
fi
if [ ! -x "$pwsh" ]; then
  echo "Real PowerShell is missing at $pwsh: the real_powershell_install entry should have put it there." >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/corvalin-real-pwsh.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Wine sees the machine's root as drive Z:.
"$here/../../scripts/wine-env.sh" exec "$corpus_program" "Z:${work//\//\\}\\corpus.json" "$work"

# PowerShell keeps its caches and settings beside itself, not in the user's home.
pwsh_home=$(dirname "$pwsh")/home
export XDG_CONFIG_HOME="$pwsh_home/config" XDG_DATA_HOME="$pwsh_home/data" XDG_CACHE_HOME="$pwsh_home/cache"
export POWERSHELL_TELEMETRY_OPTOUT=1 POWERSHELL_UPDATECHECK=Off NO_COLOR=1
# A check opens thousands of runspaces, each running the same engine code and leaving much garbage: that
# code compiled fully at once, and a larger young generation for the garbage collector, make a runspace
# cost a little more than half of what it costs with .NET's start-up settings. What runs is the same.
export DOTNET_TieredCompilation=0 DOTNET_GCgen0size=0x4000000
"$pwsh" -NoProfile -NonInteractive -File "$script" -Corpus "$work/corpus.json" -Work "$work"
