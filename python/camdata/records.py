"""Camera data records: the catalogue's model ids, and records made by id
or name, read item by item and released once."""

from __future__ import annotations

import ctypes
import threading
from types import TracebackType
from typing import Callable

from . import _refusal, _text
from ._library import check, check_u32, library
from .errors import RESULT_NO_MORE_ITEMS, Argument, ResultError, hex_code
from .codes import Item
from .connection import DeviceConnection
from .items import ItemValue, decode_item


def model_id(index: int) -> int:
    """QsEnumCamModelID: the model id of catalogue row `index` (from 0).
    Past the last row it raises ResultError with RESULT_NO_MORE_ITEMS."""
    found = ctypes.c_uint32(0)
    index = check_u32("index", index)
    check("QsEnumCamModelID", library().QsEnumCamModelID(index, ctypes.byref(found)),
          explain=lambda result: _refusal.enumeration(index, result))
    return found.value


def model_ids() -> tuple[int, ...]:
    """Every model id of the catalogue, in catalogue order."""
    ids = []
    while True:
        try:
            ids.append(model_id(len(ids)))
        except ResultError as error:
            if error.code != RESULT_NO_MORE_ITEMS:
                raise
            return tuple(ids)


class Record:
    """A camera data record: copied from the catalogue, or built from what
    a camera reports.

    Make one with Record.by_id, Record.by_name or Record.by_connection,
    read its items, and release it with close() or by leaving a `with`
    block; it is released once, and a record that is never closed is
    released when it is collected. One record serves one call at a time (reading item 11
    rewrites it), so calls on it from several threads take turns."""

    __slots__ = ("_handle", "_lock", "_release", "_connection", "__weakref__")

    def __init__(self, function: str, make: Callable[[object], int],
                 explain: Callable[[int], ResultError] | None = None,
                 connection: DeviceConnection | None = None) -> None:
        """Made by by_id, by_name and by_connection: `make(out)` is the
        exported call that stores a new record in `out`; `explain(result)`
        the exception for a refusal."""
        handle = ctypes.c_void_p()
        self._handle: int | None = None
        self._connection: DeviceConnection | None = None
        result = make(ctypes.byref(handle))
        if connection is not None:
            try:
                connection.raise_failure()
            except BaseException:
                if result == 0:
                    library().QsCamDataRelease(handle)
                raise
        check(function, result, explain=explain)
        self._handle = handle.value
        self._connection = connection
        self._lock = threading.Lock()
        # Kept with the record, so that a record collected while the
        # interpreter shuts down is still released.
        self._release = library().QsCamDataRelease

    @classmethod
    def by_id(cls, model_id: int) -> Record:
        """QsCamDataResetByID: a copy of the catalogue row with this id."""
        model_id = check_u32("model id", model_id)
        return cls("QsCamDataResetByID",
                   lambda out: library().QsCamDataResetByID(model_id, out),
                   lambda result: _refusal.catalogue_id(model_id, result))

    @classmethod
    def by_name(cls, name: _text.Name) -> Record:
        """QsCamDataResetByModelName: a copy of the first catalogue row that
        answers to `name` (its model name, or a name of its alias list).
        A name that no row answers to raises UnknownModel, which names the
        row's names or the nearest ones."""
        raw = _text.encode(name)
        shown = _text.decode(raw)
        return cls("QsCamDataResetByModelName",
                   lambda out: library().QsCamDataResetByModelName(raw, out),
                   lambda result: _refusal.catalogue_name(shown, result))

    @classmethod
    def by_connection(cls, connection: DeviceConnection, handle: int = 1) -> Record:
        """QsCamDataResetByConnection: a record for the camera that
        `connection` (a DeviceConnection of Python's) reaches with `handle`.
        The record keeps the connection for items 18 and 19. A nonzero
        result of the camera raises ResultError with that code; what an
        operation raises is raised here, the record freed."""
        if not isinstance(connection, DeviceConnection):
            raise TypeError(f"a connection is a camdata.DeviceConnection, not "
                            f"{type(connection).__name__}")
        handle = check_u32("device handle", handle)
        pointer = connection.as_parameter
        return cls("QsCamDataResetByConnection",
                   lambda out: library().QsCamDataResetByConnection(pointer, handle, out),
                   lambda result: ResultError("QsCamDataResetByConnection", result,
                                              (connection, handle)),
                   connection)

    @property
    def closed(self) -> bool:
        """Whether the record is released."""
        return self._handle is None

    def close(self) -> None:
        """QsCamDataRelease, once; later calls do nothing."""
        with self._lock:
            handle, self._handle = self._handle, None
            if handle is not None:
                self._release(handle)

    def __enter__(self) -> Record:
        return self

    def __exit__(self, kind: type[BaseException] | None, error: BaseException | None,
                 trace: TracebackType | None) -> None:
        self.close()

    def __del__(self) -> None:
        if getattr(self, "_handle", None) is not None:
            self.close()

    def item_bytes(self, item: int) -> bytes:
        """QsGetCamData: the bytes of data item `item`, asked for their size
        first and then filled into a buffer of exactly that size. An item
        code the library does not serve raises ResultError."""
        item = check_u32("item", item)
        size = ctypes.c_uint32(0)
        with self._lock:
            if self._handle is None:
                raise ValueError("the record is released")
            get = library().QsGetCamData
            arguments = (Argument(None, text="<record>"), hex_code(item, 2))
            result = get(self._handle, item, ctypes.byref(size), None)
            self._raise_connection_failure()
            check("QsGetCamData", result, arguments)
            buffer = ctypes.create_string_buffer(size.value)
            filled = ctypes.c_uint32(0)
            result = get(self._handle, item, ctypes.byref(filled), buffer)
            self._raise_connection_failure()
            check("QsGetCamData", result, arguments)
        if filled.value != size.value:
            raise RuntimeError(f"item {item}: the size query said {size.value} bytes, "
                               f"the fill {filled.value}")
        return buffer.raw

    def _raise_connection_failure(self) -> None:
        if self._connection is not None:
            self._connection.raise_failure()

    def item(self, item: int) -> ItemValue:
        """Data item `item` (1 to 20) as a Python value: names as str, image
        sizes (8) and quality entries (19) as tuples of named tuples, the
        thumbnail area (11) and size (16) as named tuples, every other item
        as an int."""
        return decode_item(item, self.item_bytes(item))

    def items(self) -> dict[Item, ItemValue]:
        """Every item, 1 to 20, by item code."""
        return {item: self.item(item) for item in Item}

    def __repr__(self) -> str:
        if self._handle is None:
            return "<camdata.Record, released>"
        return (f"<camdata.Record {self.item(Item.MODEL_NAME)!r}, "
                f"model id 0x{self.item(Item.MODEL_ID):08X}>")
