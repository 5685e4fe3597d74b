"""A recorder around a camera connection made in Python: every call is
forwarded to the wrapped connection unchanged, and each call is kept with
what the camera answered, to be written as a camera description that the
simulated camera (`camdata connect FILE`, camdata/sim.h) replays. The
format is the C++ RecordingConnection's (camdata/recording_connection.h).

    recorder = camdata.RecordingConnection(my_camera)
    with camdata.Record.by_connection(recorder) as record:
        record.items()
    recorder.write("customer.camera", redact=True)

An exception of the wrapped connection leaves the recorder as it came, and
the call is kept as one that threw."""

from __future__ import annotations

import os
import sys
from dataclasses import dataclass

from .connection import (DATA_CODE_DEVICE_INFO, DEVICE_INFO_FIXED_BYTES,
                         DeviceConnection)
from .codes import VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH

COMMAND_TABLE = 28


@dataclass
class Answer:
    """One call and its answer; `data` is the area after the call."""

    operation: str
    handle: int
    code: int = 0
    parameter: bytes = b""
    result: int = 0
    threw: bool = True
    data: bytes = b""
    area_size: int = 0


def _hex_words(data: bytes) -> str:
    return "".join(" " + data[at:at + 4].hex() for at in range(0, len(data), 4))


# The bytes the library does not read, by field name (the C++ recorder's
# redaction, in its order).
def _redact(answer: Answer, data: bytearray, replaced: list[str]) -> None:
    def zero(start: int, end: int, name: str) -> None:
        changed = any(data[start:end])
        data[start:end] = bytes(len(data[start:end]))
        if changed and name not in replaced:
            replaced.append(name)

    def tail(start: int, width: int, name: str) -> None:
        field_bytes = data[start:start + width]
        nul = field_bytes.find(0)
        if nul >= 0:
            zero(start + nul + 1, start + width, name)

    if answer.operation == "GetIdentity":
        zero(0, 4, "GetIdentity bytes 0-3")
        tail(4, 64, "GetIdentity name field after its NUL")
    elif answer.operation == "GetDeviceData" and answer.code == DATA_CODE_DEVICE_INFO:
        zero(0, 2, "GetDeviceData 9 bytes 0-1")
        tail(6, 32, "GetDeviceData 9 model name after its NUL")
        for entry in range(16):
            at = 42 + 32 * entry
            tail(at, 20, "GetDeviceData 9 image-size texts after their NUL")
            zero(at + 28, at + 32, "GetDeviceData 9 image-size entry bytes 28-31")
        zero(570, 652, "GetDeviceData 9 bytes 570-651")
        if len(data) >= DEVICE_INFO_FIXED_BYTES:
            zero(len(data) - 2, len(data),
                 "GetDeviceData 9 the two bytes after the capability table")
    elif answer.operation == "Transact" and answer.code == COMMAND_TABLE:
        for at in range(8, len(data) - 5, 6):
            zero(at + 3, at + 6, "Transact 28 entry bytes 3-5")


def _line(answer: Answer, redact: bool, replaced: list[str]) -> str:
    line = "answer " + answer.operation
    if answer.operation == "GetDeviceData":
        line += f" {answer.code}"
    elif answer.operation == "Transact":
        line += f" {answer.code} {answer.parameter.hex() or '-'}"
    if answer.threw:
        return line + " throw\n"
    line += " 0" if answer.result == 0 else f" 0x{answer.result:X}"
    data = bytearray(answer.data)
    if redact:
        _redact(answer, data, replaced)
    if answer.operation != "GetTableSize":
        # The library clears every area but the table count before the call.
        data = data.rstrip(b"\0")
    return line + _hex_words(bytes(data)) + "\n"


class RecordingConnection(DeviceConnection):
    """A DeviceConnection that forwards every call to `connection`, a
    DeviceConnection made in Python, and keeps the calls and answers."""

    def __init__(self, connection: DeviceConnection) -> None:
        super().__init__()
        self.connection = connection
        self.answers: list[Answer] = []

    def _call(self, answer: Answer, area: memoryview, operation, *arguments) -> int:
        self.answers.append(answer)
        result = operation(*arguments)   # an exception leaves as it came
        answer.threw, answer.result, answer.data = False, result, bytes(area)
        return result

    def get_identity(self, handle: int, identity: memoryview) -> int:
        return self._call(Answer("GetIdentity", handle), identity,
                          self.connection.get_identity, handle, identity)

    def get_device_data(self, handle: int, code: int, area: memoryview) -> int:
        return self._call(Answer("GetDeviceData", handle, code), area,
                          self.connection.get_device_data, handle, code, area)

    def transact(self, handle: int, command: int, parameter: bytes, reply: memoryview) -> int:
        return self._call(Answer("Transact", handle, command, bytes(parameter)), reply,
                          self.connection.transact, handle, command, parameter, reply)

    def get_table_size(self, handle: int, count: memoryview) -> int:
        answer = Answer("GetTableSize", handle)
        result = self._call(answer, count, self.connection.get_table_size, handle, count)
        # The count is the host's own integer; a recording keeps it
        # little-endian, as the C++ recorder does.
        answer.data = int.from_bytes(answer.data, sys.byteorder).to_bytes(4, "little")
        return result

    def clear(self) -> None:
        """Forgets the calls kept so far."""
        self.answers.clear()

    def description(self, origin: str = "", redact: bool = False,
                    redacted: list[str] | None = None) -> str:
        """The recording as a camera description. With `redact` the bytes
        the library does not read are written as zeros; the fields replaced
        are named in comments and appended to `redacted`."""
        replaced: list[str] = []
        body = "".join(_line(answer, redact, replaced) for answer in self.answers)
        text = ("# A recording of a camera's answers, made by camdata's RecordingConnection "
                f"{VERSION_MAJOR}.{VERSION_MINOR}.{VERSION_PATCH}; {len(self.answers)} calls.\n")
        if origin:
            shown = "".join(c if " " <= c != "\x7f" else " " for c in origin)[:200]
            text += f"# origin: {shown}\n"
        text += "".join(f"# redacted (written as zeros): {name}\n" for name in replaced)
        if redacted is not None:
            redacted.extend(replaced)
        return text + body + "end-of-recording\n"

    def write(self, path: str | os.PathLike, origin: str = "", redact: bool = False) -> list[str]:
        """Writes description(origin, redact) to `path`; returns the names of
        the fields replaced."""
        replaced: list[str] = []
        text = self.description(origin, redact, replaced)
        with open(path, "w", encoding="latin-1", newline="\n") as file:
            file.write(text)
        return replaced
