/*
 * Answers PTP requests from a recording instead of a model. RunReplay reads the recording and any
 * scenario, wraps them in one ReplayedCamera, and hands that camera to the network sessions, the
 * USB sessions and, through ReplayControl, to the control channel and scenario steps, so all of
 * them act on the same state. Its objects are locals declared in order of dependence, since C++
 * destroys them in reverse and many hold references or raw pointers to earlier ones. A step that
 * fails before the loop runs says why and returns 1.
 */
#include "ptpcam/serve/serve_replay.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/scenario.h"
#include "ptpcam/control/scenario_runner.h"
#include "ptpcam/ptpip/server.h"
#include "ptpcam/recording/recording_reader.h"
#include "ptpcam/replay/replay_control.h"
#include "ptpcam/replay/replay_session.h"
#include "ptpcam/replay/replayed_camera.h"
#include "ptpcam/serve/serve_command.h"
#include "ptpcam/serve/serve_control.h"
#include "tools/text/json_writer.h"
#ifdef CAMDATA_PTPCAM_USB_BUS
#include "ptpcam/usb/umockdev_bus.h"
#endif

namespace camdata::ptpcam::serve {

namespace {

// Also passed as the log sink of the server, the scenario runner and the control channel, so their
// lines carry the same prefix.
void Say(const std::string &line)
{
    std::fprintf(stderr, "camdata serve: %s\n", line.c_str());
    std::fflush(stderr);
}

// The USB device the replay is on: a camera recorded on USB as it was
// there (its ids, unless --usb-id says others, and its strings); else the
// ids of --usb-id (or the defaults), named as the camera named itself.
UsbDeviceIdentity UsbIdentity(const ServeOptions &options, const Recording &recording)
{
    const RecordedIdentity &recorded = recording.identity;
    UsbDeviceIdentity identity;
    identity.speed = options.usb_speed;
    identity.vendor_id = options.usb_vendor;
    identity.product_id = options.usb_product;
    if (recorded.transport == "usb") {
        // Only the ids give way to --usb-id; the strings below stay the recorded ones.
        if (!options.has_usb_id) {
            identity.vendor_id = recorded.vendor_id;
            identity.product_id = recorded.product_id;
        }
        identity.manufacturer = recorded.manufacturer;
        identity.product = recorded.product;
        identity.serial = recorded.serial;
        return identity;
    }
    identity.product = recorded.name.empty() ? "camdata replay" : recorded.name;
    return identity;
}

// The JSON fields and KEY=VALUE lines a host started later needs to see
// the bus.
std::string EnvironmentFields(const std::vector<std::pair<std::string, std::string>> &environment)
{
    // Begins with a comma because it is appended inside an object that already has fields. One
    // pair A, b gives: , "usb": "usb:001,002", "environment": {"A": "b"}. The port is fixed
    // because a replay puts a single camera on the bus.
    std::string fields = ", \"usb\": \"usb:001,002\", \"environment\": {";
    for (std::size_t i = 0; i < environment.size(); ++i) {
        fields += (i == 0 ? "" : ", ") + camdata::tool::JsonQuote(environment[i].first) + ": " +
                  camdata::tool::JsonQuote(environment[i].second);
    }
    return fields + "}";
}

}  // namespace

int RunReplay(const ServeOptions &given)
{
    // A copy, since StartServedChannel takes a pointer to options it may change, and the token is
    // read from this copy afterwards.
    ServeOptions options = given;
    Recording recording;
    std::string error;
    if (!ReadRecording(options.replay, &recording, &error)) {
        Say("the recording is refused: " + error);
        return 1;
    }
    Scenario scenario;
    if (!options.scenario.empty() && !LoadScenario(options.scenario, &scenario, &error)) {
        Say(error);
        return 1;
    }
    // Must come before the recording is moved into the camera below.
    const UsbDeviceIdentity usb_identity = UsbIdentity(options, recording);
    // The camera outlives the server and its sessions; a strict replay
    // stops the server once it runs.
    Server *running = nullptr;
    bool failed = false;
    replay::ReplayedCamera camera(
        std::move(recording),
        [&](const std::string &divergence) {
            // Without --replay-strict nothing happens here; the divergences are listed at the end.
            // `running` is captured by reference and is null until the server is made, so a strict
            // divergence must not be reported before then.
            if (options.replay_strict) {
                Say("--replay-strict: " + divergence);
                failed = true;
                running->Stop();
            }
        },
        options.faults);
    replay::ReplayControl controlled(camera);
    // Checked while the scenario is still whole: the runner takes it by move later.
    if (!options.scenario.empty() &&
        !CheckScenario(scenario, controlled, options.scenario, &error)) {
        Say(error);
        return 1;
    }

    ServerConfig config;
    config.host = options.host;
    // On USB, PTP/IP takes a free port unless told one.
    config.port = options.usb && !options.has_listen ? 0 : options.port;
    config.once = options.once;
    config.any_event_number = options.any_event_number;
    config.max_clients = options.once ? 1 : 4;
    config.stop_on_signals = true;
    config.identity = camera.identity();
    // Each call makes a new session over the one camera, so clients differ in session but not in
    // camera state.
    config.sessions = [&camera](std::uint32_t client) {
        return std::make_unique<replay::ReplaySession>(camera, client);
    };
    if (options.verbose) {
        config.log = Say;
    }
    std::unique_ptr<Server> server = std::make_unique<Server>(std::move(config));
    // Set before Listen and before anything can serve a request, so the strict callback has a
    // server to stop.
    running = server.get();
    if (!server->Listen(&error)) {
        Say(error);
        return 1;
    }
    // The control channel and the scenario share the server's thread, and
    // so the camera, with the sessions.
    ServerHost host(*server);
    CameraControl control(controlled, host);
    std::unique_ptr<ScenarioRunner> runner;
    if (!options.scenario.empty()) {
        runner = std::make_unique<ScenarioRunner>(server->context(), control, std::move(scenario),
                                                  options.verbose ? LogSink(Say) : LogSink());
    }
    ServedChannel channel;
    if (!StartServedChannel(&options, *server, {&control},
                            options.verbose ? LogSink(Say) : LogSink(), Say, &channel, &error)) {
        Say(error);
        return 1;
    }
    // The bus goes before the server, whose loop it calls into.
    std::vector<std::pair<std::string, std::string>> environment;
#ifdef CAMDATA_PTPCAM_USB_BUS
    std::unique_ptr<UmockdevBus> bus;
    // The bus hands its work to RunOnLoop, so USB requests reach the camera through the server's
    // loop, as network requests do.
    if (options.usb) {
        Server *loop = server.get();
        bus = std::make_unique<UmockdevBus>(
            [loop](const std::function<void()> &work) { loop->RunOnLoop(work); });
        if (!bus->AddCamera(usb_identity,
                            [&camera](std::uint32_t client) {
                                return std::make_unique<replay::ReplaySession>(camera, client);
                            },
                            &error)) {
            Say("--usb: " + error);
            return 1;
        }
        environment = bus->Environment();
        UmockdevBus *plugged = bus.get();
        // Camera 0 is the only one added. The reason for a failed unplug is written before the
        // call, so it is set even when Unplug succeeds and counts only when the result is false.
        host.set_plug([plugged](bool plug, std::string *why) {
            if (plug) {
                return plugged->Plug(0, why);
            }
            *why = "the camera is unplugged already";
            return plugged->Unplug(0);
        });
    }
#else
    if (options.usb) {
        Say("--usb: this camdata was built without umockdev (libumockdev-dev), so without USB");
        return 1;
    }
#endif
    // The port is asked of the server, because with port 0 in the config the options do not hold
    // the one in use.
    const std::string address = options.host + ":" + std::to_string(server->port());
    Say("replaying \"" + options.replay + "\" (" + std::to_string(camera.property_count()) +
        " properties) on " + address);
    if (channel.channel != nullptr) {
        Say(ControlLine(channel, options.token));
    }
    if (options.usb) {
        // Four hex digits, a colon and four more, zero-padded: 0x1234 and 0x00ab give "1234:00ab",
        // nine characters and the terminator.
        char ids[16];
        std::snprintf(ids, sizeof ids, "%04x:%04x", usb_identity.vendor_id, usb_identity.product_id);
        Say(std::string("on USB as usb:001,002 (") + ids + ")");
    }
    // Without a command, the environment a host started later needs.
    const bool tell_environment = options.usb && options.command.empty();
    if (options.json) {
        // Both trailing fields bring their own leading comma or are empty, so the object stays
        // valid JSON without them.
        std::printf("{\"replay\": %s, \"host\": %s, \"port\": %u%s%s}\n",
                    camdata::tool::JsonQuote(options.replay).c_str(),
                    camdata::tool::JsonQuote(options.host).c_str(),
                    static_cast<unsigned>(server->port()),
                    ControlFields(channel, options.token).c_str(),
                    tell_environment ? EnvironmentFields(environment).c_str() : "");
    } else if (tell_environment) {
        for (const auto &entry : environment) {
            std::printf("%s=%s\n", entry.first.c_str(), entry.second.c_str());
        }
    }
    // Flushed before the loop blocks: standard output to a pipe is buffered, and a reader waiting
    // for the port or environment would otherwise get nothing until the end.
    std::fflush(stdout);
    int status = 0;
    if (!options.command.empty()) {
        status = ServeCommand(options.command, environment, *server);
    } else {
        RunIgnoringSigpipe(*server);
    }

    const auto &divergences = camera.divergences();
    if (!divergences.empty()) {
        Say(std::to_string(divergences.size()) + " requests the recording does not answer:");
        for (const std::string &line : divergences) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
    }
    // A strict divergence outranks the command's status: a command that ends with 0 after one
    // still gives 1, while without one a status of 3 is returned as 3.
    return failed ? 1 : status;
}

}  // namespace camdata::ptpcam::serve
