"""The one bounded reader of the package: every layout the library writes
is read through it, little-endian, and a read past the end raises."""

from __future__ import annotations

from .errors import Error


class LayoutError(Error, ValueError):
    """Bytes that do not have the layout they were read as."""


class ByteReader:
    """Reads little-endian fields from `data`, front to back."""

    __slots__ = ("_data", "_offset")

    def __init__(self, data: bytes) -> None:
        self._data = bytes(data)
        self._offset = 0

    @property
    def remaining(self) -> int:
        return len(self._data) - self._offset

    def take(self, count: int) -> bytes:
        if count < 0 or count > self.remaining:
            raise LayoutError(
                f"{count} bytes wanted at offset {self._offset}, {self.remaining} left")
        start = self._offset
        self._offset += count
        return self._data[start:self._offset]

    def unsigned(self, width: int) -> int:
        return int.from_bytes(self.take(width), "little")

    def u8(self) -> int:
        return self.unsigned(1)

    def u16(self) -> int:
        return self.unsigned(2)

    def u32(self) -> int:
        return self.unsigned(4)

    def text_field(self, width: int) -> bytes:
        """A NUL-terminated text in a field of `width` bytes: the bytes
        before the first NUL (the whole field when it holds none)."""
        return self.take(width).split(b"\0", 1)[0]

    def end(self) -> None:
        """Raises unless every byte was read."""
        if self.remaining:
            raise LayoutError(f"{self.remaining} bytes left over at offset {self._offset}")
