"""camdata.testing.TestCamera with the real gphoto2 as the host under test:
each control command acts on the camera while gphoto2 uses it, the camera
ends cleanly and says so, and a refused command raises with the camera's
reason."""

from __future__ import annotations

import json
import os
import re
import shutil
import socket
import subprocess
import time

import pytest

from camdata.testing import CameraExitError, ControlError, TestCamera
from conftest import REPOSITORY

GPHOTO2 = shutil.which("gphoto2")
FOLDER = "/store_00010001/DCIM/100CAMDT"

pytestmark = [
    pytest.mark.skipif(not os.environ.get("CAMDATA_SERVE"),
                       reason="CAMDATA_SERVE is not set (a build without the test camera)"),
    pytest.mark.skipif(GPHOTO2 is None, reason="gphoto2 is not installed"),
]


def gphoto2(camera: TestCamera, home, *arguments: str) -> subprocess.CompletedProcess:
    port = f"ptpip:{camera.host}:{camera.port}:{camera.port}"
    return subprocess.run([GPHOTO2, "--camera", "PTP/IP Camera", "--port", port, *arguments],
                          capture_output=True, text=True, cwd=home, timeout=60,
                          env={**os.environ, "HOME": str(home)}, check=False)


def test_the_readme_example_runs(capsys) -> None:
    text = (REPOSITORY / "ptpcam/README.md").read_text()
    section = text.split("\n### From Python\n", 1)[1]
    example = re.findall(r"^```python\n(.*?)^```$", section, re.MULTILINE | re.DOTALL)[0]
    exec(compile(example, "ptpcam/README.md", "exec"), {})
    out = capsys.readouterr().out
    assert "Model K10 127.0.0.1" in out and "\n0\n" in out


def test_is_not_collected_as_a_test() -> None:
    assert TestCamera.__test__ is False


@pytest.mark.camera("Model K10", images=1)
def test_the_fixture_serves_the_marked_camera(test_camera: TestCamera, tmp_path) -> None:
    listed = gphoto2(test_camera, tmp_path, "--list-files")
    assert listed.returncode == 0, listed.stdout + listed.stderr
    assert "There is 1 file in folder" in listed.stdout or "IMG_0001.JPG" in listed.stdout
    assert test_camera.state()["performed"]["OpenSession"] >= 1


def test_the_body_capture_reaches_a_waiting_host(tmp_path) -> None:
    with TestCamera("Model K10", images=1) as camera:
        port = f"ptpip:{camera.host}:{camera.port}:{camera.port}"
        waiting = subprocess.Popen(
            [GPHOTO2, "--camera", "PTP/IP Camera", "--port", port,
             "--wait-event=CAPTURECOMPLETE"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, cwd=tmp_path,
            env={**os.environ, "HOME": str(tmp_path)})
        camera.wait("OpenSession", count=1)
        camera.press_shutter()
        output, _ = waiting.communicate(timeout=60)
        assert f"FILEADDED IMG_0002.JPG {FOLDER}" in output
        assert [e["code"] for e in camera.events()][-1] == "0x400D"
        assert len(camera.state()["objects"]) == 4  # DCIM, 100CAMDT, two images
    assert camera.returncode == 0


def test_power_card_and_faults_as_the_host_sees_them(tmp_path) -> None:
    with TestCamera("Model K10", images=1, faults=["busy:GetObject:1"]) as camera:
        busy = gphoto2(camera, tmp_path, "--get-file", "1", "--folder", FOLDER)
        assert busy.returncode != 0
        camera.fault_clear()
        assert camera.state()["faults"] == []

        # A rule for the next host alone: it cannot download, the one
        # after it can.
        camera.fault_add("busy:GetObject", client="next")
        assert camera.state()["faults"] == [{"rule": "busy:GetObject", "client": "next"}]
        assert gphoto2(camera, tmp_path, "--get-file", "1", "--folder", FOLDER).returncode != 0
        with pytest.raises(ControlError, match="no client 7 is connected"):
            camera.fault_add("delay:1", client=7)

        camera.card_remove()
        assert gphoto2(camera, tmp_path, "--get-file", "1", "--folder", FOLDER).returncode != 0
        camera.card_insert()

        camera.power_off()
        assert gphoto2(camera, tmp_path, "--list-files").returncode != 0
        camera.power_on()
        got = gphoto2(camera, tmp_path, "--get-file", "1", "--folder", FOLDER)
        assert got.returncode == 0, got.stdout + got.stderr
        assert (tmp_path / "IMG_0001.JPG").stat().st_size > 0

        camera.battery(5)
        camera.set(0xD010, 3)
        assert camera.state()["battery"] == 5
        assert camera.state()["settings"]["0xD010"] == "03"


def test_a_refused_command_raises_with_the_cameras_reason() -> None:
    with TestCamera("Model K10", images=0, serial="CAM-1") as camera:
        assert camera.serial == "CAM-1"
        with pytest.raises(ControlError, match="from 0 to 100"):
            camera.battery(101)
        with pytest.raises(ControlError, match="InvalidDevicePropValue"):
            camera.set(0xD010, 200)
        with pytest.raises(ControlError, match="timed out after 10 ms waiting for GetObject"):
            camera.wait("GetObject", timeout_ms=10)
        assert camera.state()["battery"] == 100


def test_a_camera_that_cannot_start_says_why() -> None:
    with pytest.raises(CameraExitError, match="answers no property code"):
        with TestCamera("Model That Is Not"):
            pass


def test_two_cameras_run_at_once_on_ports_of_their_own(tmp_path) -> None:
    with TestCamera("Model K10", images=0) as first, TestCamera("Model K10", images=0) as second:
        assert first.port != second.port
        assert first.serial != second.serial
        summary = gphoto2(second, tmp_path, "--summary")
        assert f"Serial Number: {second.serial}" in summary.stdout, summary.stdout
        first.battery(10)
        assert second.state()["battery"] == 100


def test_a_scenario_acts_when_the_host_does(tmp_path) -> None:
    scenario = tmp_path / "low.jsonl"
    scenario.write_text('{"after_operation": "OpenSession", '
                        '"do": {"command": "battery", "level": 7}}\n')
    with TestCamera("Model K10", images=0, scenario=scenario) as camera:
        assert camera.state()["battery"] == 100
        assert gphoto2(camera, tmp_path, "--list-files").returncode == 0
        assert camera.state()["battery"] == 7


def test_a_card_of_a_chosen_size_that_a_test_fills(tmp_path) -> None:
    with TestCamera("Model K10", images=1, card_size="3M") as camera:
        info = gphoto2(camera, tmp_path, "--storage-info")
        assert "totalcapacity=3072 KB" in info.stdout, info.stdout
        with pytest.raises(ControlError, match="cannot have 3145729 bytes free"):
            camera.card_fill(3 * 1024 * 1024 + 1)
        camera.card_fill(1024)
        info = gphoto2(camera, tmp_path, "--storage-info")
        assert "free=1 KB" in info.stdout, info.stdout
        with pytest.raises(ControlError, match="StoreFull"):
            camera.press_shutter()
        assert len(camera.state()["objects"]) == 3  # nothing made
    assert camera.returncode == 0
    with pytest.raises(CameraExitError, match="--card-size wants a size"):
        with TestCamera("Model K10", card_size=0):
            pass


def control_client(camera: TestCamera, token: str) -> socket.socket:
    """A control client of its own that has given `token`."""
    client = socket.create_connection(("127.0.0.1", camera.control_port), timeout=10)
    client.sendall(json.dumps({"token": token}).encode() + b"\n")
    return client


def test_a_given_token_is_the_one_the_camera_serves() -> None:
    token = "given-token-0123456789"
    with TestCamera("Model K10", images=0, token=token) as camera:
        assert camera.state()["battery"] == 100  # TestCamera's own channel gave it
        with control_client(camera, token) as client:
            assert json.loads(client.makefile().readline())["ok"]
        with control_client(camera, "another-token-0123456789") as client:
            assert not json.loads(client.makefile().readline() or "{}").get("ok")


def test_an_idle_control_client_is_closed_after_the_given_time() -> None:
    with TestCamera("Model K10", images=0, idle_control_ms=100) as camera:
        with socket.create_connection(("127.0.0.1", camera.control_port), timeout=10) as client:
            # Nothing sent: closed within the idle time, not the default minute.
            started = time.monotonic()
            assert client.recv(4096) == b""
            assert time.monotonic() - started < 5


def test_the_upload_memory_bounds_what_a_host_uploads(tmp_path) -> None:
    picture = tmp_path / "big.jpg"
    picture.write_bytes(b"\xff\xd8" + bytes(8192) + b"\xff\xd9")
    # Table: the budget, whether an 8K upload fits in it.
    for upload_memory, fits in ((None, True), ("4K", False)):
        with TestCamera("Model K10", images=1, upload_memory=upload_memory) as camera:
            before = len(camera.state()["objects"])
            sent = gphoto2(camera, tmp_path, "--folder", FOLDER, "--upload-file", str(picture))
            assert (sent.returncode == 0) == fits, sent.stdout + sent.stderr
            assert fits or "Device Busy" in sent.stdout + sent.stderr, sent.stdout + sent.stderr
            assert len(camera.state()["objects"]) == before + fits
    with pytest.raises(CameraExitError, match="--upload-memory wants a size"):
        with TestCamera("Model K10", upload_memory="0"):
            pass


def test_a_recorded_camera_is_replayed(tmp_path) -> None:
    recording = tmp_path / "k10.jsonl"
    with TestCamera("Model K10", images=0, serial="CAM-REPLAYED") as camera:
        recorded = subprocess.run([camera.program, "record", "--camera",
                                   f"{camera.host}:{camera.port}", "--probe", "--objects", "none",
                                   "--event-wait", "0", "--out", str(recording)],
                                  capture_output=True, text=True, timeout=60, check=False)
        assert recorded.returncode == 0, recorded.stderr
    with TestCamera(replay=recording, replay_strict=True) as replayed:
        summary = gphoto2(replayed, tmp_path, "--summary")
        assert "Serial Number: CAM-REPLAYED" in summary.stdout, summary.stdout + replayed.log
        # The control channel drives the replay as it drives a model.
        replayed.battery(40)
        assert replayed.state()["battery"] == 40
        assert replayed.state()["divergences"] == []
    with pytest.raises(CameraExitError, match="--replay-strict needs --replay FILE"):
        with TestCamera("Model K10", replay_strict=True):
            pass
