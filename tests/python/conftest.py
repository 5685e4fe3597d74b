"""The Python module's tests run against one build of the library:
CAMDATA_LIBRARY names it, PYTHONPATH holds the source tree's python/, and
CAMDATA_INSPECTOR names the same build's inspector, whose JSON output the
module's answers are compared with (tests/python/CMakeLists.txt sets all
three)."""

from __future__ import annotations

import json
import os
import subprocess
from pathlib import Path

import pytest

# The test camera's fixture, test_camera.
pytest_plugins = ["camdata.testing"]

REPOSITORY = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def include_dir() -> Path:
    return REPOSITORY / "include"


class Inspector:
    def __init__(self, program: str) -> None:
        self.program = program

    def run(self, *arguments: str) -> subprocess.CompletedProcess:
        return subprocess.run([self.program, *arguments], capture_output=True, check=False)

    def json(self, *arguments: str):
        """The JSON document of a command that succeeds; None when it fails
        (it then prints nothing on standard output)."""
        done = self.run(*arguments, "--json")
        if done.returncode != 0:
            assert done.stdout == b"", done.stdout
            return None
        return json.loads(done.stdout)


@pytest.fixture(scope="session")
def inspector() -> Inspector:
    program = os.environ.get("CAMDATA_INSPECTOR")
    if not program:
        pytest.skip("CAMDATA_INSPECTOR is not set (a build without the inspector)")
    return Inspector(program)


@pytest.fixture(scope="session")
def library_file() -> Path:
    named = os.environ.get("CAMDATA_LIBRARY")
    if not named:
        pytest.fail("CAMDATA_LIBRARY does not name the library under test")
    return Path(os.path.abspath(named))
