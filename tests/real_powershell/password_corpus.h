#pragma once
// Passwords as Corvalin hands them to BuildPsCommand (trimmed by the program's own rule, never empty), and
// the result paths its commands are run with: every kind of character that PowerShell treats specially
// somewhere, then random mixes of them all from a seed.
#include <cstdint>
#include <string>
#include <vector>

struct TCorpusPassword {
    std::string label; // what the password stands for, in a failure message
    std::wstring password;
};

// One or more passwords of each class that matters: controls, quotation marks, "$" before every kind of
// name or subexpression start, backtick escapes, comment, statement and pipeline characters, surrogates,
// Unicode spaces, and long passwords.
std::vector<TCorpusPassword> ClassPasswords();

// Random mixes of all of those classes, the same ones for the same seed.
std::vector<TCorpusPassword> RandomPasswords(uint32_t seed, size_t count);

// The password field as the program reads it into the command: trimmed; empty when the program would refuse
// it.
std::wstring AsTheProgramPassesIt(const std::wstring& typed);

struct TResultPath {
    std::string label;
    std::wstring path;
    bool wildcard = false; // a folder name that PowerShell's ">" takes as a wildcard pattern
};

// Result paths under `root` (a folder of the machine PowerShell runs on) through folders and file names with
// blanks, "$", backticks, quotation marks of every kind, comment and statement characters and non-ASCII
// letters; the last one is a folder with "[", which PowerShell's ">" cannot write into.
std::vector<TResultPath> HostileResultPaths(const std::wstring& root);
