#!/usr/bin/env bash
# Installs real PowerShell, the .NET tool, into the build tree for the tests that check Corvalin's commands
# and the substitute console against it:
#
#   install-pwsh.sh TOOL_DIR      TOOL_DIR/pwsh is PowerShell afterwards
#
# PowerShell comes from the NuGet package of the one version the tests were written against, installed by
# the .NET SDK's own `dotnet tool install` into TOOL_DIR alone: nothing global, and nothing of it is ever
# part of what Corvalin ships. Without a `dotnet` command there is nothing to install it with: the script
# says so and exits 77, which CTest reports as skipped, and so are the tests that need it.
# A second run with the version in place touches nothing.
set -euo pipefail

version=7.6.10
tool_dir=${1:?usage: install-pwsh.sh TOOL_DIR}

if ! command -v dotnet >/dev/null 2>&1; then
  echo "Skipped: no dotnet command, so real PowerShell cannot be installed into the build tree."
  echo "The tests against real PowerShell need the .NET SDK (dotnet) and the NuGet package registry."
  exit 77
fi

if [ -x "$tool_dir/pwsh" ] && [ -d "$tool_dir/.store/powershell/$version" ]; then
  echo "PowerShell $version is in $tool_dir."
  exit 0
fi

# Another version, or half an install, is replaced whole: `dotnet tool install` refuses a tool path that
# already holds the tool.
rm -rf "$tool_dir"
export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1
# Without a version, the tool installer picks the newest PowerShell, whose runtime this SDK may not have.
dotnet tool install --tool-path "$tool_dir" PowerShell --version "$version"
"$tool_dir/pwsh" -NoProfile -NonInteractive -Command '"Installed: PowerShell $($PSVersionTable.PSVersion)"'
