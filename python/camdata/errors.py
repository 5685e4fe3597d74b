"""Result codes and the exception that carries a refused call's code."""

from __future__ import annotations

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


class ResultError(Exception):
    """A call into the library returned a result other than RESULT_OK.

    `code` is the result, `name` its name (None for a code that is not the
    library's own) and `function` the exported function that returned it."""

    def __init__(self, function: str, code: int) -> None:
        self.function = function
        self.code = code
        self.name = result_name(code)
        shown = self.name or "a result that is not the library's own"
        super().__init__(f"{function}: {shown} (0x{code:02X})")
