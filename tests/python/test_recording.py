"""camdata.RecordingConnection: a Python camera recorded through the
library, written in the C++ recorder's format and replayed by the
inspector's simulated camera with the same items and calls."""

import pytest

import camdata

from conftest import REPOSITORY

SAMPLES = sorted((REPOSITORY / "sim" / "samples").glob("*.camera"))


def answer_lines(text):
    return [line for line in text.splitlines() if not line.startswith("#")]


def read_items(connection):
    with camdata.Record.by_connection(connection, 1) as record:
        return [record.item_bytes(item) for _ in range(2) for item in camdata.Item]


@pytest.mark.parametrize("sample", SAMPLES, ids=lambda path: path.stem)
def test_a_recording_replays_with_the_same_items_and_calls(inspector, sample, tmp_path):
    camera = camdata.SimulatedCamera.load(sample)
    recorder = camdata.RecordingConnection(camera)
    read_items(recorder)
    recording = tmp_path / "python.camera"
    recorder.write(recording, origin="test_recording")
    # The same lines as the C++ recorder's for the same camera and calls.
    cpp = tmp_path / "cpp.camera"
    done = inspector.run("connect", "--record", str(cpp), str(sample))
    assert done.returncode == 0, done.stderr
    camera.clear_calls()
    shown = inspector.json("connect", str(sample))
    replayed = inspector.json("connect", str(recording))
    assert replayed == shown
    # The inspector reads the items once; the recorder above read them twice.
    once = camdata.RecordingConnection(camdata.SimulatedCamera.load(sample))
    with camdata.Record.by_connection(once, 1) as record:
        record.items()
    assert answer_lines(once.description()) == answer_lines(cpp.read_text())
    # Python's simulated camera replays the recording as the C++ one does.
    original = camdata.SimulatedCamera.load(sample)
    replay = camdata.SimulatedCamera.load(recording)
    assert read_items(replay) == read_items(original)
    assert replay.calls == original.calls


@pytest.mark.parametrize("text", [
    "answer GetIdentity 0 41\nanswer GetDeviceData 7 0 0006\n",
    "answer GetIdentity 0 4g\nend-of-recording\n",
    "answer GetIdentity 0 414\nend-of-recording\n",
    "answer GetIdentity 0 " + "00" * 69 + "\nend-of-recording\n",
    "answer Transact 27\n",
    "end-of-recording\nanswer GetIdentity 0\n",
    "answer GetIdentity throw 00\nend-of-recording\n",
], ids=["cut_short", "not_hex", "odd_digits", "too_long", "cut_in_a_line", "after_the_end",
        "throw_with_bytes"])
def test_a_bad_recording_is_refused_with_the_inspectors_line(inspector, tmp_path, text):
    path = tmp_path / "bad.camera"
    path.write_text(text)
    done = inspector.run("connect", str(path))
    assert done.returncode == 2
    with pytest.raises(camdata.DescriptionError) as refused:
        camdata.SimulatedCamera.load(path)
    assert done.stderr.decode().strip() == f"camdata connect: {refused.value}"


def test_answers_that_run_out_and_blocks_that_do_not_fit_are_shown(inspector, tmp_path):
    path = tmp_path / "odd.camera"
    path.write_text('quality 5 1 0 100\n'
                    'answer GetIdentity 0 00000000 42\n'
                    'answer GetDeviceData 7 0 0007\n'
                    'answer GetTableSize 0 02000000\n'
                    'answer GetDeviceData 9 0 ' + '01' * 700 + '\n'
                    'answer Transact 27 27000000 0 20\n'
                    'end-of-recording\n')
    camera = camdata.SimulatedCamera.load(path)
    read_items(camera)
    shown = inspector.json("connect", str(path))["camera_calls"]
    assert camera.calls[:len(shown)] == shown
    assert camera.calls[3].endswith("[line 5: 700 bytes recorded, the area holds 664: "
                                    "the rest not written]")
    assert camera.calls[5].endswith("[not recorded, answered from the description]")


class ThrowingCamera(camdata.DeviceConnection):
    def get_identity(self, handle, identity):
        raise KeyError("the camera's own")

    get_device_data = transact = get_table_size = get_identity


def test_an_exception_of_the_camera_passes_through_and_is_kept():
    recorder = camdata.RecordingConnection(ThrowingCamera())
    with pytest.raises(KeyError, match="the camera's own"):
        camdata.Record.by_connection(recorder, 1)
    assert answer_lines(recorder.description()) == ["answer GetIdentity throw",
                                                    "end-of-recording"]


class OwnedCamera(camdata.DeviceConnection):
    """A camera with a serial number and an owner text where the library
    does not read, and a third table call that fails."""

    def __init__(self):
        super().__init__()
        self.table_calls = 0

    def get_identity(self, handle, identity):
        identity[0:4] = b"SN12"
        identity[4:30] = b"Owned Camera\0owner: J. Doe"
        return 0

    def get_device_data(self, handle, code, area):
        if code == 7:
            return 0
        area[6:18] = b"Owned Camera"
        area[570:580] = b"owner text"
        return 0

    def transact(self, handle, command, parameter, reply):
        if command == 27:
            reply[0] = 14
        elif command == 28:
            self.table_calls += 1
            if self.table_calls == 3:
                return 0x201D
            reply[:] = bytes([14, 0, 0, 0, 1, 0, 0, 0, 1, 1, 5, 0x4A, 0x44, 0x21][:len(reply)])
        else:
            reply[0] = 7
        return 0

    def get_table_size(self, handle, count):
        raise AssertionError("a version below 0x600 is not asked")


def test_redaction_names_the_fields_and_replays_the_same(inspector, tmp_path):
    recorder = camdata.RecordingConnection(OwnedCamera())
    with camdata.Record.by_connection(recorder, 1) as record:
        record.item_bytes(camdata.Item.QUALITY_ENTRIES)
        record.item_bytes(camdata.Item.QUALITY_ENTRIES)
        with pytest.raises(camdata.ResultError):
            record.item_bytes(camdata.Item.QUALITY_ENTRIES)
    plain = tmp_path / "plain.camera"
    recorder.write(plain)
    redacted = tmp_path / "redacted.camera"
    replaced = recorder.write(redacted, redact=True)
    assert replaced == ["GetIdentity bytes 0-3", "GetIdentity name field after its NUL",
                        "GetDeviceData 9 bytes 570-651", "Transact 28 entry bytes 3-5"]
    text = redacted.read_text()
    assert "534e3132" not in text and "6f776e65" not in text
    assert "answer Transact 28 27000000 0x201D\n" in text
    assert inspector.json("connect", str(redacted)) == inspector.json("connect", str(plain))

