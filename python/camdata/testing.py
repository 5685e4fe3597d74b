"""A test camera for a host's tests: `camdata serve` started on a free
loopback port, driven from the test through its control channel.

    from camdata.testing import TestCamera

    with TestCamera("Model K10", images=2) as camera:
        run_host_under_test(camera.host, camera.port)   # a PTP/IP client
        camera.wait_operation("OpenSession")
        pictures = camera.press_shutter(wait=True)       # a capture made on the body
        camera.card_remove()
        print([picture.name for picture in pictures], camera.operations()[-1].name)

Each control command is one method; a command the camera refuses raises
ControlError with the camera's reason, and a wait that runs out raises
WaitTimeout saying what was awaited and what happened instead. The camera
is stopped at the end of the `with` block; `returncode` and `log` (its
standard error) then say how it ended, and a camera that did not end
cleanly raises CameraExitError.

For pytest the module is a plugin (registered by the package's `pytest11`
entry point, or with `pytest_plugins = ["camdata.testing"]` from a source
tree): `test_camera` is one camera for a test, its arguments from a
`@pytest.mark.camera("Model K10", images=1)` mark; `camera_factory` makes
as many as a test asks for, each stopped at the test's end. A failing test's
report gains a section for each camera it started: the log's tail, the
state and the last operations the hosts performed.

The program is `program`, else the one the CAMDATA_SERVE environment
variable names, else `camdata` on the path.
"""

from __future__ import annotations

import errno
import fcntl
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import warnings
from dataclasses import dataclass, field
from typing import Any, Callable, Iterable, Iterator, Sequence

__all__ = ["CameraExitError", "CameraWarning", "ControlError", "Event", "Operation", "Picture",
           "TestCamera", "WaitTimeout", "camera_factory", "test_camera"]

PROGRAM_VARIABLE = "CAMDATA_SERVE"
# How long the camera has to start, and to stop once asked.
START_SECONDS = 20.0
STOP_SECONDS = 10.0
# How often a wait for an event asks the camera again.
EVENT_POLL_SECONDS = 0.01
# The lines of the log, and the operations, a failing test's report shows.
REPORT_LOG_LINES = 40
REPORT_OPERATIONS = 20

# The events the camera raises, by name.
EVENT_NAMES = {
    0x4002: "ObjectAdded",
    0x4003: "ObjectRemoved",
    0x4004: "StoreAdded",
    0x4005: "StoreRemoved",
    0x4006: "DevicePropChanged",
    0x4007: "ObjectInfoChanged",
    0x400A: "StoreFull",
    0x400C: "StorageInfoChanged",
    0x400D: "CaptureComplete",
}
EVENT_CODES = {name: code for code, name in EVENT_NAMES.items()}
ASSOCIATION_FORMAT = "0x3001"  # a folder


class ControlError(Exception):
    """The camera refused a control command; `reply` is its whole answer."""

    def __init__(self, command: dict[str, Any], reply: dict[str, Any]) -> None:
        super().__init__(f"{command.get('command')}: {reply.get('error', reply)}")
        self.command = command
        self.reply = reply


class WaitTimeout(AssertionError):
    """A wait ran out: the message says what was awaited and what happened
    instead. An AssertionError, so that pytest reports a failed test."""


class CameraExitError(Exception):
    """The camera did not start, or did not end cleanly."""


class CameraWarning(UserWarning):
    """Something around the camera went wrong and was mended (a control
    socket closed under the fixture)."""


def _number(text: str | int) -> int:
    return text if isinstance(text, int) else int(text, 0)


@dataclass(frozen=True)
class Operation:
    """One operation a host performed, as the camera recorded it."""

    number: int          # 1 for the run's first, and on
    client: int          # the client's connection number
    name: str            # "GetObject"
    code: int            # 0x1009
    params: tuple[int, ...]
    response: int        # 0x2001
    response_name: str   # "OK"
    bytes_in: int        # the host's data phase
    bytes_out: int       # the camera's data phase
    ms: int              # milliseconds since the camera started

    @property
    def handle(self) -> int | None:
        """The first parameter (an object handle, for the object operations)."""
        return self.params[0] if self.params else None

    @property
    def ok(self) -> bool:
        return self.response == 0x2001

    @classmethod
    def from_reply(cls, raw: dict[str, Any]) -> Operation:
        return cls(raw["number"], raw["client"], raw["operation"], _number(raw["code"]),
                   tuple(raw["params"]), _number(raw["response"]), raw["response_name"],
                   raw["bytes_in"], raw["bytes_out"], raw["ms"])

    def __str__(self) -> str:
        params = ", ".join(f"0x{p:X}" for p in self.params)
        return (f"#{self.number} client {self.client} {self.name or hex(self.code)}({params}) "
                f"-> {self.response_name or hex(self.response)} "
                f"[{self.bytes_in} in, {self.bytes_out} out, {self.ms} ms]")


@dataclass(frozen=True)
class Event:
    """One event the camera raised, whether or not a client was there to be
    told (`sent`). `event["code"]` reads the camera's own report ("0x400D")."""

    number: int
    name: str            # "CaptureComplete"
    code: int            # 0x400D
    transaction: int     # 0: the camera's own
    params: tuple[int, ...]
    ms: int
    sent: bool           # False: no client had a session open
    raw: dict[str, Any] = field(repr=False, compare=False, default_factory=dict)

    def __getitem__(self, key: str) -> Any:
        return self.raw[key]

    @classmethod
    def from_reply(cls, raw: dict[str, Any]) -> Event:
        code = _number(raw["code"])
        return cls(raw["number"], EVENT_NAMES.get(code, hex(code)), code, raw["transaction"],
                   tuple(raw["params"]), raw["ms"], raw["sent"], raw)

    def __str__(self) -> str:
        params = ", ".join(f"0x{p:X}" for p in self.params)
        return f"#{self.number} {self.name}({params}){'' if self.sent else ' unsent'}"


@dataclass(frozen=True)
class Picture:
    """A picture a capture made: its handle and file name on the card."""

    handle: int
    name: str
    size: int


class TestCamera:
    """One `camdata serve` for the length of a `with` block. Every option of
    `camdata serve` is a keyword: host and port (where hosts connect; the
    default, a free port on loopback, keeps cameras of parallel tests
    apart), images, files, storages, card_size, capture_ms, faults,
    scenario (a file, or a list of steps as dicts), serial, name, context,
    any_event_number, verbose, upload_memory, idle_control_ms, token (the
    control channel's, given or drawn); usb (the camera on an emulated USB
    bus as well, `--usb`), with usb_id ("VID:PID") and usb_speed ("high" or
    "super"), and models (every camera's model, the first `model`: each a
    camera of its own on the bus, as `--model` repeated); replay (a recording made by `camdata record`, served instead
    of a model, and driven by the same methods as far as the recording allows) with replay_strict. On USB, `environment` holds the variables a host is started
    with, and `run(args)` runs one under it; `cameras` holds each camera's
    model, serial and USB port, and a request (`command(..., camera=2)`,
    `unplug(camera=2)`) is for the first camera unless it names another."""

    __test__ = False  # not a test class, whatever module imports it

    def __init__(self, model: str = "Model K10", images: int | None = None,
                 files: str | os.PathLike | None = None, faults: Iterable[str] = (),
                 scenario: str | os.PathLike | Sequence[dict[str, Any]] | None = None,
                 serial: str | None = None, program: str | None = None,
                 card_size: int | str | None = None, *, host: str = "127.0.0.1",
                 port: int = 0, capture_ms: int | None = None, storages: int | None = None,
                 name: str | None = None, context: int | None = None,
                 any_event_number: bool = False, verbose: bool = False, usb: bool = False,
                 usb_id: str | None = None, usb_speed: str | None = None,
                 upload_memory: int | str | None = None, idle_control_ms: int | None = None,
                 token: str | None = None, replay: str | os.PathLike | None = None,
                 replay_strict: bool = False, models: Sequence[str] | None = None) -> None:
        self.models = tuple(models) if models else (model,)
        self.model = self.models[0]
        self.images = images
        self.files = files
        self.card_size = card_size
        self.faults = tuple(faults)
        self.scenario = scenario
        self.serial = serial
        self.listen_host = host
        self.listen_port = port
        self.capture_ms = capture_ms
        self.storages = storages
        self.name = name
        self.context = context
        self.any_event_number = any_event_number
        self.verbose = verbose
        self.usb = usb
        self.usb_id = usb_id
        self.usb_speed = usb_speed
        self.upload_memory = upload_memory
        self.idle_control_ms = idle_control_ms
        self.token = token
        self.replay = replay
        self.replay_strict = replay_strict
        # On USB: what a host needs in its environment to see the camera,
        # and each camera's model, serial and port ("usb:001,002").
        self.environment: dict[str, str] = {}
        self.cameras: list[dict[str, str]] = []
        self.program = program or os.environ.get(PROGRAM_VARIABLE) or shutil.which("camdata")
        self.host = ""
        self.port = 0
        self.control_port = 0
        self.returncode: int | None = None
        self.notes: list[str] = []  # what the fixture mended, for the report
        self._log: list[bytes] = []
        self._process: subprocess.Popen | None = None
        self._log_reader: threading.Thread | None = None
        self._control: socket.socket | None = None
        self._token = ""
        self._buffer = b""
        self._reopened = False
        self._scenario_file: str | None = None
        self._events_seen = 0   # the number of the last event a wait returned
        self._last: dict[str, Any] = {}  # the state and operations when stopped

    # The camera's life.

    def __enter__(self) -> TestCamera:
        # A camera started already (start() by hand) is taken as it is: a
        # second start would leave the first program running unseen.
        if self._process is None:
            self.start()
        return self

    def __exit__(self, kind, value, traceback) -> None:
        self.stop(check=kind is None)

    def arguments(self) -> list[str]:
        """The command line the camera is started with."""
        if self.program is None:
            raise CameraExitError(f"no camdata program: set {PROGRAM_VARIABLE} or put camdata "
                                  "on the path")
        listen = f"[{self.listen_host}]" if ":" in self.listen_host else self.listen_host
        # A replay is the recorded camera, in place of a model.
        camera = (["--model", self.model] if self.replay is None
                  else ["--replay", os.fspath(self.replay)])
        arguments = [self.program, "serve", *camera, "--listen", f"{listen}:{self.listen_port}",
                     "--control", "127.0.0.1:0", "--json"]
        default_images = self.images is None and self.files is None and self.replay is None
        options: list[tuple[str, Any]] = [
            ("--files",     None if self.files is None else os.fspath(self.files)),
            ("--images",    3 if default_images else self.images),
            ("--storages",  self.storages),
            ("--card-size", self.card_size),
            ("--capture-ms", self.capture_ms),
            ("--serial",    self.serial),
            ("--name",      self.name),
            ("--context",   self.context),
            ("--scenario",  self._scenario_path()),
            ("--usb-id",    self.usb_id if self.usb else None),
            ("--usb-speed", self.usb_speed if self.usb else None),
            ("--upload-memory",   self.upload_memory),
            ("--idle-control-ms", self.idle_control_ms),
            ("--token",           self.token),
        ]
        for option, value in options:
            if value is not None:
                arguments += [option, str(value)]
        for rule in self.faults:
            arguments += ["--fault", rule]
        if self.any_event_number:
            arguments.append("--any-event-number")
        if self.verbose:
            arguments.append("--verbose")
        if self.usb:
            arguments.append("--usb")
        for model in self.models[1:]:
            arguments += ["--model", model]
        if self.replay_strict:
            arguments.append("--replay-strict")
        return arguments

    def _scenario_path(self) -> str | None:
        if self.scenario is None or isinstance(self.scenario, (str, os.PathLike)):
            return None if self.scenario is None else os.fspath(self.scenario)
        if self._scenario_file is None:
            descriptor, path = tempfile.mkstemp(prefix="camdata-scenario-", suffix=".jsonl")
            with os.fdopen(descriptor, "w") as file:
                for step in self.scenario:
                    file.write(json.dumps(step) + "\n")
            self._scenario_file = path
        return self._scenario_file

    def start(self) -> None:
        if self._process is not None:
            raise CameraExitError("the camera is running already (stop() it first)")
        self._process = subprocess.Popen(self.arguments(), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._log_reader = threading.Thread(target=self._read_log, daemon=True)
        self._log_reader.start()
        try:
            self._take_into_use()
        except BaseException:
            # A camera that started but could not be taken into use (a
            # refused token, a channel that did not answer) is stopped, not
            # left running after the test.
            if self._process is not None:
                self.stop(check=False)
            raise

    def _take_into_use(self) -> None:
        line = _read_line(self._process.stdout, START_SECONDS)
        if not line:
            self.stop(check=False)
            raise CameraExitError(f"camdata serve did not start (exit {self.returncode}): "
                                  f"{self.log.strip()}")
        said = json.loads(line)
        self.host = said["host"]
        self.port = said["port"]
        self.control_port = said.get("control_port", 0)
        self.environment = dict(said.get("environment", {}))
        self.cameras = list(said.get("cameras", []))
        self._token = self.token if self.token is not None else said["control_token"]
        self._connect()
        _started.append(self)
        # DeviceInfo's SerialNumber: the one given, else the one drawn for the
        # run; a replay's is the recording's, which its state does not tell.
        self.serial = self.state().get("serial", self.serial)
        if not self.cameras and "usb" in said:
            self.cameras = [{"model": self.model, "serial": self.serial, "usb": said["usb"]}]

    def _connect(self) -> None:
        connection = socket.create_connection(("127.0.0.1", self.control_port),
                                              timeout=START_SECONDS)
        # Never one of descriptors 0-2: a host under test that closes what it
        # takes for its standard input or output must not close this.
        if connection.fileno() <= 2:
            moved = fcntl.fcntl(connection.fileno(), fcntl.F_DUPFD_CLOEXEC, 3)
            connection.close()
            connection = socket.socket(fileno=moved)
        self._control = connection
        self._buffer = b""
        # The camera serves its TCP control channel only to whoever gives
        # the token it said at the start.
        connection.settimeout(START_SECONDS)
        connection.sendall(json.dumps({"token": self._token}).encode() + b"\n")
        if not json.loads(self._read_reply()).get("ok"):
            raise CameraExitError(f"the control channel refused the token: {self.log.strip()}")

    def stop(self, check: bool = True) -> int | None:
        """Stops the camera and returns its exit status (0: ended cleanly);
        with `check`, one that did not end cleanly raises CameraExitError."""
        if self._control is not None:
            # What the report of a failing test shows, kept while it can be asked.
            try:
                self._last = {"state": self.command("state", timeout=2.0),
                              "operations": self.operations()[-REPORT_OPERATIONS:]}
            except (OSError, ValueError, ControlError, CameraExitError):
                pass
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
            # The log is whole once its reader has seen the end of the
            # program's standard error (a message written just before the
            # exit may still be on its way).
            if self._log_reader is not None:
                self._log_reader.join(STOP_SECONDS)
                self._log_reader = None
            self._process.stdout.close()
            self._process = None
            if self._scenario_file is not None:
                os.unlink(self._scenario_file)
                self._scenario_file = None
            if check and self.returncode != 0:
                raise CameraExitError(f"camdata serve ended with {self.returncode}: "
                                      f"{self.log.strip()}")
        return self.returncode

    @property
    def running(self) -> bool:
        return self._process is not None

    @property
    def log(self) -> str:
        """What the camera wrote on standard error so far."""
        return b"".join(self._log).decode("utf-8", "replace")

    def log_tail(self, lines: int = REPORT_LOG_LINES) -> str:
        return "\n".join(self.log.splitlines()[-lines:])

    def _read_log(self) -> None:
        process = self._process
        if process is None or process.stderr is None:
            return
        for line in process.stderr:
            self._log.append(line)
        process.stderr.close()

    # The control channel.

    def command(self, command: str, timeout: float = 30.0, **fields: Any) -> dict[str, Any]:
        """Sends one control request and returns its reply; a refusal raises
        ControlError."""
        if self._control is None:
            raise CameraExitError("the camera is not running")
        request = {"command": command, **fields}
        line = json.dumps(request).encode() + b"\n"
        try:
            self._control.settimeout(timeout)
            self._control.sendall(line)
        except OSError as error:
            if error.errno != errno.EBADF or self._reopened:
                raise
            # Nothing of the request went out: it is sent again, once.
            self._reopen()
            self._control.settimeout(timeout)
            self._control.sendall(line)
        reply = json.loads(self._read_reply())
        if not reply.get("ok"):
            raise ControlError(request, reply)
        return reply

    def _reopen(self) -> None:
        closed = self._control.fileno() if self._control is not None else -1
        note = (f"the control socket (descriptor {closed}) was closed under TestCamera, most "
                "likely by the host under test closing a descriptor it does not own (as "
                "libgphoto2 does after a lost connection); reopened it once")
        self.notes.append(note)
        warnings.warn(note, CameraWarning, stacklevel=3)
        self._reopened = True
        try:
            self._control.detach()
        except OSError:
            pass
        # The camera takes a few control clients at a time, and the closed
        # one may not have been seen to go yet: tried until one is served.
        deadline = time.monotonic() + START_SECONDS
        while True:
            try:
                self._connect()
                self._control.settimeout(2.0)
                self._control.sendall(b'{"command": "clock"}\n')
                if json.loads(self._read_reply()).get("ok"):
                    return
            except (OSError, CameraExitError, ValueError):
                pass
            if self._control is not None:
                self._control.close()
            if time.monotonic() > deadline:
                raise CameraExitError(f"the control channel could not be reopened: "
                                      f"{self.log.strip()}")
            time.sleep(0.05)

    def _read_reply(self) -> bytes:
        while b"\n" not in self._buffer:
            chunk = self._control.recv(65536)
            if not chunk:
                raise CameraExitError(f"the control channel closed: {self.log.strip()}")
            self._buffer += chunk
        line, self._buffer = self._buffer.split(b"\n", 1)
        return line

    # The camera's body, card, battery and power.

    def press_shutter(self, wait: bool = False, timeout: float = 10.0) -> list[Picture] | None:
        """Takes a picture as the body's shutter does. With `wait`, returns
        once the capture is complete, with the pictures it made."""
        if not wait:
            self.command("press-shutter")
            return None
        before = self._last_event()
        self.command("press-shutter")
        self.wait_event("CaptureComplete", timeout=timeout, since=before)
        added = [e.params[0] for e in self._events(before)
                 if e.name == "ObjectAdded" and e.params]
        objects = {o["handle"]: o for o in self.state()["objects"]}
        return [Picture(h, objects[h]["name"], objects[h]["size"]) for h in added
                if h in objects and objects[h].get("format") != ASSOCIATION_FORMAT]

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

    def unplug(self, camera: int | None = None) -> None:
        """Pulls the USB cable (usb=True) of the first camera, or of
        `camera` (from 1): transfers in flight fail, the device leaves the
        bus; the camera keeps its state."""
        self.command("unplug", **({} if camera is None else {"camera": camera}))

    def plug(self, camera: int | None = None) -> None:
        self.command("plug", **({} if camera is None else {"camera": camera}))

    def run(self, args: Sequence[str], **kwargs: Any) -> subprocess.CompletedProcess:
        """Runs a host under the camera's USB bus (usb=True): `args` with
        this environment and `environment`; the rest as subprocess.run
        takes it (output captured as text unless told otherwise)."""
        if not self.environment:
            raise CameraExitError("run() needs a camera on USB (TestCamera(usb=True))")
        env = dict(kwargs.pop("env", None) or os.environ)
        env.update(self.environment)
        kwargs.setdefault("capture_output", True)
        kwargs.setdefault("text", True)
        return subprocess.run(list(args), env=env, **kwargs)

    def power_on(self) -> None:
        self.command("power", action="on")

    def clock(self) -> str:
        """The camera's clock now, as DateTime reads ("20270102T030405")."""
        return self.command("clock")["clock"]

    def set_clock(self, when: str) -> str:
        """Sets the camera's clock (PTP's form: YYYYMMDDThhmmss, optionally
        .s and a zone); it runs on from there. Returns it as read back."""
        return self.command("clock", set=when)["clock"]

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

    # What the camera holds, and what the hosts did.

    def state(self) -> dict[str, Any]:
        return self.command("state")

    def events(self, since: int = 0) -> list[Event]:
        """Every event the camera raised (after the one numbered `since`),
        oldest first, whether or not a client was connected to be told."""
        return self._events(since)

    def sent_events(self) -> list[dict[str, Any]]:
        """The events each client's event connection was given (client,
        code, transaction, params, sent)."""
        return self.command("events", since=2**63)["events"]

    def operations(self, since: int = 0) -> list[Operation]:
        """The operations the hosts performed (after the one numbered
        `since`), oldest first."""
        return [Operation.from_reply(raw)
                for raw in self.command("operations", since=since)["operations"]]

    def _events(self, since: int) -> list[Event]:
        return [Event.from_reply(raw) for raw in self.command("events", since=since)["raised"]]

    def _last_event(self) -> int:
        raised = self._events(self._events_seen)
        return raised[-1].number if raised else self._events_seen

    # Waits.

    def wait_event(self, kind: str | int, timeout: float = 10.0, since: int | None = None,
                   params: Sequence[int] | None = None) -> Event:
        """Returns the first event of `kind` (a name such as "ObjectAdded",
        or a code) after the one the last wait returned (or after the one
        numbered `since`), with `params` when given: the camera's own
        events too, whether or not a host is connected."""
        code = _number(EVENT_CODES.get(kind, kind)) if isinstance(kind, str) else kind
        wanted = EVENT_NAMES.get(code, hex(code))
        start = self._events_seen if since is None else since
        deadline = time.monotonic() + timeout
        seen: list[Event] = []
        cursor = start
        while True:
            for event in self._events(cursor):
                cursor = event.number
                if event.code == code and (params is None or
                                           list(event.params[:len(params)]) == list(params)):
                    self._events_seen = max(self._events_seen, event.number)
                    return event
                seen.append(event)
            if time.monotonic() > deadline:
                instead = ", ".join(str(e) for e in seen[-20:]) or "no event at all"
                raise WaitTimeout(f"waited {timeout:g} s for event {wanted}"
                                  f"{'' if params is None else f' with params {list(params)}'}; "
                                  f"the camera raised instead: {instead}")
            time.sleep(EVENT_POLL_SECONDS)

    def wait_operation(self, operation: str | int, timeout: float = 10.0,
                       count: int | None = None) -> dict[str, Any]:
        """Returns once a host has performed `operation` (its next one, or
        `count` in all), with the camera's reply (count, response)."""
        before = self.operations()
        try:
            return self.wait(operation, timeout_ms=int(timeout * 1000), count=count)
        except ControlError as error:
            if "timed out" not in str(error):
                raise
            since = before[-1].number if before else 0
            done = self.operations(since)
            instead = "; ".join(str(o) for o in done[-REPORT_OPERATIONS:]) or "no operation"
            raise WaitTimeout(f"waited {timeout:g} s for the host's {operation}"
                              f"{'' if count is None else f' (count {count})'}: "
                              f"{error.reply.get('error')}; the hosts performed instead: "
                              f"{instead}") from None

    def wait(self, operation: str | int, timeout_ms: int = 10000,
             count: int | None = None) -> dict[str, Any]:
        """Returns once the host has performed `operation` (its next one, or
        `count` in all); one not performed in time raises ControlError."""
        fields: dict[str, Any] = {"operation": operation, "timeout_ms": timeout_ms}
        if count is not None:
            fields["count"] = count
        return self.command("wait", timeout=timeout_ms / 1000 + 30, **fields)

    # A failing test's report.

    def report(self) -> str:
        """The camera's log tail, its state and the last operations, for a
        failing test's report."""
        state: dict[str, Any] | None = None
        operations: list[Operation] = []
        if self.running:
            try:
                state = self.state()
                operations = self.operations()[-REPORT_OPERATIONS:]
            except (OSError, ValueError, ControlError, CameraExitError) as error:
                self.notes.append(f"the camera could not be asked for its state: {error}")
        else:
            state = self._last.get("state")
            operations = self._last.get("operations", [])
        lines = [f"camdata serve --model {self.model!r} on {self.host}:{self.port}"
                 f"{'' if self.running else f', ended with {self.returncode}'}"]
        lines += [f"note: {note}" for note in self.notes]
        if state is not None:
            summary = {key: state.get(key) for key in
                       ("serial", "powered", "battery", "card", "clock", "storages", "clients",
                        "faults")}
            lines.append("state: " + json.dumps(summary))
            lines.append("objects: " + ", ".join(f"{o['handle']} {o.get('name', '')}"
                                                   for o in state.get("objects", [])))
        lines.append(f"last {len(operations)} operations:")
        lines += [f"  {operation}" for operation in operations]
        lines.append(f"log (last {REPORT_LOG_LINES} lines):")
        lines += [f"  {line}" for line in self.log_tail().splitlines()]
        return "\n".join(lines)


# The cameras started since the current test began (the plugin empties it).
_started: list[TestCamera] = []


def _read_line(stream, seconds: float) -> bytes:
    """One line of `stream`, or b"" when none comes within `seconds`."""
    got: list[bytes] = []
    reader = threading.Thread(target=lambda: got.append(stream.readline()), daemon=True)
    reader.start()
    reader.join(seconds)
    return got[0] if got else b""


try:
    import pytest
except ImportError:  # the plugin is for pytest only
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

    @pytest.fixture
    def camera_factory() -> Iterator[Callable[..., TestCamera]]:
        """Makes started TestCameras (the same arguments as TestCamera), as
        many as a test wants; each is stopped at the test's end, and one
        that did not end cleanly fails it."""
        cameras: list[TestCamera] = []

        def make(*args: Any, **kwargs: Any) -> TestCamera:
            camera = TestCamera(*args, **kwargs)
            camera.start()
            cameras.append(camera)
            return camera

        yield make
        failures = []
        for camera in reversed(cameras):
            try:
                camera.stop()
            except CameraExitError as error:
                failures.append(str(error))
        if failures:
            raise CameraExitError("; ".join(failures))

    def pytest_configure(config) -> None:
        config.addinivalue_line("markers", "camera(model, **options): the test_camera's "
                                           "arguments (TestCamera's)")

    @pytest.hookimpl(tryfirst=True)
    def pytest_runtest_setup(item) -> None:
        del _started[:]

    @pytest.hookimpl(hookwrapper=True)
    def pytest_runtest_makereport(item, call):
        outcome = yield
        report = outcome.get_result()
        if report.failed and report.when in ("setup", "call"):
            for number, camera in enumerate(_started, 1):
                report.sections.append((f"camdata test camera {number} ({camera.model})",
                                        camera.report()))
