"""Why the library refused a call, found out by asking it more: the words
of the exception a refused call raises. The library itself answers only
RESULT_INVALID_PARAMETER; the catalogue and the property tables are asked
which names and codes would have answered, and the nearest of them named.

Only a refusal is explained, so the extra calls cost nothing on the way
that succeeds."""

from __future__ import annotations

import ctypes
import difflib
import functools

from . import _text
from ._library import library
from .codes import PROPERTY_CODES
from .errors import (RESULT_NO_MORE_ITEMS, RESULT_OK, Argument, ResultError, UnknownModel,
                     UnknownProperty, hex_code)

# The codes of ZvGetDevicePropDesc that ZvGetDevicePropValue answers as well
# (the header's list; the tests hold it to the library's answers).
VALUE_CODES = (0x0001, 0x0002, 0x0003, 0x0004, 0x5A01, 0x5A02, 0xD02C, 0xD02D, 0xD032,
               0xD046, 0xD047, 0xD048, 0xD049)

# How many of the nearest names a message shows at most.
NEAREST = 3


def _quoted(name: str) -> str:
    return '"' + name + '"'


def _quoted_list(names) -> str:
    return ", ".join(_quoted(name) for name in names)


def _folded(name: str) -> str:
    return "".join(name.split()).casefold()


def nearest(asked: str, names) -> tuple[str, ...]:
    """The names nearest to `asked`: first those that differ from it only in
    case and blanks, then the close ones (a letter or two added, dropped or
    changed), at most NEAREST, each once."""
    names = list(dict.fromkeys(names))
    same = [name for name in names if _folded(name) == _folded(asked) and name != asked]
    close = difflib.get_close_matches(asked, names, n=NEAREST, cutoff=0.75)
    return tuple(dict.fromkeys(same + [name for name in close if name != asked]))[:NEAREST]


def _did_you_mean(names) -> str:
    return f"; did you mean {_quoted_list(names)}?" if names else ""


# ---- The catalogue ----------------------------------------------------------

def _item_text(handle: ctypes.c_void_p, item: int) -> str:
    get = library().QsGetCamData
    size = ctypes.c_uint32(0)
    if get(handle, item, ctypes.byref(size), None) != RESULT_OK:
        return ""
    buffer = ctypes.create_string_buffer(size.value)
    if get(handle, item, ctypes.byref(size), buffer) != RESULT_OK:
        return ""
    return _text.decode(buffer.raw.split(b"\0", 1)[0])


@functools.lru_cache(maxsize=1)
def catalogue_rows() -> tuple[tuple[int, str, tuple[str, ...]], ...]:
    """(index, model name, the names the row answers to) of every row; the
    catalogue is constant, so it is read once."""
    lib = library()
    rows = []
    index = 0
    while True:
        model_id = ctypes.c_uint32(0)
        if lib.QsEnumCamModelID(index, ctypes.byref(model_id)) != RESULT_OK:
            return tuple(rows)
        handle = ctypes.c_void_p()
        if lib.QsCamDataResetByID(model_id.value, ctypes.byref(handle)) == RESULT_OK:
            try:
                name = _item_text(handle, 2)
                aliases = _item_text(handle, 3)
            finally:
                lib.QsCamDataRelease(handle)
            rows.append((index, name, tuple(aliases.split(",")) if aliases else (name,)))
        index += 1


def catalogue_name(name: str, code: int) -> ResultError:
    """QsCamDataResetByModelName refused `name`."""
    rows = catalogue_rows()
    reason = f"unknown model name {_quoted(name)}: no catalogue row answers to it"
    answers: tuple[str, ...] = ()
    carrying = [row for row in rows
                if name and (row[1] == name or name in row[1].split(", "))]
    if carrying:
        index, model, answered = carrying[0]
        reason += (f"; row {index}, {_quoted(model)}, answers only to "
                   f"{_quoted_list(answered)}")
        answers = answered
    else:
        answers = nearest(name, [answer for row in rows for answer in row[2]])
        reason += _did_you_mean(answers) or "; model_names() and the items 2 and 3 of " \
                                            "Record.by_id(id) list the names that answer"
    if property_tables_hold(name):
        reason += "; the property tables hold the name (prop_desc answers for it)"
    return UnknownModel("QsCamDataResetByModelName", code, (name,), reason, name, answers)


def catalogue_id(model_id: int, code: int) -> ResultError:
    """QsCamDataResetByID refused `model_id`."""
    reason = f"unknown model id 0x{model_id:08X}: no catalogue row has it; model_ids() lists them"
    return UnknownModel("QsCamDataResetByID", code, (hex_code(model_id, 8),), reason, model_id)


# ---- The property tables ----------------------------------------------------

def _desc_answers(raw: bytes, code: int, context: int | None, fill: bool = True) -> bool:
    """Whether the description answers: the size query, and with `fill`
    the fill as well (some codes answer a size query alone)."""
    get = library().ZvGetDevicePropDesc
    size = ctypes.c_uint32(0)
    slot = None if context is None else ctypes.byref(ctypes.c_uint32(context))
    if get(raw, code, ctypes.byref(size), None, slot) != RESULT_OK:
        return False
    buffer = ctypes.create_string_buffer(size.value)
    return not fill or get(raw, code, ctypes.byref(size), buffer, slot) == RESULT_OK


def _value_answers(raw: bytes, code: int) -> bool:
    size = ctypes.c_uint32(0)
    return library().ZvGetDevicePropValue(raw, code, ctypes.byref(size), None, 0) == RESULT_OK


# The contexts that choose a row, or that a code answers with.
CONTEXTS = (0, 1, 4, 0x7FFE, 0x7FFF)


def property_tables_hold(name: str | bytes) -> bool:
    """Whether some property table holds `name`: with no context every
    served code answers a size query for a name its table holds."""
    raw = _text.encode(name)
    return any(_desc_answers(raw, code, None, fill=False) for code in PROPERTY_CODES)


@functools.lru_cache(maxsize=1)
def _table_names() -> tuple[str, ...]:
    """The names the property tables hold, as far as the library lists
    names: the single names, and the catalogue's names (a row's model name,
    its parts and the names it answers to) that a table holds as well."""
    from .properties import model_names  # the module that calls this one
    names = list(model_names())
    for _, model, answered in catalogue_rows():
        names += [model, *model.split(", "), *answered]
    names = list(dict.fromkeys(names))
    single = set(model_names())
    return tuple(name for name in names if name in single or property_tables_hold(name))


def prop(function: str, name: str | bytes, code: int, context: int | None,
         value: bool, result: int) -> ResultError:
    """ZvGetDevicePropDesc (or, with `value`, ZvGetDevicePropValue) refused
    `code` for model `name`."""
    shown = _text.decode(name) if isinstance(name, bytes) else name
    raw = _text.encode(name)
    arguments: tuple[object, ...] = (shown, hex_code(code))
    if not value and context is not None:
        arguments += (Argument(context),)
    low = code & 0xFFFF
    served = VALUE_CODES if value else PROPERTY_CODES
    if low not in PROPERTY_CODES:
        kind = "codes with a value" if value else "codes"
        reason = (f"unknown property code 0x{code:04X}: the library serves {len(served)} "
                  f"{kind}, not this one ({', '.join(f'0x{c:04X}' for c in served)})")
        return UnknownProperty(function, result, arguments, reason, code, served)
    if value and low not in VALUE_CODES:
        reason = (f"property 0x{code:04X} has no bare value, only a description: "
                  f"prop_desc({shown!r}, 0x{code:04X}) reads it")
        return UnknownProperty(function, result, arguments, reason, code, served)
    if not property_tables_hold(raw):
        answers = nearest(shown, _table_names())
        reason = (f"unknown model name {_quoted(shown)}: no property table holds it"
                  + (_did_you_mean(answers) or "; model_names() lists the single names"))
        return UnknownModel(function, result, arguments, reason, shown, answers)
    if not value:
        contexts = [c for c in CONTEXTS if c != context and _desc_answers(raw, code, c)]
        if contexts:
            given = "no context" if context is None else f"the context 0x{context:X}"
            reason = (f"property 0x{code:04X} for {_quoted(shown)} refuses {given}; it answers "
                      f"with the context {' or '.join(f'0x{c:X}' for c in contexts)}")
            return ResultError(function, result, arguments, reason)
    answers = nearest(shown, [n for n in _table_names()
                              if (_value_answers(_text.encode(n), code) if value
                                  else _desc_answers(_text.encode(n), code, context))])
    answering = [c for c in served
                 if (_value_answers(raw, c) if value else _desc_answers(raw, c, context))]
    reason = (f"property 0x{code:04X} holds no row for {_quoted(shown)}"
              + _did_you_mean(answers) + f"; {_quoted(shown)} answers "
              + (", ".join(f"0x{c:04X}" for c in answering) or "no code")
              + ("" if value or context is None else f" with the context 0x{context:X}"))
    return UnknownModel(function, result, arguments, reason, shown, answers)


def enumeration(index: int, result: int) -> ResultError:
    """QsEnumCamModelID refused `index`: past the last row, or another result."""
    reason = "past the last catalogue row" if result == RESULT_NO_MORE_ITEMS else None
    return ResultError("QsEnumCamModelID", result, (index,), reason)
