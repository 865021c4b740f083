# What the checks against real PowerShell share: reading the corpus programs' texts, running a script in a
# runspace of its own, and spreading the records over the machine's cores.
using namespace System.Management.Automation.Runspaces

Set-StrictMode -Version Latest

# A text written by a corpus program as the hexadecimal of its UTF-16LE bytes. The bytes are copied into a
# char array as they are (the machine is little-endian, as the copy needs): a decoder would replace lone
# surrogates.
function ConvertFrom-Utf16Hex([string] $Hex) {
    if (-not [BitConverter]::IsLittleEndian) { throw 'The UTF-16LE texts are copied as the machine stores chars.' }
    $bytes = [Convert]::FromHexString($Hex)
    $chars = [char[]]::new($bytes.Length / 2)
    [Buffer]::BlockCopy($bytes, 0, $chars, 0, $bytes.Length)
    [string]::new($chars)
}

# A text with every code unit outside printable ASCII shown by its number, for failure messages.
function Format-CodeUnits([string] $Text, [int] $Limit = 300) {
    $shown = [Text.StringBuilder]::new()
    foreach ($c in $Text.ToCharArray()) {
        if ($shown.Length -ge $Limit) { [void]$shown.Append('...'); break }
        if ($c -ge ' ' -and $c -le '~') { [void]$shown.Append($c) } else { [void]$shown.AppendFormat('<U+{0:X4}>', [int]$c) }
    }
    $shown.ToString()
}

# Where two texts part, with a little of each around it, for failure messages.
function Format-Difference([string] $A, [string] $B) {
    $at = 0
    while ($at -lt $A.Length -and $at -lt $B.Length -and $A[$at] -eq $B[$at]) { $at++ }
    $from = [Math]::Max(0, $at - 12)
    $part = { param($text) Format-CodeUnits $text.Substring([Math]::Min($from, $text.Length), [Math]::Min(40, [Math]::Max(0, $text.Length - $from))) 200 }
    "code unit $at of $($A.Length) and $($B.Length): ...$(& $part $A)... against ...$(& $part $B)..."
}

# The session state of a freshly started console, made once: every runspace made from it starts the same,
# and the check pays for opening the runspace, not for building the state again. $Variables (objects with
# a name and a value) are there from the start, as variables a user had set.
function New-ConsoleSessionState([object[]] $Variables = @()) {
    $state = [InitialSessionState]::CreateDefault()
    foreach ($variable in $Variables) {
        $state.Variables.Add([SessionStateVariableEntry]::new($variable.Name, $variable.Value, ''))
    }
    $state
}

# Runs a script in a runspace of its own, opened for it and closed after it, as a line typed into a newly
# started console runs. Nothing is shared with the runspace of the check or with another script.
function Invoke-InFreshRunspace {
    param([InitialSessionState] $State, [string] $Script, [string] $Location)
    $runspace = [runspacefactory]::CreateRunspace($State)
    $runspace.ThreadOptions = [PSThreadOptions]::UseCurrentThread
    $shell = $null
    try {
        $runspace.Open()
        if ($Location) { [void]$runspace.SessionStateProxy.Path.SetLocation([WildcardPattern]::Escape($Location)) }
        $shell = [powershell]::Create()
        $shell.Runspace = $runspace
        [void]$shell.AddScript($Script)
        $failure = $null
        $output = @()
        try {
            $output = @($shell.Invoke())
        } catch {
            $failure = if ($_.Exception.InnerException) { $_.Exception.InnerException } else { $_.Exception }
        }
        # Nothing shows for a null in a console; the substitute console writes nothing for one either.
        $texts = [Collections.Generic.List[string]]::new()
        foreach ($item in $output) {
            if ($null -ne $item) { $texts.Add([Management.Automation.LanguagePrimitives]::ConvertTo($item, [string])) }
        }
        [pscustomobject]@{
            Output    = $texts.ToArray()
            Errors    = @($shell.Streams.Error)
            HadErrors = $shell.HadErrors
            Failure   = $failure
        }
    } finally {
        if ($shell) { $shell.Dispose() }
        $runspace.Dispose()
    }
}

# Runs $Check over groups of records, each group in one worker, $Workers groups at a time, and gives back
# what the checks gave back. $Check runs as `& $Check $record $context`, where $context holds the session
# state of the worker (with $Variables), $Arguments, and a folder of the group's own.
function Invoke-RecordGroups {
    param([object[]] $Groups, [scriptblock] $Check, [hashtable] $Arguments, [int] $Workers, [object[]] $Variables = @())
    $module = $PSCommandPath
    $checkText = $Check.ToString()
    $indexes = 0..($Groups.Count - 1)
    $indexes | ForEach-Object -ThrottleLimit $Workers -Parallel {
        Import-Module $using:module
        $check = [scriptblock]::Create($using:checkText)
        $group = ($using:Groups)[$_]
        $context = @{ State = New-ConsoleSessionState $using:Variables; Arguments = $using:Arguments
            Folder = Join-Path $using:Arguments.Work "group-$_"
        }
        [void][IO.Directory]::CreateDirectory($context.Folder)
        foreach ($record in $group) { & $check $record $context }
    }
}

Export-ModuleMember -Function *
