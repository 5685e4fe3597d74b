"""Records made through a camera connection written in Python: the
simulated camera of camdata.simulated_camera answers as the C++ one does,
so its records and calls equal what the inspector's `connect` shows for
the same description, and a hand-written camera makes records too."""


import pytest

import camdata
from camdata import connection
from test_records import inspector_value

from conftest import REPOSITORY

SAMPLES = sorted((REPOSITORY / "sim" / "samples").glob("*.camera"))


def read_items(camera):
    with camdata.Record.by_connection(camera, 1) as record:
        return {item: (len(data), camdata.decode_item(item, data))
                for item in camdata.Item for data in [record.item_bytes(item)]}


@pytest.mark.parametrize("sample", SAMPLES, ids=lambda path: path.stem)
def test_a_record_equals_the_simulated_cameras(inspector, sample):
    shown = inspector.json("connect", str(sample))
    camera = camdata.SimulatedCamera.load(sample)
    items = read_items(camera)
    assert [item["item"] for item in shown["items"]] == list(items) == list(range(1, 21))
    for item in shown["items"]:
        assert items[item["item"]] == (item["size"], inspector_value(item["value"])), item["key"]
    assert camera.calls == shown["camera_calls"]


class CatalogueCamera(camdata.DeviceConnection):
    """The smallest camera: it reports a name and answers nothing else."""

    def __init__(self, name, result=0):
        super().__init__()
        self.name, self.result, self.asked = name, result, []

    def get_identity(self, handle, identity):
        self.asked.append(("GetIdentity", handle, len(identity)))
        identity[4:4 + len(self.name)] = self.name
        return self.result

    def get_device_data(self, handle, code, area):
        raise AssertionError("a catalogue camera is asked for its name only")

    transact = get_table_size = get_device_data


def test_a_camera_of_a_catalogue_model_gets_the_catalogues_record():
    camera = CatalogueCamera(b"Model K10")
    with camdata.Record.by_connection(camera, 7) as record, \
            camdata.Record.by_name("Model K10") as catalogue:
        assert record.items() == catalogue.items()
    assert camera.asked == [("GetIdentity", 7, 68)]


def test_a_cameras_result_is_raised_with_its_code():
    with pytest.raises(camdata.ResultError) as raised:
        camdata.Record.by_connection(CatalogueCamera(b"Model K10", result=0x2019))
    assert (raised.value.function, raised.value.code) == ("QsCamDataResetByConnection", 0x2019)


class Broken(RuntimeError):
    pass


@pytest.mark.parametrize("text, raised", [
    # The identity raises: nothing else is asked and nothing is made.
    ('identity "Model K40"\nfail GetIdentity 1 throw\n', camdata.SimulatedFailure),
    # The version query's result is not examined by the library: the
    # record is made, freed again, and the exception raised all the same.
    ('identity "Model K40"\nfail GetDeviceData 1 throw\n', camdata.SimulatedFailure),
    ('identity "Model K40"\nfail GetDeviceData 2 0x2019\n', camdata.ResultError),
])
def test_an_operation_that_fails_makes_no_record(text, raised):
    camera = camdata.SimulatedCamera(camdata.CameraDescription.parse(text))
    with pytest.raises(raised):
        camdata.Record.by_connection(camera)


def test_a_live_item_raises_what_the_camera_raised():
    description = camdata.CameraDescription.load(REPOSITORY / "sim/samples/model_k40.camera")
    description.failures.append(camdata.simulated_camera.Failure("Transact", 1, 0, True))
    with camdata.Record.by_connection(camdata.SimulatedCamera(description)) as record:
        assert record.item(camdata.Item.MODEL_NAME) == "Model K40"
        with pytest.raises(camdata.SimulatedFailure):
            record.item(camdata.Item.QUALITY_ENTRY_COUNT)
        assert record.item(camdata.Item.QUALITY_ENTRY_COUNT) == 5  # the next call works


def test_an_operation_returning_no_result_is_an_error():
    class NoResult(CatalogueCamera):
        def get_identity(self, handle, identity):
            return None
    with pytest.raises(TypeError, match="returned None, not a 32-bit result"):
        camdata.Record.by_connection(NoResult(b"Model K10"))


@pytest.mark.parametrize("text", [
    'identity "Model K40"\nversion 0x1_0\n',
    'identity Model\n',
    'volume 3\n',
    'version 1\nversion 2\n',
    'image-size "NoColonInFirst19Bytes" 1 1\n',
    'capability 65535 0x80000000\n',
    'quality 256 1 0 1\n',
    'fail Transact 0 1\n',
    'fail Connect 1 1\n',
    'identity "a\\qb"\n',
    'identity "open\n',
    'thumbnail 1 2 3\n',
])
def test_a_bad_description_is_refused_as_the_cameras_loader_refuses_it(inspector, tmp_path,
                                                                       text):
    path = tmp_path / "bad.camera"
    path.write_text(text)
    done = inspector.run("connect", str(path))
    assert done.returncode == 2
    with pytest.raises(camdata.DescriptionError) as raised:
        camdata.CameraDescription.load(path)
    assert done.stderr.decode().strip() == f"camdata connect: {raised.value}"


def test_a_connection_that_is_no_device_connection_is_not_passed():
    with pytest.raises(TypeError, match="not str"):
        camdata.Record.by_connection("Model K10")


def test_32_bit_windows_says_that_it_cannot(monkeypatch):
    monkeypatch.setattr(connection.sys, "platform", "win32")
    monkeypatch.setattr(connection.struct, "calcsize", lambda form: 4)
    with pytest.raises(camdata.ConnectionUnsupported) as raised:
        CatalogueCamera(b"Model K10")
    assert "32-bit Windows" in str(raised.value) and "thiscall" in str(raised.value)
    assert isinstance(raised.value, (camdata.Error, NotImplementedError))
