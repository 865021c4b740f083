#pragma once
// What a variable reference names, read as PowerShell reads it: an optional scope ("global:", "local:",
// "private:", "script:", any of them after "variable:"), or else a drive ("env:" and the like) before the
// first colon, and the name itself after them.
#include <string>
#include <string_view>

struct TPsVariablePath {
    enum class TKind {
        Variable, // a variable of the session, with or without a scope
        Drive,    // an item of a drive, such as an environment variable
    };
    TKind kind = TKind::Variable;
    std::wstring drive; // Drive: its name as written
    std::wstring name;  // the name without scope or drive; empty for "$name:" or "${global:}"
};

TPsVariablePath ReadPsVariablePath(std::wstring_view path);
