"""The exceptions of the package and the library's result codes.

    Error                      every exception the package raises itself
    ├── ResultError            the library refused a call
    │   ├── UnknownModel       ... because no catalogue row or property
    │   │                      table knows the model name or id (also a
    │   │                      LookupError)
    │   └── UnknownProperty    ... because the library serves no property
    │                          of that code (also a LookupError)
    ├── LayoutError            bytes without the layout they are read as
    │                          (also a ValueError; camdata._bytes)
    └── LibraryError           the shared library cannot be used (also an
        │                      OSError; camdata._library)
        └── LibraryNotFound    no place of the search order holds it

Wrong argument types raise TypeError, out-of-range numbers and names that
cannot be passed ValueError, as Python's own functions do."""

from __future__ import annotations

from typing import Iterable

RESULT_OK = 0x00
RESULT_INVALID_PARAMETER = 0x60
RESULT_NO_MORE_ITEMS = 0x63

# The library keeps this table in its header only (camdata/result_name.h);
# the tests hold the two equal.
RESULT_NAMES: dict[int, str] = {
    RESULT_OK: "RESULT_OK",
    RESULT_INVALID_PARAMETER: "RESULT_INVALID_PARAMETER",
    RESULT_NO_MORE_ITEMS: "RESULT_NO_MORE_ITEMS",
}


def result_name(code: int) -> str | None:
    """The name of one of the library's result codes; None for any other
    code (a camera connection's own result, passed through)."""
    return RESULT_NAMES.get(code)


class Argument:
    """An argument of a refused call as it is shown: codes in hex, texts
    quoted."""

    __slots__ = ("value", "digits", "text")

    def __init__(self, value: object, digits: int = 0, text: str | None = None) -> None:
        self.value = value
        self.digits = digits
        self.text = text

    def __repr__(self) -> str:
        if self.text is not None:
            return self.text
        if self.digits and isinstance(self.value, int):
            return f"0x{self.value:0{self.digits}X}"
        return repr(self.value)


def hex_code(value: int, digits: int = 4) -> Argument:
    """`value` shown as a code: 0xD00A."""
    return Argument(value, digits)


class Error(Exception):
    """The base of every exception that the package raises itself."""


class ResultError(Error):
    """A call into the library returned a result other than RESULT_OK.

    `function` is the exported function that returned it, `arguments` what
    it was given (codes shown in hex), `code` the result, `name` its name
    (None for a code that is not the library's own) and `reason` what the
    package found out about the refusal, or None."""

    def __init__(self, function: str, code: int, arguments: Iterable[object] = (),
                 reason: str | None = None) -> None:
        self.function = function
        self.code = code
        self.name = result_name(code)
        self.arguments = tuple(arguments)
        self.reason = reason
        super().__init__(self._message())

    @property
    def call(self) -> str:
        """The refused call as it was made: QsGetCamData(<record>, 0x0015)."""
        shown = ", ".join(repr(argument) for argument in self.arguments)
        return f"{self.function}({shown})" if self.arguments else self.function

    def _message(self) -> str:
        shown = self.name or "a result that is not the library's own"
        text = f"{self.call}: {shown} (0x{self.code:02X})"
        return f"{text}: {self.reason}" if self.reason else text

    def __repr__(self) -> str:
        arguments = "".join(f", {argument!r}" for argument in self.arguments)
        return (f"camdata.{type(self).__name__}({self.function!r}{arguments}, "
                f"code=0x{self.code:02X})")

    def __reduce__(self):
        return (_rebuild, (type(self), self.function, self.code, self.arguments, self.reason,
                           getattr(self, "asked", None), getattr(self, "answers", ())))


class _Unknown(ResultError, LookupError):
    """What was asked (`asked`) is unknown to the library; `answers` holds
    what does answer: the nearest names, or the codes served."""

    def __init__(self, function: str, code: int, arguments: Iterable[object], reason: str,
                 asked: object, answers: Iterable[object] = ()) -> None:
        self.asked = asked
        self.answers = tuple(answers)
        super().__init__(function, code, arguments, reason)


class UnknownModel(_Unknown):
    """No catalogue row answers to the model name or id asked (`asked`), or
    no property table holds the name. `answers` holds the names that answer
    and are nearest to it (those that differ in case or blanks, or in a
    letter or two), possibly none."""


class UnknownProperty(_Unknown):
    """The library serves no property of the code asked (`asked`), or none
    with a bare value; `answers` holds the codes it serves."""


def _rebuild(kind, function, code, arguments, reason, asked, answers):
    if issubclass(kind, _Unknown):
        return kind(function, code, arguments, reason, asked, answers)
    return kind(function, code, arguments, reason)
