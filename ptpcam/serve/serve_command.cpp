#include "ptpcam/serve/serve_command.h"

#include <algorithm>
#include <chrono>
#include <csignal>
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
#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/control_channel.h"
#include "ptpcam/control/scenario.h"
#include "ptpcam/control/scenario_runner.h"
#include "ptpcam/control/server_timer.h"
#include "ptpcam/images/capture_time.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/images/model_sizes.h"
#include "ptpcam/camera/library_property_source.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/storage/start_images.h"
#include "ptpcam/ptpip/server.h"
#include "tools/answers/enumerated_names.h"
#include "tools/text/program_name.h"
#include "tools/text/json_writer.h"
#include "ptpcam/serve/serve_options.h"
#include "ptpcam/serve/serve_sizes.h"
#include "tools/text/suggestion.h"
#include "tools/text/text_quote.h"

namespace camdata {
namespace serve {
namespace {

using ptpcam::CameraState;
using ptpcam::EmulatedCamera;
using ptpcam::ImageMaker;
using ptpcam::LibraryPropertySource;
using ptpcam::ModelSizes;
using ptpcam::ObjectStore;
using ptpcam::ReadModelSizes;
using ptpcam::Server;
using ptpcam::ServerConfig;
using ptpcam::Session;
using ptpcam::StandardProperties;
using ptpcam::PtpDateTime;
using ptpcam::CaptureTimeFromUnix;
using ptpcam::StoreOptions;
using ptpcam::AddStartImages;

void Say(const std::string &line)
{
    std::fprintf(stderr, "camdata serve: %s\n", line.c_str());
    std::fflush(stderr);
}

std::string Address(const std::string &host, unsigned port)
{
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// "; did you mean ..." among the names the property tables list.
std::string ModelSuggestion(const std::string &model)
{
    std::vector<std::string> names;
    std::uint32_t result = 0;
    std::string problem;
    return camdata::tool::ReadEnumeratedNames(&names, &result, &problem)
               ? camdata::tool::DidYouMeanName(model, names)
               : "";
}

// Whether a card of --card-size takes one picture at the model's largest
// size (what a capture makes unless a host chose another); else why not.
bool CardTakesAPicture(const ImageMaker &maker, const ServeOptions &options,
                       const ModelSizes &sizes, std::string *error)
{
    const ptpcam::ImageSize &largest =
        sizes.sizes.empty() ? ptpcam::kDefaultImageSize : sizes.sizes.front();
    ptpcam::ImageRequest wanted;
    wanted.model_name = options.model;
    wanted.width = largest.width;
    wanted.height = largest.height;
    wanted.image_number = 1;
    wanted.thumb_width = sizes.thumb_width;
    wanted.thumb_height = sizes.thumb_height;
    const std::uint64_t bytes = maker.Make(wanted).jpeg.size();
    if (bytes <= options.card_size) {
        return true;
    }
    *error = "--card-size " + std::to_string(options.card_size) +
             " is too small for one picture: one at " + std::to_string(largest.width) + "x" +
             std::to_string(largest.height) + " takes " + std::to_string(bytes) + " bytes";
    return false;
}

}  // namespace

int RunServe(int argc, char **argv) { return RunServe("camdata", argc, argv); }

int RunServe(const char *program, int argc, char **argv)
{
    ServeOptions options;
    std::string error;
    if (!ParseServeOptions(argc, argv, &options, &error)) {
        Say(error + "; try '" + camdata::tool::ProgramName(program) + " serve --help'");
        return 2;
    }
    if (options.help) {
        std::fputs(kServeUsage, stdout);
        return 0;
    }

    // The library's answers, with the standard properties a host names
    // added where the model answers no such code.
    const LibraryPropertySource source(options.model, options.has_context, options.context);
    const ModelSizes sizes = ReadModelSizes(options.model);
    const StandardProperties standard(
        source, sizes, PtpDateTime(CaptureTimeFromUnix(static_cast<std::int64_t>(std::time(nullptr)))));
    // A camera given no serial number draws one, so that two on one
    // machine differ.
    const EmulatedCamera camera(standard, options.model,
                                options.serial.empty() ? ptpcam::RandomSerial() : options.serial,
                                options.name);
    std::vector<std::uint8_t> ignored;
    const auto &codes = camera.property_codes();
    if (std::none_of(codes.begin(), codes.end(),
                     [&](std::uint16_t code) { return source.Describe(code, &ignored); })) {
        Say("model \"" + options.model + "\" answers no property code" +
            (options.has_context ? " with context " + std::to_string(options.context) : "") +
            ModelSuggestion(options.model));
        return 1;
    }

    ptpcam::Scenario scenario;
    if (!options.scenario.empty() && !ptpcam::LoadScenario(options.scenario, &scenario, &error)) {
        Say(error);
        return 1;
    }

    // The storage: a folder as it is, or memory cards with images made at
    // the model's catalogue sizes (largest first), taken a second apart
    // up to now.
    const std::string difference =
        options.files.empty() ? SizesDifference(options.model, sizes) : "";
    if (!difference.empty()) {
        Say(difference);
    }
    const ImageMaker maker;
    std::unique_ptr<ObjectStore> store;
    if (!options.files.empty()) {
        store = ObjectStore::FromFolder(options.files, &error);
        if (store == nullptr) {
            Say(error);
            return 1;
        }
    } else {
        StoreOptions card;
        card.storage_count = options.storages;
        card.capacity_bytes = options.card_size;
        store = std::make_unique<ObjectStore>(card);
        const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
        std::uint16_t made = 0;
        try {
            if (options.has_card_size && !CardTakesAPicture(maker, options, sizes, &error)) {
                Say(error);
                return 1;
            }
            made = AddStartImages(*store, maker, options.model, sizes, options.images,
                                  now - static_cast<std::int64_t>(options.images));
        } catch (const std::exception &e) {
            Say(std::string("cannot make the images: ") + e.what());
            return 1;
        }
        if (made != ptpcam::kRcOk) {
            Say("the memory card holds fewer than " + std::to_string(options.images) +
                " images: it is full");
            return 1;
        }
    }

    ptpcam::CameraSetup setup;
    setup.faults = options.faults;
    setup.store = store.get();
    setup.images = &maker;
    setup.sizes = sizes;
    setup.capture_time = std::chrono::milliseconds(options.capture_ms);
    // The camera's state lasts the run: what one client sets, the next sees.
    CameraState state(camera, std::move(setup));

    ServerConfig config;
    config.host = options.host;
    config.port = options.port;
    config.once = options.once;
    config.any_event_number = options.any_event_number;
    // One session means one client.
    config.max_clients = options.once ? 1 : 4;
    config.stop_on_signals = true;
    config.identity = ptpcam::IdentityOf(camera);
    config.sessions = Session::Factory(state);
    if (options.verbose) {
        config.log = Say;
    }
    Server server(std::move(config));
    if (!server.Listen(&error)) {
        Say(error);
        return 1;
    }

    // A capture's pictures are made on the server's loop, after its answer.
    ptpcam::ServerTimer timer(state, server);

    // The control channel shares the server's thread, and so the camera's
    // state, with the sessions.
    ptpcam::ServerHost host(server);
    ptpcam::CameraControl control(state, host);
    std::unique_ptr<ptpcam::ScenarioRunner> runner;
    if (!options.scenario.empty()) {
        runner = std::make_unique<ptpcam::ScenarioRunner>(
            server.context(), control, std::move(scenario),
            options.verbose ? Say : ptpcam::LogSink());
    }
    std::unique_ptr<ptpcam::ControlChannel> channel;
    ptpcam::ControlAddress control_address;
    std::string control_text;
    if (!options.control.empty()) {
        ptpcam::ParseControlAddress(options.control, &control_address);
        channel = std::make_unique<ptpcam::ControlChannel>(server.context(), control,
                                                           options.verbose ? Say : ptpcam::LogSink());
        if (!channel->Listen(control_address, &error)) {
            Say(error);
            return 1;
        }
        control_text = control_address.unix_socket
                           ? control_address.path
                           : Address(control_address.host, channel->port());
        channel->Start();
    }
    Say("serving \"" + options.model + "\" (" + std::to_string(camera.property_codes().size()) +
        " properties, serial " + camera.serial() + ") on " + Address(options.host, server.port()));
    if (channel != nullptr) {
        Say("control channel on " + control_text);
    }
    if (options.json) {
        std::string control_fields;
        if (channel != nullptr) {
            control_fields = ", \"control\": " + camdata::tool::JsonQuote(control_text);
            if (!control_address.unix_socket) {
                control_fields += ", \"control_port\": " + std::to_string(channel->port());
            }
        }
        std::printf("{\"model\": %s, \"host\": %s, \"port\": %u%s}\n",
                    camdata::tool::JsonQuote(options.model).c_str(),
                    camdata::tool::JsonQuote(options.host).c_str(),
                    static_cast<unsigned>(server.port()), control_fields.c_str());
        std::fflush(stdout);
    }

    // A closed standard error must not end the server; sockets send with
    // MSG_NOSIGNAL already.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_pipe {};
    sigaction(SIGPIPE, &ignore, &old_pipe);
    server.Run();
    sigaction(SIGPIPE, &old_pipe, nullptr);
    return 0;
}

}  // namespace serve
}  // namespace camdata
