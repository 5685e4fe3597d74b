#include "ptpcam/serve/serve_run.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>


#include "ptpcam/camera/camera.h"
#include "ptpcam/camera/camera_identity.h"
#include "ptpcam/camera/library_property_source.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/control_channel.h"
#include "ptpcam/control/scenario.h"
#include "ptpcam/control/scenario_runner.h"
#include "ptpcam/control/server_timer.h"
#include "ptpcam/images/capture_time.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/images/model_sizes.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptpip/server.h"
#include "ptpcam/serve/bus_camera_host.h"
#include "ptpcam/serve/serve_command.h"
#include "ptpcam/serve/serve_control.h"
#include "ptpcam/serve/serve_options.h"
#include "ptpcam/serve/serve_replay.h"
#include "ptpcam/serve/serve_sizes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/storage/start_images.h"
#include "tools/text/json_writer.h"
#include "tools/text/program_name.h"
#ifdef CAMDATA_PTPCAM_USB_BUS
#include "ptpcam/usb/umockdev_bus.h"
#endif

namespace camdata::ptpcam::serve {
namespace {

// The parts of one run, each made from the ones before it; they last until
// the run ends, and go in the reverse order.
struct Served {
    ServeOptions options;
    std::unique_ptr<LibraryPropertySource> source;
    ModelSizes sizes;
    std::unique_ptr<StandardProperties> standard;
    std::unique_ptr<EmulatedCamera> camera;
    Scenario scenario;
    ImageMaker maker;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Server> server;
    std::unique_ptr<ServerTimer> timer;
    std::unique_ptr<ServerHost> host;
    std::unique_ptr<BusCameraHost> bus_host;  // a camera on the bus only: its host
    std::unique_ptr<CameraControl> control;
    // With --usb and a repeated --model, the cameras after the first, each
    // made as the first is (its own card, state and control) and on the
    // bus only. They outlive the bus, which calls into them, and go before
    // the runner and the channel, which reach them.
    std::vector<std::unique_ptr<Served>> others;
    std::unique_ptr<ScenarioRunner> runner;
    ServedChannel channel;
    // With --usb: the device's identity and the bus; it goes before the
    // server, whose loop it calls into.
    UsbDeviceIdentity usb_identity;
    std::vector<std::pair<std::string, std::string>> usb_environment;
#ifdef CAMDATA_PTPCAM_USB_BUS
    std::unique_ptr<UmockdevBus> bus;
#endif
};

void Say(const std::string &line)
{
    std::fprintf(stderr, "camdata serve: %s\n", line.c_str());
    std::fflush(stderr);
}

// The steps below say why they fail and return false.
bool Refuse(const std::string &why)
{
    Say(why);
    return false;
}

LogSink VerboseLog(const Served &served)
{
    return served.options.verbose ? Say : LogSink();
}

std::int64_t Now()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The library's answers, with the standard properties a host names added
// where the model answers no such code. A camera given no serial number
// draws one, so that two on one machine differ.
bool MakeCamera(Served &served, const ModelSuggestion &suggestion)
{
    const ServeOptions &options = served.options;
    served.source = std::make_unique<LibraryPropertySource>(options.model, options.has_context,
                                                            options.context);
    served.sizes = ReadModelSizes(options.model);
    served.standard = std::make_unique<StandardProperties>(
        *served.source, served.sizes, PtpDateTime(CaptureTimeFromUnix(Now())));
    served.camera = std::make_unique<EmulatedCamera>(
        *served.standard, options.model, options.serial.empty() ? RandomSerial() : options.serial,
        options.name);
    std::vector<std::uint8_t> ignored;
    const auto &codes = served.camera->property_codes();
    if (std::none_of(codes.begin(), codes.end(), [&](std::uint16_t code) {
            return served.source->Describe(code, &ignored);
        })) {
        return Refuse("model \"" + options.model + "\" answers no property code" +
                      (options.has_context ? " with context " + std::to_string(options.context)
                                           : "") +
                      (suggestion ? suggestion(options.model) : ""));
    }
    return true;
}

bool ReadScenario(Served &served)
{
    std::string error;
    if (!served.options.scenario.empty() &&
        !LoadScenario(served.options.scenario, &served.scenario, &error)) {
        return Refuse(error);
    }
    const std::size_t cameras = served.options.models.size();
    for (const ScenarioStep &step : served.scenario.steps) {
        if (step.request.camera > cameras) {
            return Refuse("line " + std::to_string(step.line) + ": \"camera\": " +
                          std::to_string(step.request.camera) + ", but the run serves " +
                          std::to_string(cameras) + (cameras == 1 ? " camera" : " cameras"));
        }
    }
    return true;
}

// Whether a card of --card-size takes one picture at the model's largest
// size (what a capture makes unless a host chose another); else why not.
bool CardTakesAPicture(const Served &served, std::string *error)
{
    const ServeOptions &options = served.options;
    const ModelSizes &sizes = served.sizes;
    const ImageSize &largest = sizes.sizes.empty() ? kDefaultImageSize : sizes.sizes.front();
    ImageRequest wanted;
    wanted.model_name = options.model;
    wanted.width = largest.width;
    wanted.height = largest.height;
    wanted.image_number = 1;
    wanted.thumb_width = sizes.thumb_width;
    wanted.thumb_height = sizes.thumb_height;
    const std::uint64_t bytes = served.maker.Make(wanted).jpeg.size();
    if (bytes <= options.card_size) {
        return true;
    }
    *error = "--card-size " + std::to_string(options.card_size) +
             " is too small for one picture: one at " + std::to_string(largest.width) + "x" +
             std::to_string(largest.height) + " takes " + std::to_string(bytes) + " bytes";
    return false;
}

// Memory cards with images made at the model's catalogue sizes (largest
// first), taken a second apart up to now.
bool MakeCards(Served &served)
{
    const ServeOptions &options = served.options;
    StoreOptions card;
    card.storage_count = options.storages;
    card.capacity_bytes = options.card_size;
    served.store = std::make_unique<ObjectStore>(card);
    const std::int64_t now = Now();
    std::uint16_t made = 0;
    std::string error;
    try {
        if (options.has_card_size && !CardTakesAPicture(served, &error)) {
            return Refuse(error);
        }
        made = AddStartImages(*served.store, served.maker, options.model, served.sizes,
                              options.images, now - static_cast<std::int64_t>(options.images));
    } catch (const std::exception &e) {
        return Refuse(std::string("cannot make the images: ") + e.what());
    }
    if (made != kRcOk) {
        return Refuse("the memory card holds fewer than " + std::to_string(options.images) +
                      " images: it is full");
    }
    return true;
}

// The storage: a folder as it is, or memory cards.
bool MakeStorage(Served &served)
{
    if (served.options.files.empty()) {
        const std::string difference = SizesDifference(served.options.model, served.sizes);
        if (!difference.empty()) {
            Say(difference);
        }
        return MakeCards(served);
    }
    std::string error;
    std::vector<std::string> left_out;
    served.store = ObjectStore::FromFolder(served.options.files, &error, &left_out);
    // A hostile tree could leave something out of thousands of folders:
    // the first lines say where, one more line how many more.
    constexpr std::size_t kLeftOutLines = 20;
    for (std::size_t i = 0; i < left_out.size() && i < kLeftOutLines; ++i) {
        Say(left_out[i]);
    }
    if (left_out.size() > kLeftOutLines) {
        Say("--files: and " + std::to_string(left_out.size() - kLeftOutLines) +
            " more folders of which a part is left out");
    }
    return served.store != nullptr || Refuse(error);
}

// The camera's state lasts the run: what one client sets, the next sees.
void MakeState(Served &served)
{
    CameraSetup setup;
    setup.faults = served.options.faults;
    setup.store = served.store.get();
    setup.images = &served.maker;
    setup.sizes = served.sizes;
    setup.capture_time = std::chrono::milliseconds(served.options.capture_ms);
    setup.upload_budget = served.options.upload_memory;
    served.state = std::make_unique<CameraState>(*served.camera, std::move(setup));
}

// The cameras after the first (--usb with a repeated --model), each made
// as the first is, from the options with its own model and serial number.
bool MakeOtherCameras(Served &served, const ModelSuggestion &suggestion)
{
    const ServeOptions &options = served.options;
    for (std::size_t i = 1; i < options.models.size(); ++i) {
        auto other = std::make_unique<Served>();
        other->options = options;
        other->options.model = options.models[i];
        other->options.serial = CameraSerial(options.serial, i);
        if (!MakeCamera(*other, suggestion) || !MakeStorage(*other)) {
            return false;
        }
        MakeState(*other);
        served.others.push_back(std::move(other));
    }
    return true;
}

bool Listen(Served &served)
{
    const ServeOptions &options = served.options;
    ServerConfig config;
    config.host = options.host;
    // On USB, PTP/IP takes a free port unless told one: the usual one may
    // be another camera's.
    config.port = options.usb && !options.has_listen ? 0 : options.port;
    config.once = options.once;
    config.any_event_number = options.any_event_number;
    // One session means one client.
    config.max_clients = options.once ? 1 : 4;
    config.stop_on_signals = true;
    config.identity = IdentityOf(*served.camera);
    config.sessions = Session::Factory(*served.state);
    if (options.verbose) {
        config.log = Say;
    }
    served.server = std::make_unique<Server>(std::move(config));
    std::string error;
    return served.server->Listen(&error) || Refuse(error);
}

// A capture's pictures are made on the server's loop, after its answer.
// The control channel and the scenario share the server's thread, and so
// the camera's state, with the sessions.
bool StartControl(Served &served)
{
    served.timer = std::make_unique<ServerTimer>(*served.state, *served.server);
    served.host = std::make_unique<ServerHost>(*served.server);
    served.control = std::make_unique<CameraControl>(*served.state, *served.host);
    // The other cameras share the loop, and so its timers, with the first.
    std::vector<CameraControl *> controls = {served.control.get()};
    for (const auto &other : served.others) {
        other->timer = std::make_unique<ServerTimer>(*other->state, *served.server);
        other->bus_host = std::make_unique<BusCameraHost>();
        other->control = std::make_unique<CameraControl>(*other->state, *other->bus_host);
        controls.push_back(other->control.get());
    }
    if (!served.options.scenario.empty()) {
        served.runner = std::make_unique<ScenarioRunner>(
            served.server->context(), controls, std::move(served.scenario), VerboseLog(served));
    }
    std::string error;
    return StartServedChannel(&served.options, *served.server, controls, VerboseLog(served), Say,
                              &served.channel, &error) ||
           Refuse(error);
}

// The USB port a host names camera `index` (from 0) by: bus 1, devices
// 2, 3, ... in the order of --model.
std::string UsbPort(std::size_t index)
{
    char port[24];
    std::snprintf(port, sizeof port, "usb:001,%03u", static_cast<unsigned>(index + 2));
    return port;
}

// The cameras on an emulated USB bus, their calls run on the server's loop
// with everything else that touches them.
bool StartUsb(Served &served)
{
    const ServeOptions &options = served.options;
    if (!options.usb) {
        return true;
    }
#ifdef CAMDATA_PTPCAM_USB_BUS
    Server *server = served.server.get();
    served.bus = std::make_unique<UmockdevBus>(
        [server](const std::function<void()> &work) { server->RunOnLoop(work); });
    UmockdevBus *bus = served.bus.get();
    std::vector<Served *> cameras = {&served};
    for (const auto &other : served.others) {
        cameras.push_back(other.get());
    }
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        Served &camera = *cameras[index];
        UsbDeviceIdentity &identity = camera.usb_identity;
        identity.vendor_id = options.usb_vendor;
        identity.product_id = options.usb_product;
        identity.speed = options.usb_speed;
        identity.product = options.name.empty() ? camera.options.model : options.name;
        identity.serial = camera.camera->serial();
        std::string error;
        if (!bus->AddCamera(identity, Session::Factory(*camera.state), &error)) {
            return Refuse("--usb: " + error);
        }
        ServerHost::Plug plug = [bus, index](bool plugged, std::string *why) {
            if (plugged) {
                return bus->Plug(index, why);
            }
            *why = "the camera is unplugged already";
            return bus->Unplug(index);
        };
        if (index == 0) {
            served.host->set_plug(std::move(plug));
        } else {
            camera.bus_host->set_plug(std::move(plug));
        }
    }
    served.usb_environment = bus->Environment();
    return true;
#else
    return Refuse("--usb: this camdata was built without umockdev (libumockdev-dev), so "
                  "without USB");
#endif
}

// Where the camera listens: lines on standard error, and with --json one
// JSON line on standard output.
void Announce(const Served &served)
{
    const ServeOptions &options = served.options;
    Say("serving \"" + options.model + "\" (" +
        std::to_string(served.camera->property_codes().size()) + " properties, serial " +
        served.camera->serial() + ") on " + ServedAddress(options.host, served.server->port()));
    if (served.channel.channel != nullptr) {
        Say(ControlLine(served.channel, options.token));
    }
    if (options.usb) {
        char ids[16];
        std::snprintf(ids, sizeof ids, "%04x:%04x", options.usb_vendor, options.usb_product);
        Say("on USB as " + UsbPort(0) + " (" + ids + ")");
        for (std::size_t i = 0; i < served.others.size(); ++i) {
            const Served &other = *served.others[i];
            Say("camera " + std::to_string(i + 2) + ": serving \"" + other.options.model + "\" (" +
                std::to_string(other.camera->property_codes().size()) + " properties, serial " +
                other.camera->serial() + ") on USB only as " + UsbPort(i + 1) + " (" + ids + ")");
        }
    }
    // Without a command, the environment a host started later needs.
    const bool environment = options.usb && options.command.empty();
    if (!options.json) {
        for (const auto &entry : environment ? served.usb_environment
                                             : decltype(served.usb_environment)()) {
            std::printf("%s=%s\n", entry.first.c_str(), entry.second.c_str());
        }
        std::fflush(stdout);
        return;
    }
    std::string usb_fields;
    if (environment) {
        std::string fields = ", \"usb\": \"" + UsbPort(0) + "\", \"environment\": {";
        for (std::size_t i = 0; i < served.usb_environment.size(); ++i) {
            fields += (i == 0 ? "" : ", ") + camdata::tool::JsonQuote(served.usb_environment[i].first) +
                      ": " + camdata::tool::JsonQuote(served.usb_environment[i].second);
        }
        usb_fields = fields + "}";
    }
    // Several cameras: each one's model, serial number and USB port.
    if (!served.others.empty()) {
        std::string list;
        const auto add = [&list](const Served &camera, std::size_t index) {
            list += std::string(list.empty() ? "" : ", ") +
                    "{\"model\": " + camdata::tool::JsonQuote(camera.options.model) +
                    ", \"serial\": " + camdata::tool::JsonQuote(camera.camera->serial()) +
                    ", \"usb\": " + camdata::tool::JsonQuote(UsbPort(index)) + "}";
        };
        add(served, 0);
        for (std::size_t i = 0; i < served.others.size(); ++i) {
            add(*served.others[i], i + 1);
        }
        usb_fields += ", \"cameras\": [" + list + "]";
    }
    const std::string control_fields = ControlFields(served.channel, options.token);
    std::printf("{\"model\": %s, \"host\": %s, \"port\": %u%s%s}\n",
                camdata::tool::JsonQuote(options.model).c_str(),
                camdata::tool::JsonQuote(options.host).c_str(),
                static_cast<unsigned>(served.server->port()), control_fields.c_str(),
                usb_fields.c_str());
    std::fflush(stdout);
}

}  // namespace

int RunServe(int argc, char **argv) { return RunServe("camdata", argc, argv); }

int RunServe(const char *program, int argc, char **argv, const ModelSuggestion &suggestion)
{
    Served served;
    std::string error;
    if (!ParseServeOptions(argc, argv, &served.options, &error)) {
        Say(error + "; try '" + camdata::tool::ProgramName(program) + " serve --help'");
        return 2;
    }
    if (served.options.help) {
        std::fputs(ServeUsage().c_str(), stdout);
        return 0;
    }
    if (!served.options.replay.empty()) {
        return RunReplay(served.options);
    }
    if (!MakeCamera(served, suggestion) || !ReadScenario(served) || !MakeStorage(served)) {
        return 1;
    }
    MakeState(served);
    if (!MakeOtherCameras(served, suggestion)) {
        return 1;
    }
    if (!Listen(served) || !StartControl(served) || !StartUsb(served)) {
        return 1;
    }
    Announce(served);
    Server &server = *served.server;
    if (!served.options.command.empty()) {
        return ServeCommand(served.options.command, served.usb_environment, server);
    }
    RunIgnoringSigpipe(server);
    return 0;
}

}  // namespace camdata::ptpcam::serve
