/*
 * Constant texts the tests compare with what the program shows: the window and box title, each
 * message a box can carry, the prefixes of the result editor's three kinds of lines, and the
 * domain expected when none is given.
 */
#pragma once
// The texts Corvalin shows, written out here rather than taken from the program, so that a misspelt
// message in the program fails the tests.
#include <string>

namespace e2e {

inline const std::wstring kTitle = L"Corvalin";
inline const std::wstring kUsernameIsEmpty = L"Username está vazio.";
inline const std::wstring kPasswordIsEmpty = L"Password está vazio.";
inline const std::wstring kPsNotFound = L"PowerShell não encontrado.";
// The two carriage returns between the sentences belong to the expected text, so a comparison with
// a box's text matches only when the program writes them the same way.
inline const std::wstring kCommandCopied =
    L"Execute no PowerShell o comando que foi copiado para a Área de Transferência.\r\r"
    L"Após executar clique em OK para continuar.";
inline const std::wstring kFileNotFound = L"Arquivo de senha não encontrado.";
inline const std::wstring kPsFileNotDeleted = L"Não foi possível apagar o arquivo de senha anterior.";
// The text stops at the colon; whatever the box shows after it is not part of this constant, so
// only the box text's start can equal it.
inline const std::wstring kPsFolderNotWritable =
    L"Não é possível gravar o arquivo de senha na pasta do programa:";
inline const std::wstring kPsFileInvalid =
    L"Arquivo de senha inválido: o PowerShell não gerou a senha criptografada.";
inline const std::wstring kPsResultMismatch = L"A senha criptografada não corresponde à senha digitada.";
inline const std::wstring kPsResultOtherUser =
    L"A senha criptografada não pode ser aberta por este usuário do Windows.";
inline const std::wstring kPsFolderWildcard =
    L"O PowerShell não grava o arquivo de senha numa pasta cujo caminho contém [, ] ou `:";
inline const std::wstring kPsConsoleNotResponding = L"O console do PowerShell não responde.";
// Only the start of a message: it ends with a space before whatever follows in the box.
inline const std::wstring kCannotOpenClipboard = L"Cannot open clipboard: ";

// Prefixes of the result lines; kPasswordPrefix is the one that DecryptedPassword requires before
// the hexadecimal blob.
inline const std::wstring kDomainPrefix = L"domain:s:";
inline const std::wstring kUsernamePrefix = L"username:s:";
inline const std::wstring kPasswordPrefix = L"password 51:b:";
inline const std::wstring kDefaultDomain = L"MERIDOVANS";

} // namespace e2e
