#!/usr/bin/env python3
"""Points a linked PE image's load-configuration entry at its `_load_config_used` structure.

GNU ld (2.40) links the structure into the image but leaves the optional header's load-configuration data
directory empty, so Windows would never read it. This sets that entry from the symbol table and checks that
the structure asks for dependent libraries from the system folder only.
"""
import struct
import sys

LOAD_CONFIG_DIRECTORY = 10
SEARCH_SYSTEM32 = 0x800
DEPENDENT_LOAD_FLAGS_OFFSET = 78


def fail(message):
    sys.exit(f"load_config.py: {message}")


def main(path):
    with open(path, "r+b") as f:
        image = bytearray(f.read())
        pe = struct.unpack_from("<I", image, 0x3C)[0]
        if image[pe:pe + 4] != b"PE\0\0":
            fail(f"{path} is not a PE image")
        _, sections, _, symbols_at, symbols, optional_size, _ = struct.unpack_from("<HHIIIHH", image, pe + 4)
        optional = pe + 24
        if struct.unpack_from("<H", image, optional)[0] != 0x20B:
            fail(f"{path} is not a 64-bit image")
        section_table = optional + optional_size
        headers = [struct.unpack_from("<8sIIII", image, section_table + 40 * i) for i in range(sections)]
        if symbols_at == 0:
            fail(f"{path} has no symbol table: link it without stripping")
        strings = symbols_at + 18 * symbols
        rva = None
        i = 0
        while i < symbols:
            at = symbols_at + 18 * i
            raw_name, value, section, _, _, aux = struct.unpack_from("<8sIhHBB", image, at)
            if raw_name[:4] == b"\0\0\0\0":
                offset = struct.unpack_from("<I", raw_name, 4)[0]
                name = bytes(image[strings + offset:image.index(b"\0", strings + offset)])
            else:
                name = raw_name.rstrip(b"\0")
            if name == b"_load_config_used" and section > 0:
                rva = headers[section - 1][2] + value
                break
            i += 1 + aux
        if rva is None:
            fail(f"{path} holds no _load_config_used")
        for _, virtual_size, virtual_address, raw_size, raw_pointer in headers:
            if virtual_address <= rva < virtual_address + max(virtual_size, raw_size):
                at = raw_pointer + rva - virtual_address
                break
        else:
            fail("_load_config_used lies outside every section")
        size = struct.unpack_from("<I", image, at)[0]
        flags = struct.unpack_from("<H", image, at + DEPENDENT_LOAD_FLAGS_OFFSET)[0]
        if size <= DEPENDENT_LOAD_FLAGS_OFFSET or flags != SEARCH_SYSTEM32:
            fail(f"_load_config_used has size {size} and dependent-load flags {flags:#x}")
        struct.pack_into("<II", image, optional + 112 + 8 * LOAD_CONFIG_DIRECTORY, rva, size)
        f.seek(0)
        f.write(image)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: load_config.py IMAGE")
    main(sys.argv[1])
