"""A test camera for a host's tests: `camdata serve` started on a free
loopback port, driven from the test through its control channel.

    from camdata.testing import TestCamera

    with TestCamera("Model K10", images=2) as camera:
        run_host_under_test(camera.host, camera.port)   # a PTP/IP client
        camera.wait("OpenSession")
        camera.press_shutter()                           # a capture made on the body
        camera.card_remove()
        print(camera.state()["objects"])

Each control command is one method; a command the camera refuses raises
ControlError with the camera's reason. The camera is stopped at the end of
the `with` block; `returncode` and `log` (its standard error) then say how
it ended, and a camera that did not end cleanly raises CameraExitError.

For pytest, `test_camera` is a fixture built on it (load this module as a
plugin: `pytest_plugins = ["camdata.testing"]`); a `camera` mark passes the
arguments: `@pytest.mark.camera("Model K10", images=1)`.

The program is `program`, else the one the CAMDATA_SERVE environment
variable names, else `camdata` on the path.
"""

from __future__ import annotations

import json
import os
import shutil
import socket
import subprocess
import threading
from typing import Any, Iterable, Iterator

__all__ = ["CameraExitError", "ControlError", "TestCamera", "test_camera"]

PROGRAM_VARIABLE = "CAMDATA_SERVE"
# How long the camera has to start, and to stop once asked.
START_SECONDS = 20.0
STOP_SECONDS = 10.0


class ControlError(Exception):
    """The camera refused a control command; `reply` is its whole answer."""

    def __init__(self, command: dict[str, Any], reply: dict[str, Any]) -> None:
        super().__init__(f"{command.get('command')}: {reply.get('error', reply)}")
        self.command = command
        self.reply = reply


class CameraExitError(Exception):
    """The camera did not start, or did not end cleanly."""


class TestCamera:
    """One `camdata serve` for the length of a `with` block."""

    __test__ = False  # not a test class, whatever module imports it

    def __init__(self, model: str, images: int = 3, files: str | os.PathLike | None = None,
                 faults: Iterable[str] = (), scenario: str | os.PathLike | None = None,
                 serial: str | None = None, program: str | None = None,
                 card_size: int | str | None = None) -> None:
        self.model = model
        self.images = images
        self.files = files
        self.card_size = card_size
        self.faults = tuple(faults)
        self.scenario = scenario
        self.serial = serial
        self.program = program or os.environ.get(PROGRAM_VARIABLE) or shutil.which("camdata")
        self.host = ""
        self.port = 0
        self.returncode: int | None = None
        self._log: list[bytes] = []
        self._process: subprocess.Popen | None = None
        self._control: socket.socket | None = None
        self._replies: Iterator[bytes] | None = None

    # The camera's life.

    def __enter__(self) -> TestCamera:
        self.start()
        return self

    def __exit__(self, kind, value, traceback) -> None:
        self.stop(check=kind is None)

    def arguments(self) -> list[str]:
        """The command line the camera is started with."""
        if self.program is None:
            raise CameraExitError(f"no camdata program: set {PROGRAM_VARIABLE} or put camdata "
                                  "on the path")
        arguments = [self.program, "serve", "--model", self.model, "--listen", "127.0.0.1:0",
                     "--control", "127.0.0.1:0", "--json"]
        if self.files is not None:
            arguments += ["--files", os.fspath(self.files)]
        else:
            arguments += ["--images", str(self.images)]
        if self.card_size is not None:
            arguments += ["--card-size", str(self.card_size)]
        for rule in self.faults:
            arguments += ["--fault", rule]
        if self.scenario is not None:
            arguments += ["--scenario", os.fspath(self.scenario)]
        if self.serial is not None:
            arguments += ["--serial", self.serial]
        return arguments

    def start(self) -> None:
        self._process = subprocess.Popen(self.arguments(), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        threading.Thread(target=self._read_log, daemon=True).start()
        line = _read_line(self._process.stdout, START_SECONDS)
        if not line:
            self.stop(check=False)
            raise CameraExitError(f"camdata serve did not start (exit {self.returncode}): "
                                  f"{self.log.strip()}")
        said = json.loads(line)
        self.host = said["host"]
        self.port = said["port"]
        self._control = socket.create_connection((said["host"], said["control_port"]),
                                                 timeout=START_SECONDS)
        self._replies = iter(self._control.makefile("rb"))
        # DeviceInfo's SerialNumber: the one given, else the one drawn for the run.
        self.serial = self.state()["serial"]

    def stop(self, check: bool = True) -> int | None:
        """Stops the camera and returns its exit status (0: ended cleanly);
        with `check`, one that did not end cleanly raises CameraExitError."""
        if self._control is not None:
            self._control.close()
            self._control = None
        if self._process is not None:
            if self._process.poll() is None:
                self._process.terminate()
            try:
                self.returncode = self._process.wait(STOP_SECONDS)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self.returncode = self._process.wait()
            self._process.stdout.close()
            self._process = None
            if check and self.returncode != 0:
                raise CameraExitError(f"camdata serve ended with {self.returncode}: "
                                      f"{self.log.strip()}")
        return self.returncode

    @property
    def log(self) -> str:
        """What the camera wrote on standard error so far."""
        return b"".join(self._log).decode("utf-8", "replace")

    def _read_log(self) -> None:
        process = self._process
        if process is None or process.stderr is None:
            return
        for line in process.stderr:
            self._log.append(line)
        process.stderr.close()

    # The control commands.

    def command(self, command: str, timeout: float = 30.0, **fields: Any) -> dict[str, Any]:
        """Sends one control request and returns its reply; a refusal raises
        ControlError."""
        if self._control is None or self._replies is None:
            raise CameraExitError("the camera is not running")
        request = {"command": command, **fields}
        self._control.settimeout(timeout)
        self._control.sendall(json.dumps(request).encode() + b"\n")
        line = next(self._replies, b"")
        if not line:
            raise CameraExitError(f"the control channel closed: {self.log.strip()}")
        reply = json.loads(line)
        if not reply.get("ok"):
            raise ControlError(request, reply)
        return reply

    def press_shutter(self) -> None:
        self.command("press-shutter")

    def set(self, code: int, value: int | str | list[int]) -> None:
        self.command("set", property=code, value=value)

    def battery(self, level: int) -> None:
        self.command("battery", level=level)

    def card_remove(self) -> None:
        self.command("card", action="remove")

    def card_insert(self) -> None:
        self.command("card", action="insert")

    def card_fill(self, free: int) -> None:
        """Leaves `free` bytes free on the card, the rest taken by what no
        host sees."""
        self.command("card", action="fill", free=free)

    def power_off(self) -> None:
        self.command("power", action="off")

    def power_on(self) -> None:
        self.command("power", action="on")

    def fault_add(self, rule: str, client: int | str | None = None) -> None:
        """Adds a fault rule for every client, or for one: a connection
        number that `state()["clients"]` lists, or "next" for the next
        client to connect."""
        fields: dict[str, Any] = {"rule": rule}
        if client is not None:
            fields["client"] = client
        self.command("fault", action="add", **fields)

    def fault_clear(self, client: int | str | None = None) -> int:
        """Drops every fault rule, or one client's; returns how many went."""
        fields: dict[str, Any] = {} if client is None else {"client": client}
        return int(self.command("fault", action="clear", **fields)["cleared"])

    def state(self) -> dict[str, Any]:
        return self.command("state")

    def events(self) -> list[dict[str, Any]]:
        return self.command("events")["events"]

    def wait(self, operation: str | int, timeout_ms: int = 10000,
             count: int | None = None) -> dict[str, Any]:
        """Returns once the host has performed `operation` (its next one, or
        `count` in all); one not performed in time raises ControlError."""
        fields: dict[str, Any] = {"operation": operation, "timeout_ms": timeout_ms}
        if count is not None:
            fields["count"] = count
        return self.command("wait", timeout=timeout_ms / 1000 + 30, **fields)


def _read_line(stream, seconds: float) -> bytes:
    """One line of `stream`, or b"" when none comes within `seconds`."""
    got: list[bytes] = []
    reader = threading.Thread(target=lambda: got.append(stream.readline()), daemon=True)
    reader.start()
    reader.join(seconds)
    return got[0] if got else b""


try:
    import pytest
except ImportError:  # the fixture is for pytest only
    pytest = None

if pytest is not None:
    @pytest.fixture
    def test_camera(request) -> Iterator[TestCamera]:
        """A TestCamera for one test; `@pytest.mark.camera(...)` gives its
        arguments (default: Model K10 with three images)."""
        mark = request.node.get_closest_marker("camera")
        args = mark.args if mark is not None and mark.args else ("Model K10",)
        kwargs = mark.kwargs if mark is not None else {}
        with TestCamera(*args, **kwargs) as camera:
            yield camera

    def pytest_configure(config) -> None:
        config.addinivalue_line("markers", "camera(model, **options): the test_camera's arguments")
