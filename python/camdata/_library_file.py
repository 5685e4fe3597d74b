"""What a library file is, read from its headers before it is loaded: the
format (ELF or a Windows DLL), its width and machine, and its version:
for ELF the SONAME, whose number is the library's major version, for a DLL
its version resource. So a file of the
wrong kind, width or version is refused with words that say which, where
the system's loader would say "wrong ELF class" or "%1 is not a valid
Win32 application"."""

from __future__ import annotations

import struct
import sys
from typing import NamedTuple

# Machines by their ELF and PE codes.
ELF_MACHINES = {3: "x86", 62: "x86-64", 40: "ARM", 183: "ARM64"}
PE_MACHINES = {0x014C: ("x86", 32), 0x8664: ("x86-64", 64), 0xAA64: ("ARM64", 64)}
DT_SONAME = 14
SHT_DYNAMIC = 6
# The signature that starts a version resource's fixed part.
VS_FIXEDFILEINFO_SIGNATURE = b"\xbd\x04\xef\xfe"


class LibraryFile(NamedTuple):
    """`kind` "ELF" or "DLL"; `bits` 32 or 64; `machine` as ELF_MACHINES and
    PE_MACHINES name it; `soname` the ELF SONAME, or None; `version` a
    DLL's (major, minor) file version, or None."""

    kind: str
    bits: int
    machine: str
    soname: str | None
    version: tuple[int, int] | None = None


class NotALibrary(ValueError):
    """The file is no ELF shared object or Windows DLL."""


def _elf(data: bytes) -> LibraryFile:
    bits = {1: 32, 2: 64}.get(data[4], 0)
    order = {1: "<", 2: ">"}.get(data[5], "<")
    machine_code = struct.unpack_from(order + "H", data, 18)[0]
    machine = ELF_MACHINES.get(machine_code, f"machine {machine_code}")
    return LibraryFile("ELF", bits, machine, _soname(data, bits, order))


def _soname(data: bytes, bits: int, order: str) -> str | None:
    """The DT_SONAME of the dynamic section; None when there is none or the
    headers do not hold together."""
    try:
        if bits == 64:
            shoff, = struct.unpack_from(order + "Q", data, 0x28)
            shentsize, shnum = struct.unpack_from(order + "HH", data, 0x3A)
            section = order + "IIQQQQIIQQ"
            dyn = order + "qQ"
        else:
            shoff, = struct.unpack_from(order + "I", data, 0x20)
            shentsize, shnum = struct.unpack_from(order + "HH", data, 0x2E)
            section = order + "IIIIIIIIII"
            dyn = order + "iI"
        sections = [struct.unpack_from(section, data, shoff + i * shentsize)
                    for i in range(shnum)]
        for _, kind, _, _, offset, size, link, *_ in sections:
            if kind != SHT_DYNAMIC:
                continue
            strings_offset = sections[link][4]
            for at in range(offset, offset + size, struct.calcsize(dyn)):
                tag, value = struct.unpack_from(dyn, data, at)
                if tag == 0:
                    break
                if tag == DT_SONAME:
                    start = strings_offset + value
                    return data[start:data.index(b"\0", start)].decode("ascii", "replace")
    except (struct.error, IndexError, ValueError):
        pass
    return None


def _dll(data: bytes) -> LibraryFile:
    pe, = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotALibrary("an MZ file without a PE header")
    code, = struct.unpack_from("<H", data, pe + 4)
    machine, bits = PE_MACHINES.get(code, (f"machine 0x{code:04X}", 0))
    version = None
    fixed = data.find(VS_FIXEDFILEINFO_SIGNATURE)
    if fixed >= 0 and fixed + 12 <= len(data):
        most, = struct.unpack_from("<I", data, fixed + 8)  # dwFileVersionMS
        version = (most >> 16, most & 0xFFFF)
    return LibraryFile("DLL", bits, machine, None, version)


def read(path: str) -> LibraryFile:
    """The headers of the library file `path`; OSError when it cannot be
    read, NotALibrary when it is none."""
    with open(path, "rb") as file:
        data = file.read()
    try:
        if data[:4] == b"\x7fELF":
            return _elf(data)
        if data[:2] == b"MZ":
            return _dll(data)
    except (struct.error, IndexError):
        raise NotALibrary("a file cut short inside its headers") from None
    raise NotALibrary(f"a file that starts with {data[:8]!r}, no shared library")


def interpreter() -> LibraryFile:
    """What this Python loads: its own format, width and machine."""
    bits = struct.calcsize("P") * 8
    if sys.platform == "win32":
        return LibraryFile("DLL", bits, "", None)
    try:
        own = read(sys.executable)
    except (OSError, NotALibrary):
        return LibraryFile("ELF", bits, "", None)
    return own._replace(bits=bits, soname=None)


def refusal(path: str, major: int) -> str | None:
    """Why the library file `path` cannot serve this Python and this
    package (of major version `major`); None when nothing is wrong that the
    headers show."""
    try:
        found = read(path)
    except NotALibrary as error:
        return f"not a shared library: {error}"
    except OSError as error:
        return f"cannot be read: {error.strerror}"
    own = interpreter()
    if found.kind != own.kind:
        what = "a Windows DLL" if found.kind == "DLL" else "an ELF shared object"
        wanted = "camdata.dll" if own.kind == "DLL" else "libcamdata.so"
        return f"{what}, which this Python on {sys.platform} cannot load; it loads {wanted}"
    if found.bits != own.bits or (own.machine and found.machine != own.machine):
        return (f"a {found.bits}-bit {found.machine} library; this Python is {own.bits}-bit"
                f"{' ' + own.machine if own.machine else ''} and loads the library of its "
                f"own width")
    if found.version is not None and found.version[0] != major:
        return (f"a DLL of version {found.version[0]}.{found.version[1]} of the library; "
                f"this package is of version {major} and needs a camdata.dll of version "
                f"{major}")
    if found.soname is not None:
        if not found.soname.startswith("libcamdata.so."):
            return f"not the camdata library: its SONAME is {found.soname}"
        number = found.soname[len("libcamdata.so."):]
        if number != str(major):
            return (f"{found.soname}, version {number} of the library; this package is of "
                    f"version {major} and needs libcamdata.so.{major}")
    return None
