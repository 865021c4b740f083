/*
 * Reads a 64-bit PE file from disk and extracts the names of its imported libraries, whether it
 * has a load-config directory, and that directory's DependentLoadFlags. At reads fixed-size
 * structures at file offsets, and offsetOf turns relative addresses into file offsets through the
 * section table.
 */
#include "pe_image.h"

#include "driver.h"
#include "program_paths.h"

#include <cstring>

namespace {

// Copies with memcpy, so offsets need no alignment, and throws rather than read past the file's
// end.
template <class T> T At(const std::string& file, size_t offset) {
    if (offset + sizeof(T) > file.size()) throw driver::DriverError(L"the image ends too soon");
    T value;
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

} // namespace

TPeImage ReadPeImage(const std::wstring& path) {
    const std::string file = e2e::ReadFileBytes(path);
    const auto nt = At<LONG>(file, offsetof(IMAGE_DOS_HEADER, e_lfanew));
    const auto headers = At<IMAGE_NT_HEADERS64>(file, size_t(nt));
    if (headers.Signature != IMAGE_NT_SIGNATURE ||
        headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        throw driver::DriverError(L"not a 64-bit PE image: " + path);
    // The section table follows the optional header, whose size comes from the file header rather
    // than from sizeof.
    const size_t sections =
        size_t(nt) + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
    // For example, address 0x2010 in a section at VirtualAddress 0x2000 with PointerToRawData
    // 0x600 maps to file offset 0x610.
    const auto offsetOf = [&](DWORD rva) {
        for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
            const auto section = At<IMAGE_SECTION_HEADER>(file, sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData)
                return size_t(section.PointerToRawData + rva - section.VirtualAddress);
        }
        throw driver::DriverError(L"an address outside every section");
    };

    TPeImage image;
    const IMAGE_DATA_DIRECTORY imports = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The import descriptor array ends at an entry whose Name is zero; each name is read as a
    // NUL-terminated string.
    for (size_t entry = offsetOf(imports.VirtualAddress);; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(file, entry);
        if (descriptor.Name == 0) break;
        image.imports.emplace_back(file.c_str() + offsetOf(descriptor.Name));
    }
    const IMAGE_DATA_DIRECTORY config =
        headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    if (config.VirtualAddress != 0) {
        image.hasLoadConfig = true;
        const size_t at = offsetOf(config.VirtualAddress);
        // DependentLoadFlags follows CSDVersion; older SDKs name it Reserved1.
        constexpr size_t kFlagsOffset = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY64, CSDVersion) + sizeof(WORD);
        // The directory's first DWORD is its own size; the flags are read only when both sizes
        // cover them.
        if (At<DWORD>(file, at) >= kFlagsOffset + sizeof(WORD) && config.Size >= kFlagsOffset + sizeof(WORD))
            image.dependentLoadFlags = At<WORD>(file, at + kFlagsOffset);
    }
    return image;
}
