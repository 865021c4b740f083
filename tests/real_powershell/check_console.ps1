# The substitute console's reading of the language, judged by real PowerShell. Every line of the corpus was
# run by the substitute's own parser and interpreter; here it runs in a fresh runspace of real PowerShell,
# in a folder of its own, and both must agree: the same outputs, the same files written by ">" with the same
# text, and an error on both sides or on neither.
# Both sides are given the same environment variables and session variables. Automatic variables that a
# fresh runspace and the substitute cannot both give ($HOME, $PID, $PWD, $PSHOME, ...) are not in the
# corpus; $true, $false, $null, $$ and $^ are, and so is $? where nothing has failed before it.
# Where PowerShell 7 reads a line otherwise than Windows PowerShell 5.1 on purpose, the record names why and
# carries a line that PowerShell 7 reads as 5.1 reads the original: that one is compared instead.
param([Parameter(Mandatory)] [string] $Corpus, [Parameter(Mandatory)] [string] $Work)

Set-StrictMode -Version Latest
$ErrorActionPreference = 'Stop'
Import-Module (Join-Path $PSScriptRoot 'RealPowerShell.psm1')

$check = {
    param($record, $context)
    $utf8 = [Text.UTF8Encoding]::new($false)

    # What real PowerShell makes of a line: its outputs, whether anything failed, and the files it wrote,
    # by name, as the bytes Out-File wrote.
    $read = {
        param([string] $line)
        $tokens = $null
        $errors = $null
        try {
            [void][Management.Automation.Language.Parser]::ParseInput($line, [ref]$tokens, [ref]$errors)
        } catch {
            # Not a parse error: PowerShell's parser itself broke down (it throws on some subexpressions
            # nested in strings, in its own bookkeeping of positions).
            return [pscustomobject]@{ Broke = $_.Exception.InnerException.GetBaseException().Message }
        }
        if ($errors.Count) {
            return [pscustomobject]@{ Outputs = @(); Failed = $true; Files = @{}
                Errors = @($errors | ForEach-Object { "parse: $($_.ErrorId)" })
            }
        }
        $run = Invoke-InFreshRunspace $context.State $line $context.Folder
        $files = @{}
        foreach ($file in [IO.Directory]::GetFiles($context.Folder)) {
            $files[[IO.Path]::GetFileName($file)] = [Convert]::ToHexString([IO.File]::ReadAllBytes($file))
            [IO.File]::Delete($file)
        }
        $errorIds = @($run.Errors | ForEach-Object { $_.FullyQualifiedErrorId })
        if ($run.Failure) { $errorIds += "exception: $($run.Failure.GetType().Name)" }
        [pscustomobject]@{ Outputs = $run.Output; Failed = $run.HadErrors -or $errorIds.Count -gt 0
            Errors = $errorIds; Files = $files
        }
    }

    # The substitute's reading, in the same shape; its files as Out-File would write their lines on Linux.
    $substitute = [pscustomobject]@{
        Outputs = @($record.outputs | ForEach-Object { ConvertFrom-Utf16Hex $_ })
        Failed  = $record.errors.Count -gt 0
        Errors  = @($record.errors)
        Files   = @{}
    }
    foreach ($file in $record.files) {
        $text = (@($file.lines | ForEach-Object { (ConvertFrom-Utf16Hex $_) + "`n" })) -join ''
        $substitute.Files[(ConvertFrom-Utf16Hex $file.path)] = [Convert]::ToHexString($utf8.GetBytes($text))
    }

    $same = {
        param($a, $b)
        if ($a.Failed -ne $b.Failed -or $a.Outputs.Count -ne $b.Outputs.Count -or $a.Files.Count -ne $b.Files.Count) { return $false }
        for ($i = 0; $i -lt $a.Outputs.Count; $i++) {
            if (-not [string]::Equals($a.Outputs[$i], $b.Outputs[$i], [StringComparison]::Ordinal)) { return $false }
        }
        foreach ($name in $a.Files.Keys) {
            if (-not $b.Files.ContainsKey($name) -or $a.Files[$name] -cne $b.Files[$name]) { return $false }
        }
        $true
    }
    $show = {
        param($r)
        $outputs = ($r.Outputs | ForEach-Object { '[' + (Format-CodeUnits $_ 120) + ']' }) -join ' '
        $files = ($r.Files.Keys | ForEach-Object { "$(Format-CodeUnits $_ 60)=$($r.Files[$_])" }) -join ' '
        "outputs: $outputs; errors: $($r.Errors -join ', '); files: $files"
    }

    $line = ConvertFrom-Utf16Hex $record.line
    $has51 = $null -ne $record.PSObject.Properties['line51']
    $judged = if ($has51) { ConvertFrom-Utf16Hex $record.line51 } else { $line }
    $real = & $read $judged
    $result = [pscustomobject]@{ Label = $record.label; Line = $line; Problem = $null; Kind = 'same' }
    if ($real.PSObject.Properties['Broke']) {
        $result.Problem = "PowerShell's parser broke down ($($real.Broke)): a line that tells nothing of the language, which the corpus must not make"
        return $result
    }
    if (-not (& $same $substitute $real)) {
        $result.Problem = "substitute: $(& $show $substitute)`n    PowerShell: $(& $show $real)"
        for ($i = 0; $i -lt [Math]::Min($substitute.Outputs.Count, $real.Outputs.Count); $i++) {
            if ($substitute.Outputs[$i] -cne $real.Outputs[$i]) {
                $result.Problem += "`n    output $i differs at $(Format-Difference $substitute.Outputs[$i] $real.Outputs[$i])"
                break
            }
        }
        if ($has51) { $result.Problem += "`n    (compared with PowerShell's reading of $(Format-CodeUnits $judged), as $($record.note))" }
        return $result
    }
    if ($has51) {
        $result.Kind = 'as 5.1'
        if ($record.versionsDiffer -and (& $same (& $read $line) $real)) {
            $result.Problem = "PowerShell 7 reads the line as 5.1 does, yet the corpus says they differ: $($record.note)"
        }
    } elseif ($real.Failed) {
        $result.Kind = 'both errors'
    }
    $result
}

$data = Get-Content -Raw -LiteralPath $Corpus | ConvertFrom-Json
foreach ($variable in $data.environment) {
    [Environment]::SetEnvironmentVariable((ConvertFrom-Utf16Hex $variable.name), (ConvertFrom-Utf16Hex $variable.value))
}
$variables = @($data.variables | ForEach-Object { [pscustomobject]@{
            Name = ConvertFrom-Utf16Hex $_.name; Value = ConvertFrom-Utf16Hex $_.value
        } })
$records = $data.records
$groups = [Collections.Generic.List[object]]::new()
for ($i = 0; $i -lt $records.Count; $i += 100) {
    $groups.Add(@($records[$i..([Math]::Min($i + 99, $records.Count - 1))]))
}
$workers = [Environment]::ProcessorCount
$clock = [Diagnostics.Stopwatch]::StartNew()
$results = @(Invoke-RecordGroups -Groups $groups.ToArray() -Check $check -Arguments @{ Work = $Work } `
        -Workers $workers -Variables $variables)
$seconds = $clock.Elapsed.TotalSeconds
$failures = @($results | Where-Object Problem)

"{0} lines (random ones of seed {1}), each read by the substitute console and run in a fresh runspace of real PowerShell: {2:N1} s on {3} workers" -f `
    $records.Count, $data.seed, $seconds, $workers
$agreed = @($results | Where-Object { -not $_.Problem })
'same value: {0}; an error on both sides: {1}; compared as Windows PowerShell 5.1 reads them (with `e, `u or a letter new in Unicode 16.0): {2}' -f `
    @($agreed | Where-Object Kind -EQ 'same').Count, @($agreed | Where-Object Kind -EQ 'both errors').Count,
    @($agreed | Where-Object Kind -EQ 'as 5.1').Count
if ($failures.Count) {
    "FAILED: the substitute console and PowerShell differ on {0} of {1} lines" -f $failures.Count, $records.Count
    foreach ($f in $failures | Select-Object -First 60) {
        "- $($f.Label)"
        "    line: $(Format-CodeUnits $f.Line)"
        "    $($f.Problem)"
    }
    "The random lines come from seed $($data.seed); CORVALIN_CORPUS_SEED=$($data.seed) makes the same ones."
    exit 1
}
"The substitute console reads all {0} lines as PowerShell does." -f $records.Count
