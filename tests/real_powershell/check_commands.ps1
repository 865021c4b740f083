# The commands Corvalin types, judged by real PowerShell. For each password of the corpus and its result path:
#  - the command uses no backtick escape that Windows PowerShell 5.1 lacks: PowerShell 7, which judges here,
#    also reads `e and `u{...}, so a command relying on them would pass here and fail on Windows;
#  - PowerShell's own parser reads it without error, as a pipeline followed by a bare "exit";
#  - run in a fresh runspace, it ends without any error and writes, into the hostile result path, the
#    encrypted password: on Linux ConvertFrom-SecureString writes the hexadecimal of the plain UTF-16LE
#    text, so the check is exact, code unit by code unit.
# A folder with "[" is the one path expected to fail: ">" is Out-File -FilePath, which reads its target as a
# wildcard pattern.
param([Parameter(Mandatory)] [string] $Corpus, [Parameter(Mandatory)] [string] $Work)

Set-StrictMode -Version Latest
$ErrorActionPreference = 'Stop'
Import-Module (Join-Path $PSScriptRoot 'RealPowerShell.psm1')

$check = {
    param($record, $context)
    $password = ConvertFrom-Utf16Hex $record.password
    $path = ConvertFrom-Utf16Hex $record.path
    $command = ConvertFrom-Utf16Hex $record.command
    $fail = { param($what) [pscustomobject]@{ Label = $record.label; Problem = $what; Command = $command } }

    # The backticks Corvalin writes: before the characters it escapes, and the control escapes 5.1 knows.
    for ($i = 0; $i -lt $command.Length; $i++) {
        if ($command[$i] -ne '`') { continue }
        $next = if ($i + 1 -lt $command.Length) { $command[$i + 1] } else { 'the end of the command' }
        if ($i + 1 -ge $command.Length -or $context.Arguments.Escaped.IndexOf($next) -lt 0) {
            return & $fail "a backtick before $(Format-CodeUnits $next) at $i, an escape Windows PowerShell 5.1 reads otherwise"
        }
        $i++
    }

    $tokens = $null
    $errors = $null
    $ast = [Management.Automation.Language.Parser]::ParseInput($command, [ref]$tokens, [ref]$errors)
    if ($errors.Count) {
        return & $fail ('parse errors: ' + (($errors | ForEach-Object { "$($_.ErrorId) at $($_.Extent.StartOffset)" }) -join '; '))
    }
    $statements = $ast.EndBlock.Statements
    if ($statements.Count -ne 2 -or $statements[0] -isnot [Management.Automation.Language.PipelineAst] -or
        $statements[1] -isnot [Management.Automation.Language.ExitStatementAst] -or $null -ne $statements[1].Pipeline) {
        return & $fail ('read as other statements than a pipeline and "exit": ' + (($statements | ForEach-Object { $_.GetType().Name }) -join ', '))
    }

    [void][IO.Directory]::CreateDirectory([IO.Path]::GetDirectoryName($path))
    [IO.File]::Delete($path)
    $run = Invoke-InFreshRunspace $context.State $command
    $written = [IO.File]::Exists($path)

    if ($record.wildcard) {
        $ids = @($run.Errors | ForEach-Object FullyQualifiedErrorId)
        if ($written -or $ids.Count -ne 1 -or $ids[0] -notlike 'FileOpenFailure,*') {
            return & $fail "expected Out-File to fail on the folder with '[' and write nothing; errors: [$($ids -join '; ')], file written: $written"
        }
        return
    }
    if ($run.Failure) { return & $fail "the run failed: $($run.Failure.Message)" }
    if ($run.HadErrors -or $run.Errors.Count) {
        return & $fail ('errors: ' + (($run.Errors | ForEach-Object { "$($_.FullyQualifiedErrorId): $_" }) -join '; '))
    }
    if ($run.Output.Count) { return & $fail "output instead of the file: $($run.Output -join ' | ')" }
    if (-not $written) { return & $fail 'no result file' }

    $text = [IO.File]::ReadAllText($path)
    [IO.File]::Delete($path)
    $newline = [Environment]::NewLine
    if (-not $text.EndsWith($newline) -or $text.Length % 4 -ne $newline.Length -or
        $text.Substring(0, $text.Length - $newline.Length) -cnotmatch '^[0-9a-f]*$') {
        return & $fail "the result file holds no hexadecimal line: $(Format-CodeUnits $text)"
    }
    $encrypted = ConvertFrom-Utf16Hex $text.Substring(0, $text.Length - $newline.Length)
    if (-not [string]::Equals($encrypted, $password, [StringComparison]::Ordinal)) {
        $at = 0
        while ($at -lt $encrypted.Length -and $at -lt $password.Length -and $encrypted[$at] -eq $password[$at]) { $at++ }
        return & $fail ("encrypted another text: $($encrypted.Length) code units for $($password.Length), " +
            "first difference at $at`n    password:  $(Format-CodeUnits $password)`n    encrypted: $(Format-CodeUnits $encrypted)")
    }
}

$data = Get-Content -Raw -LiteralPath $Corpus | ConvertFrom-Json
$records = $data.records
# A result path is used by one worker at a time: the records go to the workers by path.
$groups = @($records | Group-Object path | ForEach-Object { , @($_.Group) })
$workers = [Environment]::ProcessorCount
$clock = [Diagnostics.Stopwatch]::StartNew()
# What BuildPsCommand escapes on purpose: "$", the backtick, the four double quotation marks, and the
# controls that have a letter escape in 5.1.
$escaped = '$`"' + [char]0x201C + [char]0x201D + [char]0x201E + '0abfnrtv'
$failures = @(Invoke-RecordGroups -Groups $groups -Check $check -Arguments @{ Work = $Work; Escaped = $escaped } -Workers $workers)
$seconds = $clock.Elapsed.TotalSeconds

"{0} commands for {1} passwords ({2} of the classes, the rest random of seed {3}) over {4} result paths" -f `
    $records.Count, $data.passwords, $data.classPasswords, $data.seed, $groups.Count
"each parsed, run in a fresh runspace, its result file read: {0:N1} s, {1:N1} ms per command on {2} workers" -f `
    $seconds, (1000 * $seconds / $records.Count), $workers
if ($failures.Count) {
    "FAILED: {0} of {1} commands" -f $failures.Count, $records.Count
    foreach ($f in $failures | Select-Object -First 40) {
        "- $($f.Label): $($f.Problem)"
        "    command: $(Format-CodeUnits $f.Command)"
    }
    "The random passwords come from seed $($data.seed); CORVALIN_CORPUS_SEED=$($data.seed) makes the same ones."
    exit 1
}
"All {0} commands gave back their password exactly." -f $records.Count
