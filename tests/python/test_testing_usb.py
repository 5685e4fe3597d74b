"""camdata.testing.TestCamera(usb=True): the camera on an emulated USB bus,
found and used by gphoto2 and by python-gphoto2 started under it, and its
cable pulled and put back from the test."""

from __future__ import annotations

import os
import shutil
import subprocess
import sys

import pytest

from camdata.testing import CameraExitError, TestCamera

GPHOTO2 = shutil.which("gphoto2")
FOLDER = "/store_00010001/DCIM/100CAMDT"

pytestmark = [
    pytest.mark.skipif(not os.environ.get("CAMDATA_SERVE"),
                       reason="CAMDATA_SERVE is not set (a build without the test camera)"),
    pytest.mark.skipif(GPHOTO2 is None, reason="gphoto2 is not installed"),
]

# python-gphoto2 in a process of its own, started under the bus: it lists
# the cameras, then the files, and downloads the first.
PYTHON_HOST = """
import sys
import gphoto2 as gp
found = list(gp.check_result(gp.gp_camera_autodetect()))
print("found", found)
camera = gp.Camera()
camera.init()
listed = camera.folder_list_files(sys.argv[1])
names = [name for name, _ in listed]
print("files", names)
data = camera.file_get(sys.argv[1], names[0], gp.GP_FILE_TYPE_NORMAL).get_data_and_size()
print("bytes", len(memoryview(data)))
camera.exit()
"""


def usb_camera(**options) -> TestCamera:
    camera = TestCamera("Model K10", usb=True, **options)
    try:
        camera.start()
    except CameraExitError as error:
        if "without umockdev" in str(error):
            pytest.skip("camdata was built without umockdev (no USB)")
        raise
    return camera


def test_a_host_runs_under_the_bus(tmp_path) -> None:
    camera = usb_camera(images=2)
    try:
        assert set(camera.environment) == {"UMOCKDEV_DIR", "LD_PRELOAD"}
        detected = camera.run([GPHOTO2, "--auto-detect"], timeout=60)
        assert detected.returncode == 0, detected.stdout + detected.stderr
        assert "USB PTP Class Camera           usb:001,002" in detected.stdout
        listed = camera.run([GPHOTO2, "--list-files"], cwd=tmp_path, timeout=60,
                            env={**os.environ, "HOME": str(tmp_path)})
        assert f"There are 2 files in folder '{FOLDER}'" in listed.stdout, listed.stdout
        assert camera.operations()[-1].name == "CloseSession"
    finally:
        camera.stop()


def test_python_gphoto2_finds_lists_and_downloads_over_usb(tmp_path) -> None:
    pytest.importorskip("gphoto2", reason="python3-gphoto2 is not installed")
    with usb_camera(images=1) as camera:
        host = camera.run([sys.executable, "-c", PYTHON_HOST, FOLDER], cwd=tmp_path, timeout=60,
                          env={**os.environ, "HOME": str(tmp_path)})
        assert host.returncode == 0, host.stdout + host.stderr
        assert "usb:001,002" in host.stdout, host.stdout
        assert "files ['IMG_0001.JPG']" in host.stdout, host.stdout
        assert "bytes 0" not in host.stdout


def test_the_cable_is_pulled_and_put_back(tmp_path) -> None:
    with usb_camera(images=0) as camera:
        camera.unplug()
        assert "usb:001,002" not in camera.run([GPHOTO2, "--auto-detect"], timeout=60).stdout
        camera.plug()
        assert "usb:001,002" in camera.run([GPHOTO2, "--auto-detect"], timeout=60).stdout


def test_several_models_are_cameras_of_their_own_on_the_bus() -> None:
    with usb_camera(images=0, models=["Model K10", "Model K20"], serial="CAM-7") as camera:
        assert [(c["model"], c["serial"], c["usb"]) for c in camera.cameras] == [
            ("Model K10", "CAM-7", "usb:001,002"), ("Model K20", "CAM-7-2", "usb:001,003")]
        summary = camera.run([GPHOTO2, "--port", "usb:001,003", "--summary"], timeout=60)
        assert "Model: Model K20" in summary.stdout, summary.stdout + summary.stderr
        assert camera.command("state", camera=2)["serial"] == "CAM-7-2"
        camera.unplug(camera=2)
        detected = camera.run([GPHOTO2, "--auto-detect"], timeout=60).stdout
        assert "usb:001,002" in detected and "usb:001,003" not in detected, detected


def test_run_needs_a_camera_on_usb() -> None:
    with TestCamera("Model K10", images=0) as camera:
        assert camera.environment == {}
        with pytest.raises(CameraExitError, match="usb=True"):
            camera.run(["true"])
