"""The two-call rule, held by the module: a size query first, then a
buffer of exactly the size it reported (and, for the model names, a count
slot stating exactly the room of the buffer). A stand-in for the library
records what each call was given."""

import ctypes

import pytest

import camdata
from camdata import _library


class StandIn:
    """Answers like the library with `size` bytes of `data` per item or
    property, and records the buffer sizes it is handed."""

    def __init__(self, data, fill_size=None, names=(), count_written=None):
        self.data = data
        self.fill_size = len(data) if fill_size is None else fill_size
        self.names = [name.encode() for name in names]
        self.count_written = count_written
        self.buffers = []
        self.released = []

    def _sized(self, size, buffer):
        if buffer is None:
            size._obj.value = len(self.data)
            return 0
        self.buffers.append(ctypes.sizeof(buffer))
        ctypes.memmove(buffer, self.data, min(len(self.data), ctypes.sizeof(buffer)))
        size._obj.value = self.fill_size
        return 0

    def QsCamDataResetByID(self, model_id, out):
        out._obj.value = 0x1000
        return 0

    def QsCamDataRelease(self, handle):
        self.released.append(handle)
        return 0

    def QsGetCamData(self, handle, item, size, buffer):
        return self._sized(size, buffer)

    def ZvGetDevicePropDesc(self, name, code, size, buffer, context):
        return self._sized(size, buffer)

    def ZvGetDevicePropValue(self, name, code, size, buffer, reserved):
        return self._sized(size, buffer)

    def ZvEnumCamModelName(self, count, buffer):
        if buffer is None:
            count._obj.value = len(self.names)
            return 0
        self.buffers.append((count._obj.value, ctypes.sizeof(buffer)))
        if count._obj.value < len(self.names):
            return camdata.RESULT_INVALID_PARAMETER
        written = len(self.names) if self.count_written is None else self.count_written
        ctypes.memmove(buffer, written.to_bytes(4, "little"), 4)
        for i, name in enumerate(self.names):
            ctypes.memmove(ctypes.addressof(buffer) + 4 + 260 * i, name + b"\0", len(name) + 1)
        count._obj.value = written
        return 0


@pytest.fixture
def stand_in(monkeypatch):
    def install(*arguments, **options):
        fake = StandIn(*arguments, **options)
        monkeypatch.setattr(_library, "_loaded", (_library.LibraryLocation("test", ""), fake))
        return fake
    return install


@pytest.mark.parametrize("read", [
    lambda: camdata.Record.by_id(1).item_bytes(8),
    lambda: camdata.prop_desc_bytes("Model", 0xD00A),
    lambda: camdata.prop_value_bytes("Model", 0xD049),
])
@pytest.mark.parametrize("size", [0, 1, 72 * 3])
def test_the_fill_gets_exactly_the_size_the_query_reported(stand_in, read, size):
    fake = stand_in(bytes(i % 251 for i in range(size)))
    assert read() == fake.data
    assert fake.buffers == [size]


@pytest.mark.parametrize("read", [
    lambda: camdata.Record.by_id(1).item_bytes(19),
    lambda: camdata.prop_desc_bytes("Model", 0xD00A),
    lambda: camdata.prop_value_bytes("Model", 0xD049),
])
def test_a_fill_that_reports_another_size_is_an_error(stand_in, read):
    stand_in(bytes(14), fill_size=7)
    with pytest.raises(RuntimeError, match="size query said 14 bytes, the fill 7"):
        read()


def test_the_names_buffer_has_room_for_exactly_the_names_counted(stand_in):
    fake = stand_in(b"", names=["Model A", "Model B", "Model C"])
    assert camdata.model_names() == ("Model A", "Model B", "Model C")
    assert fake.buffers == [(3, 4 + 260 * 3)]


def test_names_written_past_the_room_are_an_error(stand_in):
    stand_in(b"", names=["Model A"], count_written=2)
    with pytest.raises(camdata.LayoutError):
        camdata.model_names()


def test_a_record_is_released_through_the_library_once(stand_in):
    fake = stand_in(b"")
    record = camdata.Record.by_id(1)
    record.close()
    record.close()
    del record
    assert fake.released == [0x1000]
