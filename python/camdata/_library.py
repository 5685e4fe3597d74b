"""Finding and loading the shared library, and the prototypes of its nine
functions.

The library is looked for, in this order, and the first place that holds a
file is loaded:

1. beside the installed package: `cmake --install` writes the package's
   `_installed.py`, which names the library installed with it, relative to
   the package's own folder;
2. the file that the environment variable CAMDATA_LIBRARY names;
3. the system's loader, by the library's file name (libcamdata.so.0, or
   camdata.dll on Windows): LD_LIBRARY_PATH, the ldconfig cache; on
   Windows the interpreter's folder, the system folders and those given to
   os.add_dll_directory (not PATH, which Python 3.8 and later leave out).

The library is loaded on the first call that needs it, once per process."""

from __future__ import annotations

import ctypes
import os
import sys
import threading
from typing import NamedTuple

from . import _library_file
from .codes import VERSION_MAJOR
from .errors import Error, ResultError

ENVIRONMENT_VARIABLE = "CAMDATA_LIBRARY"
SYSTEM_NAME = "camdata.dll" if sys.platform == "win32" else "libcamdata.so.0"

u32 = ctypes.c_uint32
u32_p = ctypes.POINTER(ctypes.c_uint32)
handle_p = ctypes.POINTER(ctypes.c_void_p)

# name: (result type, argument types), as the header declares them.
PROTOTYPES = {
    "QsEnumCamModelID": (u32, [u32, u32_p]),
    "QsCamDataResetByID": (u32, [u32, handle_p]),
    "QsCamDataResetByModelName": (u32, [ctypes.c_char_p, handle_p]),
    "QsCamDataResetByConnection": (u32, [ctypes.c_void_p, u32, handle_p]),
    "QsGetCamData": (u32, [ctypes.c_void_p, u32, u32_p, ctypes.c_void_p]),
    "QsCamDataRelease": (u32, [ctypes.c_void_p]),
    "ZvEnumCamModelName": (u32, [u32_p, ctypes.c_void_p]),
    "ZvGetDevicePropDesc": (u32, [ctypes.c_char_p, u32, u32_p, ctypes.c_void_p, u32_p]),
    "ZvGetDevicePropValue": (u32, [ctypes.c_char_p, u32, u32_p, ctypes.c_void_p, u32]),
}


class LibraryLocation(NamedTuple):
    """Where the loaded library came from: `source` is "installed",
    "environment" or "system"; `path` is what the loader was given."""

    source: str
    path: str


class LibraryError(Error, OSError):
    """The shared library cannot be used: it cannot be loaded, or it is not
    a camdata library of this package's version and the interpreter's
    width."""


class LibraryNotFound(LibraryError):
    """No place of the search order held the library, or the file it held
    cannot be loaded."""


def _installed_path() -> str | None:
    try:
        from . import _installed  # written by `cmake --install`
    except ImportError:
        return None
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, _installed.LIBRARY))


def find_library() -> LibraryLocation:
    """The first place of the search order (see the module's text)."""
    installed = _installed_path()
    if installed is not None and os.path.isfile(installed):
        return LibraryLocation("installed", installed)
    named = os.environ.get(ENVIRONMENT_VARIABLE)
    if named:
        if not os.path.isfile(named):
            raise LibraryNotFound(f"{ENVIRONMENT_VARIABLE}={named}: no such file")
        return LibraryLocation("environment", os.path.abspath(named))
    return LibraryLocation("system", SYSTEM_NAME)


# The nine functions are __stdcall on 32-bit Windows.
_Loader = ctypes.WinDLL if sys.platform == "win32" else ctypes.CDLL

_lock = threading.Lock()
_loaded: tuple[LibraryLocation, ctypes.CDLL] | None = None


def _load() -> tuple[LibraryLocation, ctypes.CDLL]:
    global _loaded
    with _lock:
        if _loaded is None:
            location = find_library()
            if location.source != "system":
                problem = _library_file.refusal(location.path, VERSION_MAJOR)
                if problem is not None:
                    shown = (f"{ENVIRONMENT_VARIABLE}={location.path}"
                             if location.source == "environment" else location.path)
                    raise LibraryError(f"{shown}: {problem}")
            try:
                library = _Loader(location.path)
            except OSError as error:
                hint = (f"; name its file in {ENVIRONMENT_VARIABLE}"
                        if location.source == "system" else "")
                raise LibraryNotFound(
                    f"the camdata library ({location.source}: {location.path}) "
                    f"cannot be loaded: {error}{hint}") from error
            missing = [name for name in PROTOTYPES if not hasattr(library, name)]
            if missing:
                raise LibraryError(f"{location.path} is not the camdata library: it has no "
                                   f"{', '.join(missing)}")
            for name, (result, arguments) in PROTOTYPES.items():
                function = getattr(library, name)
                function.restype = result
                function.argtypes = arguments
            _loaded = (location, library)
        return _loaded


def library() -> ctypes.CDLL:
    """The loaded library, its nine functions typed."""
    return _load()[1]


def loaded_library() -> LibraryLocation:
    """Where the library in use was found (loading it if need be)."""
    return _load()[0]


def check(function: str, result: int, arguments=(), explain=None) -> None:
    """Raises for a refused call: `explain(result)` makes the exception
    that says why, when given; otherwise a ResultError with `arguments`."""
    if result != 0:
        if explain is not None:
            raise explain(result)
        raise ResultError(function, result, arguments)


def check_u32(what: str, value: int) -> int:
    """`value` as the unsigned 32-bit argument it is passed as."""
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError(f"{what} is an int, not {type(value).__name__}")
    if not 0 <= value <= 0xFFFFFFFF:
        raise ValueError(f"{what} {value} is not an unsigned 32-bit number")
    return value
