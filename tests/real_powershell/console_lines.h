#pragma once
// Typed lines for the substitute console and real PowerShell to read side by side: string literals of both
// kinds with every rule they have (escapes, doubled quotation marks of every kind, variables of every form,
// subexpressions, unterminated strings), the characters that may follow "$" or separate tokens, and whole
// command lines with pipelines, parameters, statements and redirections.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TConsoleLine {
    std::string label;
    std::wstring line;
    // Where PowerShell 7 reads the line otherwise than Windows PowerShell 5.1 on purpose: a line PowerShell 7
    // reads as 5.1 reads `line`, and why; empty where both read it alike.
    std::wstring line51;
    std::string note;
    bool versionsDiffer = false; // the two versions are known to read `line` otherwise
};

// The table, the sweeps, then random lines from the seed.
std::vector<TConsoleLine> ConsoleLines(uint32_t seed);

// What both sides are given before any line runs: environment variables and variables of the session
// (names as PowerShell spells them; values).
const std::vector<std::pair<std::wstring, std::wstring>>& CorpusEnvironment();
const std::vector<std::pair<std::wstring, std::wstring>>& CorpusVariables();
