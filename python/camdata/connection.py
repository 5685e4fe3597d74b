"""Records made through a device connection: a Python class that the
library calls as it calls a host's C++ DeviceConnection object.

Derive from DeviceConnection and implement its four operations; then
Record.by_connection(connection, handle) asks the camera (the
QsCamDataResetByConnection build) and the record's items 18 and 19 ask it
again. Each operation gets the library's areas as writable memoryviews of
exactly the size the library made, so it cannot write outside them; it
returns 0 for success or a nonzero result of its own.

The library calls the operations through a table of 48 entries, the object
being the first argument of the platform's one calling convention: ctypes
builds that table on Linux and 64-bit Windows. On 32-bit Windows the
operations are thiscall (the object in a register), which ctypes cannot
make, and making a DeviceConnection there raises ConnectionUnsupported.

An operation that raises makes the library's call see a nonzero result
(EXCEPTION_RESULT); the call that it served then raises that exception
once the library has returned, and frees any record it made."""

from __future__ import annotations

import ctypes
import struct
import sys

from .errors import Error

# The positions (from 1) of the four operations in the table.
GET_IDENTITY, GET_DEVICE_DATA, TRANSACT, GET_TABLE_SIZE = 1, 20, 24, 48
TABLE_ENTRIES = 48

IDENTITY_BYTES = 68
VERSION_BYTES = 4
DATA_CODE_VERSION = 7
DATA_CODE_DEVICE_INFO = 9
DEVICE_INFO_FIXED_BYTES = 656
DEFAULT_ROOM = 44
MAX_ROOM = 0xFFFF

# What the library sees when an operation raises: nonzero, and no result a
# camera sends (PTP's codes are 16-bit).
EXCEPTION_RESULT = 0xE0000001


class ConnectionUnsupported(Error, NotImplementedError):
    """This platform's DeviceConnection operations cannot be made with
    ctypes (32-bit Windows, where they are thiscall)."""


def supported() -> bool:
    """Whether a DeviceConnection can be made here: everywhere but 32-bit
    Windows."""
    return not (sys.platform == "win32" and struct.calcsize("P") == 4)


_GetIdentity = ctypes.CFUNCTYPE(ctypes.c_uint32, ctypes.c_void_p, ctypes.c_uint32,
                                ctypes.c_void_p)
_GetDeviceData = ctypes.CFUNCTYPE(ctypes.c_uint32, ctypes.c_void_p, ctypes.c_uint32,
                                  ctypes.c_uint32, ctypes.c_void_p)
_Transact = ctypes.CFUNCTYPE(ctypes.c_uint32, ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32,
                             ctypes.c_uint32, ctypes.c_void_p, ctypes.c_uint32, ctypes.c_void_p)
_GetTableSize = ctypes.CFUNCTYPE(ctypes.c_uint32, ctypes.c_void_p, ctypes.c_uint32,
                                 ctypes.c_void_p)
_Placeholder = ctypes.CFUNCTYPE(None, ctypes.c_void_p)


class _Object(ctypes.Structure):
    """The C++ object as the library sees it: a pointer to its table."""

    _fields_ = [("table", ctypes.c_void_p)]


def _area(address: int | None, size: int) -> memoryview:
    if not address or size == 0:
        return memoryview(bytearray(0))
    return memoryview((ctypes.c_ubyte * size).from_address(address)).cast("B")


class DeviceConnection:
    """The base of a camera connection made in Python.

    Implement get_identity, get_device_data, transact and get_table_size;
    each returns 0 for success or a nonzero result. The memoryviews they
    get are the library's areas, valid during the call only: write into
    them, keep none. The library calls them
    synchronously, on the thread that called it. Keep the object alive
    while a record made from it is read (the record holds a reference)."""

    def __init__(self) -> None:
        if not supported():
            raise ConnectionUnsupported(
                "a DeviceConnection cannot be made from Python on 32-bit Windows: its "
                "operations are thiscall, which ctypes cannot call; use a 64-bit Python and "
                "the 64-bit camdata.dll, or a C++ host")
        self._room = DEFAULT_ROOM
        self._failure: BaseException | None = None
        self._callbacks = {
            GET_IDENTITY: _GetIdentity(self._get_identity),
            GET_DEVICE_DATA: _GetDeviceData(self._get_device_data),
            TRANSACT: _Transact(self._transact),
            GET_TABLE_SIZE: _GetTableSize(self._get_table_size),
        }
        self._placeholder = _Placeholder(lambda this: None)
        self._table = (ctypes.c_void_p * TABLE_ENTRIES)()
        for position in range(1, TABLE_ENTRIES + 1):
            callback = self._callbacks.get(position, self._placeholder)
            self._table[position - 1] = ctypes.cast(callback, ctypes.c_void_p)
        self._object = _Object(ctypes.addressof(self._table))

    # ---- What a camera implements ----------------------------------------

    def get_identity(self, handle: int, identity: memoryview) -> int:
        """Fill the 68-byte identity record: the model name, NUL-terminated,
        from byte 4 (at most 63 characters). The library cleared it."""
        raise NotImplementedError

    def get_device_data(self, handle: int, code: int, area: memoryview) -> int:
        """Code 7: store the version word (32-bit, little-endian) in the
        4-byte `area`; code 9: fill the device information block, 656 + 4n
        bytes for the room n that get_table_size reported (44 when it was
        not asked), zero-filled by the library."""
        raise NotImplementedError

    def transact(self, handle: int, command: int, parameter: bytes, reply: memoryview) -> int:
        """Answer a command of items 18 and 19 into `reply` (cleared by the
        library): 27 and 28 with the 4-byte table selector 39, 29 with the
        3-byte parameter size code, kind code, quality code."""
        raise NotImplementedError

    def get_table_size(self, handle: int, count: memoryview) -> int:
        """Store in the 4-byte `count` the number of capability-table
        entries the device information block needs room for: a typed
        uint32_t, in the host's own byte order (struct.pack_into("=I", ...)),
        unlike the areas of get_device_data, which are little-endian."""
        raise NotImplementedError

    # ---- What the library calls ------------------------------------------

    @property
    def as_parameter(self) -> ctypes.c_void_p:
        """The object's address, as QsCamDataResetByConnection takes it."""
        return ctypes.c_void_p(ctypes.addressof(self._object))

    def raise_failure(self) -> None:
        """Raises what an operation raised during the last call, once."""
        failure, self._failure = self._failure, None
        if failure is not None:
            raise failure

    def _guarded(self, operation, *arguments) -> int:
        try:
            result = operation(*arguments)
            if not isinstance(result, int) or not 0 <= result <= 0xFFFFFFFF:
                raise TypeError(f"{type(self).__name__}.{operation.__name__} returned "
                                f"{result!r}, not a 32-bit result")
            return result
        except BaseException as error:  # every one ends the library's call
            if self._failure is None:
                self._failure = error
            return EXCEPTION_RESULT

    def _get_identity(self, this, handle, identity) -> int:
        return self._guarded(self.get_identity, handle, _area(identity, IDENTITY_BYTES))

    def _get_device_data(self, this, handle, code, area) -> int:
        if code == DATA_CODE_VERSION:
            self._room = DEFAULT_ROOM  # a new build starts here
            size = VERSION_BYTES
        elif code == DATA_CODE_DEVICE_INFO:
            size = DEVICE_INFO_FIXED_BYTES + 4 * self._room
        else:
            size = 0
        return self._guarded(self.get_device_data, handle, code, _area(area, size))

    def _transact(self, this, handle, command, param_size, param, reply_size, reply) -> int:
        parameter = ctypes.string_at(param, param_size) if param and param_size else b""
        return self._guarded(self.transact, handle, command, parameter,
                             _area(reply, reply_size))

    def _get_table_size(self, this, handle, count) -> int:
        area = _area(count, 4)
        result = self._guarded(self.get_table_size, handle, area)
        # The library reads what the slot holds, whatever the result.
        self._room = min(int.from_bytes(area, sys.byteorder), MAX_ROOM)
        return result
