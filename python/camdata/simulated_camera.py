"""The simulated camera in Python: a DeviceConnection that answers from a
camera description, the text format of the C++ simulated camera (the
samples installed in share/camdata/samples/*.camera). It answers the four
operations byte for byte as that camera does, so a record built through it
equals the C++ camera's record for the same description, and it records
every call in the same words (`calls`).

    camera = SimulatedCamera.load("model_k40.camera")
    with camdata.Record.by_connection(camera) as record:
        print(record.items())
    print(camera.calls)   # ['GetIdentity(handle 1) -> 0', ...]

`fail OPERATION CALL throw` raises SimulatedFailure from the operation,
which Record.by_connection (or the item read) raises in turn. A recording
(`answer` lines, as RecordingConnection writes them) is replayed as the C++
camera replays it."""

from __future__ import annotations

import os
import struct
import sys
from dataclasses import dataclass, field

from .connection import (DATA_CODE_DEVICE_INFO, DATA_CODE_VERSION, IDENTITY_BYTES,
                         DeviceConnection)
from .errors import Error

MAX_DESCRIPTION_BYTES = 1024 * 1024
NOT_SUPPORTED = 0x2005
OPERATIONS = ("GetIdentity", "GetDeviceData", "Transact", "GetTableSize")

# The device information block.
BLOCK_MODEL_ID = 2
BLOCK_MODEL_NAME = 6
BLOCK_IMAGE_SIZE_COUNT = 38
BLOCK_IMAGE_SIZES = 42
BLOCK_IMAGE_SIZE_BYTES = 32
BLOCK_THUMBNAIL = 554
BLOCK_CAPABILITY_TABLE = 652
# Commands 27 to 29 of the quality table.
COMMAND_TABLE_LENGTH, COMMAND_TABLE, COMMAND_BYTE_COUNT = 27, 28, 29
TABLE_SELECTOR = 39
TABLE_HEAD_BYTES, TABLE_ENTRY_BYTES = 8, 6
RECORDED_PARAMETER_BYTES = 64


class DescriptionError(Error, ValueError):
    """A camera description that cannot be read or parsed; the message is
    one line: "FILE: line 7: REASON"."""


class SimulatedFailure(Error):
    """What an operation raises for a `fail ... throw` line."""


@dataclass
class Failure:
    """A `fail` line: the CALL-th call of `operation` (every call for 0)
    returns `result`, or raises SimulatedFailure."""

    operation: str
    call: int          # from 1; 0 for every call
    result: int        # nonzero; 0 with `throws`
    throws: bool = False


@dataclass
class RecordedAnswer:
    """An `answer` line: the call it answers (operation, data code or
    command, parameter bytes), the result, or that it threw, and the bytes
    written from the area's first byte."""

    operation: str
    code: int
    parameter: bytes
    result: int
    throws: bool
    data: bytes
    line: int


@dataclass
class CameraDescription:
    """One camera, as its description file says (the keys of the format,
    with its defaults)."""

    identity: bytes = b""
    version: int = 0
    table_size: int = 44
    model_id: int = 0
    model_name: bytes | None = None
    image_sizes: list[tuple[bytes, int, int]] = field(default_factory=list)
    image_size_count: int | None = None
    thumbnail: tuple[int, int, int, int] = (0, 0, 0, 0)
    capabilities: dict[int, int] = field(default_factory=dict)
    capability_count: int | None = None
    qualities: list[tuple[int, int, int, int]] = field(default_factory=list)
    quality_table_length: int | None = None
    failures: list[Failure] = field(default_factory=list)
    answers: list[RecordedAnswer] = field(default_factory=list)
    recording_ended: bool = False

    @classmethod
    def load(cls, path: str | os.PathLike) -> CameraDescription:
        """Reads and parses a description file (at most 1 MiB)."""
        try:
            with open(path, "rb") as file:
                data = file.read(MAX_DESCRIPTION_BYTES + 1)
        except OSError as error:
            raise DescriptionError(f"{os.fspath(path)}: cannot be read: {error.strerror}") from None
        if len(data) > MAX_DESCRIPTION_BYTES:
            raise DescriptionError(f"{os.fspath(path)}: larger than {MAX_DESCRIPTION_BYTES} bytes")
        try:
            return cls.parse(data)
        except DescriptionError as error:
            raise DescriptionError(f"{os.fspath(path)}: {error}") from None

    @classmethod
    def parse(cls, text: bytes | str) -> CameraDescription:
        """Parses the text of a description; a bad line refuses it all."""
        if isinstance(text, str):
            text = text.encode("utf-8")
        description = cls()
        seen: set[str] = set()
        number = 0
        for number, line in enumerate(text.split(b"\n"), 1):
            try:
                if b"\0" in line:
                    raise _LineError("a NUL byte in the line (write \\x00 inside a text)")
                tokens = _tokens(line)
                if tokens:
                    _entry(description, tokens, seen, number)
            except _LineError as error:
                raise DescriptionError(f"line {number}: {error}") from None
        # A recording ends with its own line, so that one cut short is noticed.
        if description.answers and not description.recording_ended:
            raise DescriptionError(f"line {number}: the recording ends without its "
                                   "end-of-recording line (cut short?)")
        return description


class _LineError(Exception):
    pass


def _shown(text: bytes) -> str:
    out = '"'
    for byte in text:
        char = chr(byte)
        if char in '"\\':
            out += "\\" + char
        elif 0x20 <= byte < 0x7F:
            out += char
        else:
            out += f"\\x{byte:02X}"
    return out + '"'


_HEX = b"0123456789abcdefABCDEF"


def _tokens(line: bytes) -> list[tuple[bool, bytes]]:
    """The words and quoted texts of a line, as (quoted, bytes)."""
    tokens = []
    i, n = 0, len(line)
    blank = b" \t\r"
    while i < n:
        if line[i] in blank:
            i += 1
            continue
        if line[i:i + 1] == b"#":
            break
        if line[i:i + 1] == b'"':
            i += 1
            text = bytearray()
            closed = False
            while i < n:
                c = line[i:i + 1]
                i += 1
                if c == b'"':
                    closed = True
                    break
                if c != b"\\":
                    text += c
                    continue
                if i >= n:
                    break
                escaped = line[i:i + 1]
                i += 1
                if escaped in (b"\\", b'"'):
                    text += escaped
                elif (escaped == b"x" and i + 1 < n and line[i] in _HEX
                      and line[i + 1] in _HEX):
                    text.append(int(line[i:i + 2], 16))
                    i += 2
                else:
                    raise _LineError('bad escape in text (use \\\\, \\" or \\xHH)')
            if not closed:
                raise _LineError("text without its closing quote")
            if i < n and line[i] not in blank and line[i:i + 1] != b"#":
                raise _LineError("a blank must follow a closing quote")
            tokens.append((True, bytes(text)))
        else:
            start = i
            while i < n and line[i] not in blank and line[i:i + 1] not in (b'"', b"#"):
                i += 1
            if i < n and line[i:i + 1] == b'"':
                raise _LineError("a quote inside a word")
            tokens.append((False, line[start:i]))
    return tokens


def _number(token: tuple[bool, bytes], what: str, maximum: int = 0xFFFFFFFF) -> int:
    quoted, text = token
    digits, base = text, 10
    if len(text) > 2 and text[:2] in (b"0x", b"0X"):
        digits, base = text[2:], 16
    valid = not quoted and bool(text) and all(
        chr(c) in "0123456789abcdefABCDEF"[:10 if base == 10 else 22] for c in digits)
    if not valid:
        raise _LineError(f"{what}: {_shown(text)} is not a number")
    value = int(digits, base)
    if value > maximum:
        raise _LineError(f"{what}: {text.decode()} is above {maximum}")
    return value


def _text(token: tuple[bool, bytes], what: str, width: int) -> bytes:
    quoted, text = token
    if not quoted:
        raise _LineError(f"{what}: expected a text in double quotes, got {_shown(text)}")
    if len(text) > width:
        raise _LineError(f"{what}: text of {len(text)} bytes is longer than its "
                         f"{width}-byte field")
    return text


# key: (number of values, usage, repeatable)
_KEYS = {
    "identity": (1, "identity TEXT", False),
    "version": (1, "version NUMBER", False),
    "table-size": (1, "table-size NUMBER", False),
    "model-id": (1, "model-id NUMBER", False),
    "model-name": (1, "model-name TEXT", False),
    "image-size": (3, "image-size TEXT WIDTH HEIGHT", True),
    "image-size-count": (1, "image-size-count NUMBER", False),
    "thumbnail": (4, "thumbnail BOTTOM LEFT RIGHT TOP", False),
    "capability": (2, "capability INDEX ENTRY", True),
    "capability-count": (1, "capability-count NUMBER", False),
    "quality": (4, "quality QUALITY KIND SIZE BYTES", True),
    "quality-table-length": (1, "quality-table-length NUMBER", False),
    "fail": (3, "fail OPERATION CALL RESULT", True),
    "answer": (None, "answer OPERATION [CODE | COMMAND PARAMETER] RESULT [BYTES...]", True),
    "end-of-recording": (0, "end-of-recording", False),
}

_ANSWER_USAGE = ("expected answer GetIdentity RESULT [BYTES], answer GetDeviceData CODE RESULT "
                 "[BYTES], answer Transact COMMAND PARAMETER RESULT [BYTES] or answer "
                 "GetTableSize RESULT [BYTES]")
# The largest area the library hands each operation over.
_MAX_BLOCK_BYTES = 656 + 4 * 0xFFFF


def _hex(token: tuple[bool, bytes], what: str) -> bytes:
    quoted, text = token
    if not quoted and text == b"-":
        return b""
    if quoted or not text or any(c not in _HEX for c in text):
        raise _LineError(f"{what}: {_shown(text)} is not hex (two digits 0-9, a-f per byte)")
    if len(text) % 2:
        raise _LineError(f"{what}: {_shown(text)} has an odd number of hex digits")
    return bytes.fromhex(text.decode("ascii"))


def _answer(d: CameraDescription, tokens, number: int) -> None:
    """answer OPERATION [CODE | COMMAND PARAMETER] RESULT [BYTES...]"""
    if d.recording_ended:
        raise _LineError("answer after end-of-recording")
    if len(tokens) < 3:
        raise _LineError(_ANSWER_USAGE)
    quoted, word = tokens[1]
    operation = word.decode("latin-1")
    if quoted or operation not in OPERATIONS:
        raise _LineError(f"answer: unknown operation {_shown(word)} "
                         "(GetIdentity, GetDeviceData, Transact or GetTableSize)")
    rest = tokens[2:]
    code, parameter, area = 0, b"", 4
    if operation == "GetIdentity":
        area = IDENTITY_BYTES
    elif operation == "GetDeviceData":
        code = _number(rest.pop(0), "answer data code")
        area = 4 if code == DATA_CODE_VERSION else (
            _MAX_BLOCK_BYTES if code == DATA_CODE_DEVICE_INFO else 0)
    elif operation == "Transact":
        if len(tokens) < 5:
            raise _LineError(_ANSWER_USAGE)
        code = _number(rest.pop(0), "answer command")
        parameter = _hex(rest.pop(0), "answer parameter")
        area = 0xFFFFFFFF
    if not rest:
        raise _LineError(_ANSWER_USAGE)
    quoted, word = rest.pop(0)
    throws = not quoted and word == b"throw"
    result = 0 if throws else _number((quoted, word), "answer result")
    data = b"".join(_hex(token, "answer bytes") for token in rest)
    if throws and data:
        raise _LineError("answer: a call that throws answers no bytes")
    if len(data) > area:
        raise _LineError(f"answer {operation}: {len(data)} bytes are more than the {area}-byte "
                         "area the library hands over")
    d.answers.append(RecordedAnswer(operation, code, parameter, result, throws, data, number))


def _entry(d: CameraDescription, tokens, seen: set[str], number: int) -> None:
    quoted, word = tokens[0]
    key = word.decode("latin-1")
    if quoted or key not in _KEYS:
        raise _LineError(f"unknown key {_shown(word)}")
    count, usage, repeatable = _KEYS[key]
    if key == "answer":
        _answer(d, tokens, number)
        return
    if len(tokens) - 1 != count:
        raise _LineError(f"expected {usage}")
    if not repeatable:
        if key in seen:
            raise _LineError(f"{key} given twice")
        seen.add(key)
    v = tokens[1:]
    if key == "end-of-recording":
        d.recording_ended = True
    elif key == "identity":
        d.identity = _text(v[0], key, 64)
    elif key == "version":
        d.version = _number(v[0], key)
    elif key == "table-size":
        d.table_size = _number(v[0], key)
    elif key == "model-id":
        d.model_id = _number(v[0], key)
    elif key == "model-name":
        d.model_name = _text(v[0], key, 32)
    elif key == "image-size":
        if len(d.image_sizes) == 16:
            raise _LineError("image-size: the block holds at most 16 entries")
        d.image_sizes.append((_text(v[0], key, 20), _number(v[1], "image-size width"),
                              _number(v[2], "image-size height")))
    elif key == "image-size-count":
        d.image_size_count = _number(v[0], key)
    elif key == "thumbnail":
        d.thumbnail = tuple(_number(token, key) for token in v)
    elif key == "capability":
        index = _number(v[0], "capability index", 0xFFFE)
        entry = _number(v[1], "capability entry")
        if index in d.capabilities:
            raise _LineError(f"capability {index} given twice")
        d.capabilities[index] = entry
    elif key == "capability-count":
        d.capability_count = _number(v[0], key, 0xFFFF)
    elif key == "quality":
        d.qualities.append((_number(v[0], "quality code", 0xFF),
                            _number(v[1], "quality kind", 0xFF),
                            _number(v[2], "quality size code", 0xFF),
                            _number(v[3], "quality bytes")))
    elif key == "quality-table-length":
        d.quality_table_length = _number(v[0], key, 0xFFFF)
    else:
        operation = v[0][1].decode("latin-1")
        if v[0][0] or operation not in OPERATIONS:
            raise _LineError(f"fail: unknown operation {_shown(v[0][1])} "
                             "(GetIdentity, GetDeviceData, Transact or GetTableSize)")
        call = 0
        if v[1][0] or v[1][1] != b"*":
            call = _number(v[1], "fail call")
            if call == 0:
                raise _LineError("fail: calls count from 1 (or * for every call)")
        if not v[2][0] and v[2][1] == b"throw":
            d.failures.append(Failure(operation, call, 0, True))
            return
        result = _number(v[2], "fail result")
        if result == 0:
            raise _LineError("fail: the result must be nonzero (or throw)")
        d.failures.append(Failure(operation, call, result))


def _put(area: memoryview, at: int, data: bytes) -> None:
    """`data` at byte `at` of `area`, cut where the area ends."""
    end = min(len(area), at + len(data))
    if at < end:
        area[at:end] = data[:end - at]


def _put_text(area: memoryview, at: int, width: int, text: bytes) -> None:
    """`text` in a field of `width` bytes, with its NUL when shorter."""
    _put(area, at, text[:width] + (b"\0" if len(text) < width else b""))


class SimulatedCamera(DeviceConnection):
    """A DeviceConnection that answers from a CameraDescription and records
    every call it receives in `calls`, in the C++ camera's words."""

    def __init__(self, description: CameraDescription) -> None:
        super().__init__()
        self.description = description
        self.calls: list[str] = []
        self._counts = dict.fromkeys(OPERATIONS, 0)
        # The room the camera writes capability entries within: what it
        # reported since the last version query, else 44.
        self._camera_room = 44
        self._replayed = [False] * len(description.answers)
        self._note = ""

    @classmethod
    def load(cls, path: str | os.PathLike) -> SimulatedCamera:
        """The camera that the description file `path` describes."""
        return cls(CameraDescription.load(path))

    def clear_calls(self) -> None:
        """Forgets the calls received; `fail` lines count from 1 again and a
        recording plays from its start."""
        self.calls.clear()
        self._counts = dict.fromkeys(OPERATIONS, 0)
        self._replayed = [False] * len(self.description.answers)

    def _begin(self, operation: str, shown: str, code: int = 0,
               parameter: bytes = b"") -> int | RecordedAnswer | None:
        """Records the call; a `fail` line's result, the recorded answer
        that answers it, or None to answer from the description."""
        self._counts[operation] += 1
        number = self._counts[operation]
        for failure in self.description.failures:
            if failure.operation == operation and failure.call in (0, number):
                if failure.throws:
                    self.calls.append(f"{operation}({shown}) -> throws")
                    raise SimulatedFailure(f"{operation} call {number} fails as described")
                self.calls.append(f"{operation}({shown}) -> 0x{failure.result:X}")
                return failure.result
        # The first answer not yet given of the same operation and argument.
        answers = self.description.answers
        for i, answer in enumerate(answers):
            if (self._replayed[i] or answer.operation != operation or
                    (operation in ("GetDeviceData", "Transact") and answer.code != code) or
                    (operation == "Transact" and answer.parameter != parameter)):
                continue
            self._replayed[i] = True
            if answer.throws:
                self.calls.append(f"{operation}({shown}) -> throws")
                raise SimulatedFailure(f"{operation} throws as recorded on line {answer.line}")
            self.calls.append(f"{operation}({shown}) -> ")
            return answer
        self._note = " [not recorded, answered from the description]" if answers else ""
        self.calls.append(f"{operation}({shown}) -> ")
        return None

    def _finish(self, result: int) -> int:
        self.calls[-1] += ("0" if result == 0 else f"0x{result:X}") + self._note
        self._note = ""
        return result

    def _replay(self, answer: RecordedAnswer, area: memoryview) -> int:
        """The recorded bytes from the area's first byte, never past its end."""
        _put(area, 0, answer.data)
        if len(answer.data) > len(area):
            self._note = (f" [line {answer.line}: {len(answer.data)} bytes recorded, the area "
                          f"holds {len(area)}: the rest not written]")
        return self._finish(answer.result)

    def get_identity(self, handle: int, identity: memoryview) -> int:
        failed = self._begin("GetIdentity", f"handle {handle}")
        if isinstance(failed, RecordedAnswer):
            return self._replay(failed, identity)
        if failed is not None:
            return failed
        _put_text(identity, 4, IDENTITY_BYTES - 4, self.description.identity)
        return self._finish(0)

    def get_device_data(self, handle: int, code: int, area: memoryview) -> int:
        if code == DATA_CODE_VERSION:
            self._camera_room = 44
        failed = self._begin("GetDeviceData", f"handle {handle}, code {code}", code)
        if isinstance(failed, RecordedAnswer):
            return self._replay(failed, area)
        if failed is not None:
            return failed
        d = self.description
        if code == DATA_CODE_VERSION:
            _put(area, 0, struct.pack("<I", d.version))
            return self._finish(0)
        if code != DATA_CODE_DEVICE_INFO:
            return self._finish(NOT_SUPPORTED)
        entries = max((index + 1 for index in d.capabilities), default=0)
        written = min(entries, self._camera_room, 0xFFFF)
        block = area[:BLOCK_CAPABILITY_TABLE + 2 + 4 * written]
        _put(block, BLOCK_MODEL_ID, struct.pack("<I", d.model_id))
        _put_text(block, BLOCK_MODEL_NAME, 32,
                  d.identity if d.model_name is None else d.model_name)
        count = len(d.image_sizes) if d.image_size_count is None else d.image_size_count
        _put(block, BLOCK_IMAGE_SIZE_COUNT, struct.pack("<I", count))
        for i, (text, width, height) in enumerate(d.image_sizes[:16]):
            at = BLOCK_IMAGE_SIZES + BLOCK_IMAGE_SIZE_BYTES * i
            _put_text(block, at, 20, text)
            _put(block, at + 20, struct.pack("<II", height, width))
        _put(block, BLOCK_THUMBNAIL, struct.pack("<4I", *d.thumbnail))
        capability_count = entries if d.capability_count is None else d.capability_count
        _put(block, BLOCK_CAPABILITY_TABLE, struct.pack("<H", capability_count & 0xFFFF))
        for index, entry in d.capabilities.items():
            if index < written:
                _put(block, BLOCK_CAPABILITY_TABLE + 2 + 4 * index, struct.pack("<I", entry))
        return self._finish(0)

    def get_table_size(self, handle: int, count: memoryview) -> int:
        failed = self._begin("GetTableSize", f"handle {handle}")
        if isinstance(failed, RecordedAnswer):
            # A recording keeps the count little-endian; the count is the
            # host's own integer. Bytes the recording lacks keep the count's.
            kept = bytearray(int.from_bytes(count, sys.byteorder).to_bytes(4, "little"))
            result = self._replay(failed, memoryview(kept))
            self._camera_room = int.from_bytes(kept, "little")
            _put(count, 0, struct.pack("=I", self._camera_room))
            return result
        if failed is not None:
            return failed
        # A typed out-parameter: the host's own byte order, not camera bytes.
        _put(count, 0, struct.pack("=I", self.description.table_size))
        self._camera_room = self.description.table_size
        return self._finish(0)

    def transact(self, handle: int, command: int, parameter: bytes, reply: memoryview) -> int:
        kept = "".join(f" {byte:02X}" for byte in parameter[:RECORDED_PARAMETER_BYTES])
        failed = self._begin("Transact", f"handle {handle}, command {command}, parameter"
                                         f"{kept}, reply {len(reply)}", command, bytes(parameter))
        if isinstance(failed, RecordedAnswer):
            return self._replay(failed, reply)
        if failed is not None:
            return failed
        d = self.description
        if command in (COMMAND_TABLE_LENGTH, COMMAND_TABLE):
            if len(parameter) != 4 or struct.unpack("<I", parameter)[0] != TABLE_SELECTOR:
                return self._finish(NOT_SUPPORTED)
            table_bytes = TABLE_HEAD_BYTES + TABLE_ENTRY_BYTES * len(d.qualities)
            if command == COMMAND_TABLE_LENGTH:
                length = table_bytes if d.quality_table_length is None else d.quality_table_length
                _put(reply, 0, struct.pack("<H", length & 0xFFFF))
                return self._finish(0)
            _put(reply, 0, struct.pack("<II", table_bytes, len(d.qualities)))
            for i, (quality, kind, size_code, _) in enumerate(d.qualities):
                _put(reply, TABLE_HEAD_BYTES + TABLE_ENTRY_BYTES * i,
                     bytes((kind, size_code, quality)))
            return self._finish(0)
        if command == COMMAND_BYTE_COUNT and len(parameter) == 3:
            for quality, kind, size_code, byte_count in d.qualities:
                if (size_code, kind, quality) == tuple(parameter):
                    _put(reply, 0, struct.pack("<I", byte_count))
                    return self._finish(0)
        return self._finish(NOT_SUPPORTED)
