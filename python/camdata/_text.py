"""Texts cross the library as NUL-terminated 8-bit strings in the system
code page: the ANSI code page on Windows, the locale's encoding elsewhere
(where the library itself works on bytes). Bytes that the code page cannot
decode come back as surrogate escapes, so a name read from the library can
always be passed back to it unchanged."""

from __future__ import annotations

import locale
import sys

ENCODING = "mbcs" if sys.platform == "win32" else locale.getpreferredencoding(False)

Name = str | bytes


def encode(name: Name) -> bytes:
    """The bytes the library is passed for `name`; a NUL inside it would
    end the text early, so it is refused."""
    raw = name if isinstance(name, bytes) else name.encode(ENCODING, "surrogateescape")
    if b"\0" in raw:
        raise ValueError(f"a name holds no NUL byte: {name!r}")
    return raw


def decode(raw: bytes) -> str:
    return raw.decode(ENCODING, "surrogateescape")
