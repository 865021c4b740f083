#include "ps_variable_path.h"

#include "ps_text.h"

namespace {

// The scope at the start of `path`, with its colon, or 0 when there is none.
size_t ScopeLength(std::wstring_view path) {
    for (const std::wstring_view scope : {L"global:", L"local:", L"private:", L"script:"})
        if (path.size() >= scope.size() && SameText(path.substr(0, scope.size()), scope)) return scope.size();
    return 0;
}

} // namespace

TPsVariablePath ReadPsVariablePath(std::wstring_view path) {
    TPsVariablePath result;
    size_t start = 0;
    static constexpr std::wstring_view kVariableDrive = L"variable:";
    if (path.size() >= kVariableDrive.size() &&
        SameText(path.substr(0, kVariableDrive.size()), kVariableDrive)) {
        start = kVariableDrive.size(); // no scope after it: "variable:global:x" names the variable "global:x"
    } else {
        start = ScopeLength(path);
    }
    if (start == 0) {
        const size_t colon = path.find(L':');
        // A colon first is no drive: "$:x" is the variable x.
        if (colon != std::wstring_view::npos && colon > 0) {
            result.kind = TPsVariablePath::TKind::Drive;
            result.drive = std::wstring(path.substr(0, colon));
        }
        if (colon != std::wstring_view::npos) start = colon + 1;
    }
    result.name = std::wstring(path.substr(start));
    return result;
}
