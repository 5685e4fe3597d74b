"""Where the module finds the library: beside the installed package first,
then through CAMDATA_LIBRARY, then through the system's loader."""

import ctypes.util
import platform
import struct
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import camdata

PACKAGE = Path(camdata.__file__).resolve().parent
REPORT = "import camdata; print(camdata.loaded_library().source, camdata.loaded_library().path)"


def run_python(path_entry, environment, code=REPORT):
    env = {key: value for key, value in os.environ.items()
           if key not in ("CAMDATA_LIBRARY", "LD_LIBRARY_PATH", "PYTHONPATH")}
    env.update(PYTHONPATH=str(path_entry), PYTHONDONTWRITEBYTECODE="1", **environment)
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          env=env, check=False)


def test_the_tests_use_the_library_named_for_them(library_file):
    assert camdata.loaded_library() == ("environment", str(library_file))


def test_the_environment_variable_names_the_library(library_file):
    done = run_python(PACKAGE.parent, {"CAMDATA_LIBRARY": str(library_file)})
    assert done.stdout.split() == ["environment", str(library_file)], done.stderr


def test_a_missing_file_in_the_environment_variable_is_an_error(tmp_path):
    done = run_python(PACKAGE.parent, {"CAMDATA_LIBRARY": str(tmp_path / "none.so")})
    assert done.returncode != 0
    assert "CAMDATA_LIBRARY" in done.stderr and "LibraryNotFound" in done.stderr


def test_a_library_the_system_loader_cannot_find_is_an_error(tmp_path):
    if ctypes.util.find_library("camdata"):
        pytest.skip("a camdata library is installed on this system")
    done = run_python(PACKAGE.parent, {"LD_LIBRARY_PATH": str(tmp_path)})
    assert done.returncode != 0
    assert "LibraryNotFound" in done.stderr and "name its file in CAMDATA_LIBRARY" in done.stderr


@pytest.mark.skipif(sys.platform == "win32", reason="LD_LIBRARY_PATH is the loader's on Linux")
def test_without_either_the_system_loader_finds_it(library_file, tmp_path):
    # The loader looks for the library's SONAME.
    (tmp_path / "libcamdata.so.0").symlink_to(library_file)
    code = REPORT + "; print(len(camdata.model_ids()))"
    done = run_python(PACKAGE.parent, {"LD_LIBRARY_PATH": str(tmp_path)}, code)
    lines = done.stdout.split("\n")
    assert lines[0] == "system libcamdata.so.0", done.stderr
    assert int(lines[1]) == len(camdata.model_ids())


def test_the_library_beside_the_installed_package_comes_first(library_file, tmp_path):
    # An install tree in miniature: the package with the _installed.py that
    # `cmake --install` writes, and the library where that file says.
    site = tmp_path / "lib" / "python3" / "dist-packages"
    shutil.copytree(PACKAGE, site / "camdata")
    (tmp_path / "lib" / "libcamdata.so.0").symlink_to(library_file)
    (site / "camdata" / "_installed.py").write_text('LIBRARY = "../../../libcamdata.so.0"\n')
    elsewhere = tmp_path / "elsewhere.so"
    elsewhere.write_bytes(b"not a library")
    done = run_python(site, {"CAMDATA_LIBRARY": str(elsewhere)})
    assert done.stdout.split() == ["installed", str(tmp_path / "lib" / "libcamdata.so.0")], \
        done.stderr
    # An installed package whose library is gone falls back to the variable.
    (tmp_path / "lib" / "libcamdata.so.0").unlink()
    done = run_python(site, {"CAMDATA_LIBRARY": str(library_file)})
    assert done.stdout.split() == ["environment", str(library_file)], done.stderr


def test_records_left_open_are_released_quietly_at_exit(library_file):
    # Collected while the interpreter shuts down, a record still reaches
    # the library's release.
    code = ("import camdata\n"
            "records = [camdata.Record.by_id(i) for i in camdata.model_ids()]\n"
            "records.append(records)\n"
            "print(len(records) - 1)\n")
    done = run_python(PACKAGE.parent, {"CAMDATA_LIBRARY": str(library_file)}, code)
    assert (done.returncode, done.stderr) == (0, "")
    assert int(done.stdout) == len(camdata.model_ids())


def elf_header(bits, machine):
    """The first bytes of an ELF shared object: class, byte order, machine."""
    return (b"\x7fELF" + bytes([1 if bits == 32 else 2, 1, 1]) + bytes(9)
            + (3).to_bytes(2, "little") + machine.to_bytes(2, "little") + bytes(44))


def pe_header(machine):
    """The first bytes of a Windows DLL: MZ, the PE header's offset, its machine."""
    return b"MZ" + bytes(0x3A) + (0x40).to_bytes(4, "little") + b"PE\0\0" + \
        machine.to_bytes(2, "little") + bytes(20)


def dll_of_version(major, minor):
    """A 64-bit DLL's headers and the fixed part of its version resource."""
    return pe_header(0x8664) + b"\xbd\x04\xef\xfe" + (0x10000).to_bytes(4, "little") + \
        ((major << 16) | minor).to_bytes(4, "little") + bytes(8)


def test_a_dlls_width_and_version_are_read():
    from camdata import _library_file
    for data, expected in [
        (pe_header(0x014C), ("DLL", 32, "x86", None, None)),
        (dll_of_version(0, 1), ("DLL", 64, "x86-64", None, (0, 1))),
        (dll_of_version(3, 2), ("DLL", 64, "x86-64", None, (3, 2))),
    ]:
        assert tuple(_library_file._dll(data)) == expected


def other_version(library_file):
    """The library under test with its SONAME's number changed."""
    data = library_file.read_bytes()
    soname = b"libcamdata.so.%d\0" % camdata.VERSION_MAJOR
    assert soname in data
    return data.replace(soname, b"libcamdata.so.%d\0" % (camdata.VERSION_MAJOR + 7))


@pytest.mark.skipif(sys.platform == "win32", reason="the ELF cases are Linux's")
@pytest.mark.parametrize("contents, words", [
    (lambda lib: elf_header(32, 3), "a 32-bit x86 library; this Python is 64-bit x86-64 and "
                                    "loads the library of its own width"),
    (lambda lib: elf_header(64, 183), "a 64-bit ARM64 library; this Python is 64-bit x86-64"),
    (lambda lib: pe_header(0x8664), "a Windows DLL, which this Python on linux cannot load; "
                                    "it loads libcamdata.so"),
    (lambda lib: b"#!/bin/sh\n", "not a shared library: a file that starts with b'#!/bin/s', no shared library"),
    (lambda lib: b"\x7fELF", "not a shared library: a file cut short inside its headers"),
    (other_version, "libcamdata.so.7, version 7 of the library; this package is of version 0 "
                    "and needs libcamdata.so.0"),
])
def test_a_library_of_the_wrong_kind_width_or_version_is_refused(library_file, tmp_path,
                                                                contents, words):
    if struct.calcsize("P") != 8 or platform.machine() != "x86_64":
        pytest.skip("the cases are written for a 64-bit x86-64 Python")
    wrong = tmp_path / "libcamdata.so"
    wrong.write_bytes(contents(library_file))
    done = run_python(PACKAGE.parent, {"CAMDATA_LIBRARY": str(wrong)},
                      "import camdata; camdata.model_ids()")
    assert done.returncode != 0
    last = done.stderr.strip().splitlines()[-1]
    assert last.startswith(f"camdata._library.LibraryError: CAMDATA_LIBRARY={wrong}: {words}"), \
        last


def test_a_library_that_is_not_camdatas_names_what_it_lacks(tmp_path):
    other = ctypes.util.find_library("m") or ctypes.util.find_library("c")
    if other is None or sys.platform == "win32":
        pytest.skip("no C library to load by name")
    done = run_python(PACKAGE.parent, {"LD_LIBRARY_PATH": ""},
                      "import camdata._library as l; l.SYSTEM_NAME = %r; l.library()" % other)
    assert "is not the camdata library: it has no QsEnumCamModelID" in done.stderr


@pytest.mark.parametrize("data, words", [
    (dll_of_version(7, 1), "a DLL of version 7.1 of the library; this package is of version 0 "
                           "and needs a camdata.dll of version 0"),
    (pe_header(0x014C), "a 32-bit x86 library; this Python is 64-bit x86-64"),
    (dll_of_version(0, 1), None),
])
def test_a_windows_python_refuses_a_dll_of_another_width_or_version(monkeypatch, tmp_path,
                                                                   data, words):
    from camdata import _library_file
    monkeypatch.setattr(_library_file, "interpreter",
                        lambda: _library_file.LibraryFile("DLL", 64, "x86-64", None))
    path = tmp_path / "camdata.dll"
    path.write_bytes(data)
    problem = _library_file.refusal(str(path), 0)
    assert problem is None if words is None else problem.startswith(words), problem
