#pragma once
// What proving a result costs a request: the program's own check (the encrypted password decoded, opened
// with DPAPI through the same system services the program uses, compared with the password and wiped),
// timed in the bench's process on a blob that DPAPI made for a password of the given length.
#include <string>
#include <vector>

// Milliseconds of each check, after one that is not counted (it looks DPAPI's function up).
std::vector<double> MeasureResultProof(const std::wstring& password, int runs);
