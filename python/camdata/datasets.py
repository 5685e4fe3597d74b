"""DevicePropDesc datasets and property values, decoded.

The datasets are PTP's: property code, DataType, GetSet, factory default,
current value, FormFlag and the form. Values are unsigned integers, arrays
of 32-bit integers (a 32-bit count, then the elements) or the library's own
string form: a count byte (characters + 1) and a 260-byte field that holds
the characters, a NUL and zeros."""

from __future__ import annotations

import enum
from dataclasses import dataclass
from typing import NamedTuple, Tuple, Union

from . import _text
from ._bytes import ByteReader, LayoutError

STRING_FIELD_BYTES = 260


class _Code(enum.IntEnum):
    """A named code, shown in hex: <DataType.UINT8: 0x0002>."""

    def __repr__(self) -> str:
        digits = 2 if isinstance(self, FormFlag) else 4
        return f"<{type(self).__name__}.{self.name}: 0x{self.value:0{digits}X}>"


class DataType(_Code):
    """The PTP DataType codes of the library's values."""

    UINT8 = 0x0002
    UINT16 = 0x0004
    UINT32 = 0x0006
    AUINT32 = 0x4006
    STR = 0xFFFF


class FormFlag(_Code):
    """The FormFlag of a DevicePropDesc dataset: which form follows."""

    NONE = 0x00
    RANGE = 0x01
    ENUMERATION = 0x02


Value = Union[int, Tuple[int, ...], str]

_WIDTHS = {DataType.UINT8: 1, DataType.UINT16: 2, DataType.UINT32: 4}


def _data_type(code: int) -> DataType:
    try:
        return DataType(code)
    except ValueError:
        raise LayoutError(f"DataType 0x{code:04X} is not one the library writes") from None


def read_value(reader: ByteReader, data_type: DataType) -> Value:
    """One value of `data_type` from `reader`."""
    if data_type in _WIDTHS:
        return reader.unsigned(_WIDTHS[data_type])
    if data_type is DataType.AUINT32:
        count = reader.u32()
        if count * 4 > reader.remaining:
            raise LayoutError(f"an array of {count} elements in {reader.remaining} bytes")
        return tuple(reader.u32() for _ in range(count))
    reader.u8()  # the count byte; the NUL ends the text
    return _text.decode(reader.text_field(STRING_FIELD_BYTES))


def decode_value(data: bytes, data_type: DataType | int) -> Value:
    """A bare value (ZvGetDevicePropValue's bytes) of `data_type`; every
    byte must belong to it."""
    reader = ByteReader(data)
    value = read_value(reader, _data_type(int(data_type)))
    reader.end()
    return value


class Range(NamedTuple):
    """A range form: the values from `minimum` to `maximum` in `step`s."""

    minimum: Value
    maximum: Value
    step: Value


class Enumeration(NamedTuple):
    """An enumeration form: the values the property takes."""

    values: tuple[Value, ...]


@dataclass(frozen=True, repr=False)
class PropDesc:
    """A DevicePropDesc dataset. `get_set` is 0 for a property that can only
    be read, 1 for one that can be set as well; `form` is None, a Range or
    an Enumeration."""

    # Written out rather than dataclass(slots=True), which needs 3.10.
    __slots__ = ("code", "data_type", "get_set", "factory_default", "current", "form")

    code: int
    data_type: DataType
    get_set: int
    factory_default: Value
    current: Value
    form: Range | Enumeration | None

    @property
    def settable(self) -> bool:
        """Whether the property can be set as well as read."""
        return self.get_set == 1

    def __repr__(self) -> str:
        return (f"PropDesc(code=0x{self.code:04X}, data_type={self.data_type!r}, "
                f"get_set={self.get_set}, factory_default={self.factory_default!r}, "
                f"current={self.current!r}, form={self.form!r})")

    @classmethod
    def from_bytes(cls, data: bytes) -> PropDesc:
        """Decodes exactly one dataset; raises LayoutError (a ValueError)
        for bytes that are not one."""
        reader = ByteReader(data)
        code = reader.u16()
        data_type = _data_type(reader.u16())
        get_set = reader.u8()
        factory_default = read_value(reader, data_type)
        current = read_value(reader, data_type)
        flag = reader.u8()
        form: Range | Enumeration | None
        if flag == FormFlag.NONE:
            form = None
        elif flag == FormFlag.RANGE:
            form = Range(*(read_value(reader, data_type) for _ in range(3)))
        elif flag == FormFlag.ENUMERATION:
            count = reader.u16()
            form = Enumeration(tuple(read_value(reader, data_type) for _ in range(count)))
        else:
            raise LayoutError(f"FormFlag 0x{flag:02X} is none of none, range, enumeration")
        reader.end()
        return cls(code, data_type, get_set, factory_default, current, form)
