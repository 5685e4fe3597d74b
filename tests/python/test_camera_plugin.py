"""The pytest side of camdata.testing: waits that return what they waited
for (and say what happened instead when they run out), the records of what
the hosts did, the camera's clock, a control socket that survives being
closed under it, and every serve option as a keyword."""

from __future__ import annotations

import os
import shutil
import subprocess
import time

import pytest

from camdata.testing import CameraWarning, ControlError, TestCamera, WaitTimeout

GPHOTO2 = shutil.which("gphoto2")
FOLDER = "/store_00010001/DCIM/100CAMDT"

pytestmark = pytest.mark.skipif(not os.environ.get("CAMDATA_SERVE"),
                                reason="CAMDATA_SERVE is not set (a build without the test camera)")
needs_gphoto2 = pytest.mark.skipif(GPHOTO2 is None, reason="gphoto2 is not installed")


def gphoto2(camera: TestCamera, home, *arguments: str) -> subprocess.CompletedProcess:
    port = f"ptpip:{camera.host}:{camera.port}:{camera.port}"
    return subprocess.run([GPHOTO2, "--camera", "PTP/IP Camera", "--port", port, *arguments],
                          capture_output=True, text=True, cwd=home, timeout=60,
                          env={**os.environ, "HOME": str(home)}, check=False)


@pytest.mark.camera("Model K10", images=1, capture_ms=300)
def test_press_and_wait_returns_the_pictures_once_they_exist(test_camera) -> None:
    started = time.monotonic()
    pictures = test_camera.press_shutter(wait=True)
    assert time.monotonic() - started >= 0.25  # the capture's own time
    assert [(p.handle, p.name) for p in pictures] == [(4, "IMG_0002.JPG")]
    assert {o["handle"]: o["size"] for o in test_camera.state()["objects"]}[4] == pictures[0].size
    # No host is connected: the events are on record all the same, unsent.
    events = test_camera.events()
    assert [(e.name, e.params, e.sent) for e in events] == [
        ("ObjectAdded", (4,), False), ("CaptureComplete", (), False)]
    assert events[-1]["code"] == "0x400D"


def test_waits_that_run_out_say_what_was_awaited_and_what_happened() -> None:
    with TestCamera("Model K10", images=0) as camera:
        camera.battery(50)
        with pytest.raises(WaitTimeout, match=r"waited 0.1 s for event StoreFull; the camera "
                                              r"raised instead: #1 DevicePropChanged\(0x5001\) "
                                              r"unsent"):
            camera.wait_event("StoreFull", timeout=0.1)
        with pytest.raises(WaitTimeout, match="waited 0.05 s for the host's GetObject: timed "
                                              "out.*instead: no operation"):
            camera.wait_operation("GetObject", timeout=0.05)
        # A wait returns each event once: the next wait looks past it.
        camera.battery(40)
        camera.battery(30)
        assert camera.wait_event("DevicePropChanged").number == 1
        assert camera.wait_event("DevicePropChanged").number == 2
        assert camera.wait_event(0x4006, params=[0x5001]).number == 3


@needs_gphoto2
@pytest.mark.camera("Model K10", images=2)
def test_operations_show_what_the_host_downloaded(test_camera, tmp_path) -> None:
    got = gphoto2(test_camera, tmp_path, "--get-file", "2", "--folder", FOLDER)
    assert got.returncode == 0, got.stdout + got.stderr
    assert test_camera.wait_operation("CloseSession", count=1)["count"] == 1
    downloads = [o for o in test_camera.operations() if o.name == "GetObject"]
    assert [(o.code, o.handle, o.response_name, o.ok) for o in downloads] == [
        (0x1009, 4, "OK", True)]
    assert downloads[0].bytes_out == (tmp_path / "IMG_0002.JPG").stat().st_size
    assert downloads[0].client != 0
    numbers = [o.number for o in test_camera.operations()]
    assert numbers == list(range(1, len(numbers) + 1))
    assert test_camera.operations(since=numbers[-2]) == test_camera.operations()[-1:]


def test_the_control_socket_survives_being_closed_under_it() -> None:
    saved = os.dup(0)
    os.close(0)  # descriptor 0 free: the next socket would take it
    try:
        camera = TestCamera("Model K10", images=0)
        camera.start()
    finally:
        os.dup2(saved, 0)
        os.close(saved)
    with camera:
        assert camera._control.fileno() > 2
        # What a host library that closes a descriptor not its own does.
        os.close(camera._control.fileno())
        with pytest.warns(CameraWarning, match="closed under TestCamera, most likely by the "
                                               "host under test"):
            assert camera.state()["card"] == "in"
        camera.battery(10)
        assert camera.state()["battery"] == 10
        assert "reopened" in camera.report()
        # Once only: a second close is not hidden.
        os.close(camera._control.fileno())
        with pytest.raises(OSError):
            camera.state()
        camera._control.detach()
        camera._control = None


@needs_gphoto2
def test_the_clock_runs_dates_the_pictures_and_refuses_garbage(tmp_path) -> None:
    with TestCamera("Model K10", images=0) as camera:
        assert camera.set_clock("20300101T000000.0") == "20300101T000000.0"
        time.sleep(0.25)
        assert "20300101T000000.2" <= camera.clock() < "20300101T000010"
        camera.set_clock("20301231T235959.5")
        [picture] = camera.press_shutter(wait=True)
        with pytest.raises(ControlError, match="not a date and time as PTP writes it"):
            camera.set_clock("garbage")
        refused = gphoto2(camera, tmp_path, "--set-config", "/main/other/5011=garbage")
        assert "0x201c" in refused.stdout + refused.stderr  # gphoto2 still exits 0
        [set_date] = [o for o in camera.operations() if o.name == "SetDevicePropValue"]
        assert (set_date.params, set_date.response_name) == ((0x5011,), "InvalidDevicePropValue")
        assert camera.clock().startswith(("20301231T2359", "20310101T0000"))
        got = gphoto2(camera, tmp_path, "--get-file", "1", "--folder", FOLDER)
        assert got.returncode == 0, got.stdout + got.stderr
        jpeg = (tmp_path / picture.name).read_bytes()
        assert b"2030:12:31 23:59:59" in jpeg or b"2031:01:01 00:00:00" in jpeg


def test_every_serve_option_is_a_keyword(tmp_path) -> None:
    cases = [
        ({},                                  ["--listen", "127.0.0.1:0"]),
        ({},                                  ["--images", "3"]),
        ({"host": "::1", "port": 15740},      ["--listen", "[::1]:15740"]),
        ({"images": 0, "storages": 2},        ["--images", "0", "--storages", "2"]),
        ({"files": tmp_path},                 ["--files", str(tmp_path)]),
        ({"card_size": "3M"},                 ["--card-size", "3M"]),
        ({"capture_ms": 250},                 ["--capture-ms", "250"]),
        ({"faults": ["delay:5", "busy:GetObject"]},
                                              ["--fault", "delay:5", "--fault", "busy:GetObject"]),
        ({"serial": "CAM-1", "name": "Desk"}, ["--serial", "CAM-1", "--name", "Desk"]),
        ({"context": 7},                      ["--context", "7"]),
        ({"any_event_number": True},          ["--any-event-number"]),
        ({"verbose": True},                   ["--verbose"]),
        ({"scenario": tmp_path / "s.jsonl"},  ["--scenario", str(tmp_path / "s.jsonl")]),
    ]
    for keywords, expected in cases:
        arguments = TestCamera("Model K10", program="camdata", **keywords).arguments()
        text = " ".join(arguments)
        assert " ".join(expected) in text, (keywords, arguments)
        if "files" in keywords:
            assert "--images" not in arguments


def test_a_scenario_given_as_steps_runs_and_its_file_goes() -> None:
    steps = [{"at_ms": 0, "do": {"command": "battery", "level": 7}}]
    camera = TestCamera("Model K10", images=0, scenario=steps)
    with camera:
        path = camera.arguments()[camera.arguments().index("--scenario") + 1]
        assert os.path.exists(path)
        assert camera.state()["battery"] == 100  # at_ms counts from the first OpenSession
    assert not os.path.exists(path)


def test_cameras_from_the_factory_are_apart_and_stopped(camera_factory) -> None:
    first = camera_factory("Model K10", images=0, capture_ms=0)
    second = camera_factory("Model K10", images=1, name="Second")
    assert first.port != second.port and first.control_port != second.control_port
    assert len(second.state()["objects"]) == 3 and len(first.state()["objects"]) == 0
    assert first.running and second.running
