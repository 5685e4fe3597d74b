"""Texts cross the library as NUL-terminated 8-bit strings in the system
code page: the ANSI code page on Windows, the locale's encoding elsewhere
(where the library itself works on bytes). Bytes that the code page cannot
decode come back as surrogate escapes, so a name read from the library can
always be passed back to it unchanged."""

from __future__ import annotations

import locale
import sys
from typing import Union

ENCODING = "mbcs" if sys.platform == "win32" else locale.getpreferredencoding(False)

# Evaluated when the module loads, so in the spelling every supported Python
# reads (the `|` of types needs 3.10).
Name = Union[str, bytes]


def encode(name: Name) -> bytes:
    """The bytes the library is passed for `name`; a NUL inside it would
    end the text early, so it is refused."""
    if isinstance(name, (bytes, bytearray)):
        raw = bytes(name)
    elif isinstance(name, str):
        try:
            raw = name.encode(ENCODING, "surrogateescape")
        except UnicodeEncodeError as error:
            raise ValueError(
                f"the name {name!r} holds {error.object[error.start:error.end]!r}, which the "
                f"system code page ({ENCODING}) that the library reads names in cannot "
                f"hold") from None
    else:
        raise TypeError(f"a model name is a str or bytes, not {type(name).__name__}")
    if b"\0" in raw:
        raise ValueError(f"a name holds no NUL byte: {name!r}")
    return raw


def decode(raw: bytes) -> str:
    """The text of the library's bytes `raw` (see the module's text)."""
    return raw.decode(ENCODING, "surrogateescape")
