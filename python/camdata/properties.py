"""Emulated PTP device properties: the model names the property tables
know, property descriptions and bare values."""

from __future__ import annotations

import ctypes

from . import _refusal, _text
from ._bytes import ByteReader, LayoutError
from ._library import check, check_u32, library
from .datasets import STRING_FIELD_BYTES, DataType, PropDesc, Value, decode_value

MODEL_NAME_SLOT_BYTES = 260


def model_names() -> tuple[str, ...]:
    """ZvEnumCamModelName: the single model names of the property tables, in
    the library's order. The count is asked first, then a buffer with room
    for exactly that many names is filled."""
    enum_names = library().ZvEnumCamModelName
    count = ctypes.c_uint32(0)
    check("ZvEnumCamModelName", enum_names(ctypes.byref(count), None))
    room = count.value
    buffer = ctypes.create_string_buffer(4 + MODEL_NAME_SLOT_BYTES * room)
    check("ZvEnumCamModelName", enum_names(ctypes.byref(count), buffer))
    reader = ByteReader(buffer.raw)
    written = reader.u32()
    if written != count.value or written > room:
        raise LayoutError(f"{written} names written, {count.value} reported, room for {room}")
    return tuple(_text.decode(reader.text_field(MODEL_NAME_SLOT_BYTES))
                 for _ in range(written))


def _sized_call(function: str, call, explain) -> bytes:
    """`call(size, buffer)` once with a null buffer for the size, then with a
    buffer of exactly that size; `explain(result)` makes the exception of a
    refusal."""
    size = ctypes.c_uint32(0)
    check(function, call(ctypes.byref(size), None), explain=explain)
    buffer = ctypes.create_string_buffer(size.value)
    filled = ctypes.c_uint32(0)
    check(function, call(ctypes.byref(filled), buffer), explain=explain)
    if filled.value != size.value:
        raise RuntimeError(f"{function}: the size query said {size.value} bytes, "
                           f"the fill {filled.value}")
    return buffer.raw


def prop_desc_bytes(name: _text.Name, code: int, context: int | None = None) -> bytes:
    """ZvGetDevicePropDesc: the DevicePropDesc dataset of property `code` for
    model `name`. `context` None passes no context reference (the value
    0); an int passes a reference to it, the same to the size query and to
    the fill."""
    raw = _text.encode(name)
    code = check_u32("property code", code)
    slot = None
    if context is not None:
        slot = ctypes.byref(ctypes.c_uint32(check_u32("context", context)))
    get = library().ZvGetDevicePropDesc
    return _sized_call(
        "ZvGetDevicePropDesc", lambda size, buffer: get(raw, code, size, buffer, slot),
        lambda result: _refusal.prop("ZvGetDevicePropDesc", raw, code, context, False, result))


def prop_desc(name: _text.Name, code: int, context: int | None = None) -> PropDesc:
    """The description of property `code` for model `name`, decoded."""
    return PropDesc.from_bytes(prop_desc_bytes(name, code, context))


def prop_value_bytes(name: _text.Name, code: int) -> bytes:
    """ZvGetDevicePropValue: the bare current value of property `code` for
    model `name`, the same bytes as its description's current value."""
    raw = _text.encode(name)
    code = check_u32("property code", code)
    get = library().ZvGetDevicePropValue
    return _sized_call(
        "ZvGetDevicePropValue", lambda size, buffer: get(raw, code, size, buffer, 0),
        lambda result: _refusal.prop("ZvGetDevicePropValue", raw, code, None, True, result))


def value_data_type(size: int) -> DataType:
    """The DataType of a bare value of `size` bytes. A value carries no
    DataType of its own, but the library's encodings differ in size: 1, 2
    and 4 bytes are UINT8, UINT16 and UINT32, 261 the string form, and
    4 + 4k bytes (k of 1 or more) an AUINT32 array of k elements."""
    if size in (1, 2, 4):
        return {1: DataType.UINT8, 2: DataType.UINT16, 4: DataType.UINT32}[size]
    if size == 1 + STRING_FIELD_BYTES:
        return DataType.STR
    if size > 4 and size % 4 == 0:
        return DataType.AUINT32
    raise LayoutError(f"no value encoding is {size} bytes long")


def prop_value(name: _text.Name, code: int, data_type: DataType | int | None = None) -> Value:
    """The bare current value of property `code` for model `name`, decoded
    with `data_type`, or by default with the DataType its size tells
    (value_data_type): an int, a tuple of ints or a str."""
    data = prop_value_bytes(name, code)
    return decode_value(data, value_data_type(len(data)) if data_type is None else data_type)
