"""docs/pytest-camera.md's example suite, run as a user runs it (an inner
pytest, alone and under pytest-xdist), and the plugin as pytest finds it
through the package's pytest11 entry point: the camera mark declared, a
failing test's report with the camera's log, state and operations."""

from __future__ import annotations

import importlib.util
import os
import re
import shutil
import subprocess
import sys

try:
    import tomllib
except ModuleNotFoundError:  # before Python 3.11: the same parser as tomli
    import tomli as tomllib

import pytest

from conftest import REPOSITORY

pytestmark = [
    pytest.mark.skipif(not os.environ.get("CAMDATA_SERVE"),
                       reason="CAMDATA_SERVE is not set (a build without the test camera)"),
]
HAS_XDIST = importlib.util.find_spec("xdist") is not None


def example_suite() -> str:
    text = (REPOSITORY / "docs/pytest-camera.md").read_text()
    section = text.split("\n## An example suite\n", 1)[1]
    return re.findall(r"^```python\n(.*?)^```$", section, re.MULTILINE | re.DOTALL)[0]


def installed_plugin(site) -> None:
    """A package's metadata in `site` with the entry points pyproject.toml
    declares, as pip would install them."""
    project = tomllib.loads((REPOSITORY / "python/pyproject.toml").read_text())["project"]
    info = site / "camdata-0.dist-info"
    info.mkdir(parents=True)
    (info / "METADATA").write_text("Metadata-Version: 2.1\nName: camdata\nVersion: 0\n")
    lines = []
    for group, points in project["entry-points"].items():
        lines.append(f"[{group}]")
        lines += [f"{name} = {target}" for name, target in points.items()]
    (info / "entry_points.txt").write_text("\n".join(lines) + "\n")


def inner_pytest(folder, site, *arguments: str) -> subprocess.CompletedProcess:
    # Then the outer run's own paths, where its pytest may come from (the
    # release test lends Debian's pytest to other interpreters that way).
    paths = [str(site), str(REPOSITORY / "python")]
    paths += [path for path in os.environ.get("PYTHONPATH", "").split(os.pathsep) if path]
    environment = {**os.environ, "PYTHONPATH": os.pathsep.join(paths)}
    for variable in ("PYTEST_DISABLE_PLUGIN_AUTOLOAD", "PYTEST_ADDOPTS", "PYTEST_PLUGINS"):
        environment.pop(variable, None)
    return subprocess.run([sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-W",
                           "error::pytest.PytestUnknownMarkWarning", *arguments],
                          cwd=folder, env=environment, capture_output=True, text=True,
                          timeout=300, check=False)


@pytest.fixture
def suite(tmp_path):
    folder = tmp_path / "suite"
    folder.mkdir()
    installed_plugin(tmp_path / "site")
    return folder, tmp_path / "site"


@pytest.mark.skipif(shutil.which("gphoto2") is None, reason="gphoto2 is not installed")
@pytest.mark.parametrize("workers", [None, 2] if HAS_XDIST else [None])
def test_the_docs_example_suite_passes(suite, workers) -> None:
    folder, site = suite
    (folder / "test_host_app.py").write_text(example_suite())
    arguments = ["-q"] + ([] if workers is None else ["-n", str(workers)])
    done = inner_pytest(folder, site, *arguments)
    assert done.returncode == 0, done.stdout + done.stderr
    assert "6 passed" in done.stdout, done.stdout


def test_a_failing_test_reports_its_cameras(suite) -> None:
    folder, site = suite
    (folder / "test_fails.py").write_text('''
import pytest
from camdata.testing import TestCamera


@pytest.mark.camera("Model K10", images=1, serial="CAM-REPORT")
def test_fails(test_camera, camera_factory):
    camera_factory("Model K10", images=0, name="Second")
    test_camera.battery(33)
    with TestCamera("Model K10", images=0) as ended:
        ended.battery(12)
    assert test_camera.state()["battery"] == 100


def test_passes(camera_factory):
    assert camera_factory("Model K10").state()["card"] == "in"
''')
    done = inner_pytest(folder, site, "-q")
    assert done.returncode == 1, done.stdout + done.stderr
    assert "1 failed, 1 passed" in done.stdout
    out = done.stdout
    assert out.count("camdata test camera") == 3  # the marked one, the factory's, the ended one
    assert 'camdata serve: serving "Model K10"' in out
    assert '"serial": "CAM-REPORT"' in out and '"battery": 33' in out
    assert "ended with 0" in out and '"battery": 12' in out
    assert "last 0 operations:" in out
