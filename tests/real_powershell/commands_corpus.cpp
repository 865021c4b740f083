// Writes the commands Corvalin types for the password corpus, built by the program's own BuildPsCommand,
// for real PowerShell to parse and run:
//
//   real_powershell_commands_corpus OUT.json WORK_FOLDER
//
// WORK_FOLDER is the folder of the machine PowerShell runs on where the check works: the hostile result
// folders are made under it. Each password is paired with one result path, in turn, so that every path
// carries hundreds of them. CORVALIN_CORPUS_SEED, when set, gives the random passwords another seed.
#include "corpus_file.h"
#include "password_corpus.h"

#include "CredentialRules.h"

#include <cstdlib>
#include <cwchar>

namespace {

constexpr size_t kCorpusSize = 10000;

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fwprintf(stderr, L"usage: real_powershell_commands_corpus OUT.json WORK_FOLDER\n");
        return 2;
    }
    const uint32_t seed = CorpusSeed();

    std::vector<TCorpusPassword> passwords = ClassPasswords();
    const size_t classCount = passwords.size();
    for (TCorpusPassword& p : RandomPasswords(seed, kCorpusSize > classCount ? kCorpusSize - classCount : 0))
        passwords.push_back(std::move(p));
    const std::vector<TResultPath> paths = HostileResultPaths(std::wstring(argv[2]) + L"/results");

    std::vector<std::string> records;
    const auto record = [&](const TCorpusPassword& p, const TResultPath& path) {
        records.push_back("{\"label\":" + JsonAscii(p.label + ", result path: " + path.label) +
                          ",\"wildcard\":" + (path.wildcard ? "true" : "false") +
                          ",\"password\":" + JsonHex(p.password) + ",\"path\":" + JsonHex(path.path) +
                          ",\"command\":" + JsonHex(BuildPsCommand(p.password, path.path)) + "}");
    };
    size_t next = 0;
    for (const TCorpusPassword& p : passwords) {
        // the folder PowerShell cannot write into gets one command, as evidence, and no share of the corpus
        while (paths[next % paths.size()].wildcard)
            ++next;
        record(p, paths[next++ % paths.size()]);
    }
    for (const TResultPath& path : paths)
        if (path.wildcard) record(passwords.front(), path);

    TCorpusFile file(argv[1]);
    if (!file.IsOpen() ||
        !file.Write("\"seed\":" + std::to_string(seed) + ",\"classPasswords\":" + std::to_string(classCount) +
                        ",\"passwords\":" + std::to_string(passwords.size()),
                    records)) {
        fwprintf(stderr, L"cannot write %ls\n", argv[1]);
        return 1;
    }
    wprintf(L"%zu passwords (%zu of the classes, %zu random of seed %u) and %zu result paths\n",
            passwords.size(), classCount, passwords.size() - classCount, seed, paths.size());
    return 0;
}
