// camdata connect FILE: a record made through a device connection, the
// simulated camera that FILE describes. The library builds the record as it
// would for a camera just plugged in; the twenty items are read as `show`
// reads them (items 18 and 19 ask the camera), and every call that the
// camera received is listed after them. With --record OUT the library
// reaches the camera through a RecordingConnection, which writes what it
// asked and what the camera answered to OUT, a description that `connect`
// replays.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "camdata/camdata.h"
#include "camdata/recording_connection.h"
#include "camdata/sim.h"
#include "tools/commands/commands.h"
#include "tools/answers/item_report.h"
#include "tools/commands/report_items.h"
#include "tools/text/json_writer.h"
#include "tools/answers/record_handle.h"
#include "tools/text/table.h"

namespace camdata::tool {
namespace {

// The device handle that the camera is reached by.
constexpr std::uint32_t kDeviceHandle = 1;

// A description file that cannot be read or parsed is bad input, like a
// malformed argument: exit status 2, with the loader's one line ("FILE:
// cannot be read: No such file or directory", "FILE: line 7: REASON", or
// for a file above the loader's limit "FILE: larger than 1048576 bytes"). There is no hint to --help: the
// problem is in the file, not on the command line.
Outcome BadDescription(const Command &command, const std::string &problem)
{
    Outcome outcome;
    outcome.status = kExitUsage;
    outcome.error = std::string("camdata ") + command.name + ": " + problem;
    return outcome;
}

bool LoadDescription(const std::string &path, camdata::sim::CameraDescription *description,
                     std::string *problem)
{
    try {
        return camdata::sim::LoadCameraDescription(path, description, problem);
    } catch (const std::exception &) {
        // Only memory running out gets here.
        *problem = path + ": cannot be read: out of memory";
        return false;
    }
}

std::vector<std::string> CallTexts(const camdata::sim::SimulatedCamera &camera)
{
    std::vector<std::string> texts;
    for (const camdata::sim::Call &call : camera.calls()) {
        texts.push_back(camdata::sim::FormatCall(call));
    }
    return texts;
}

std::string RenderText(const std::vector<DecodedItem> &items,
                       const std::vector<std::string> &calls)
{
    Table table({{"#", Align::kRight}, {"call", Align::kLeft}});
    for (std::size_t i = 0; i < calls.size(); ++i) {
        table.AddRow({std::to_string(i + 1), calls[i]});
    }
    return ItemReportText(items) + "\ncamera calls\n" + table.Render("  ");
}

std::string RenderJson(const std::vector<DecodedItem> &items,
                       const std::vector<std::string> &calls)
{
    JsonWriter json;
    json.BeginObject();
    WriteItemsJson(json, items);
    json.Key("camera_calls");
    json.BeginArray();
    for (const std::string &call : calls) {
        json.String(call);
    }
    json.EndArray();
    json.EndObject();
    return json.Document();
}

// Makes the record through `connection` (the camera itself, or a recorder
// around it) and reads its items.
Outcome MakeAndShow(const Command &self, const ParsedArguments &arguments, const std::string &path,
                    DeviceConnection *connection, const camdata::sim::SimulatedCamera &camera)
{
    RecordHandle record;
    const std::uint32_t result =
        QsCamDataResetByConnection(connection, kDeviceHandle, record.slot());
    if (result != RESULT_OK) {
        std::string what = "no record from the camera that " + path + " describes";
        if (!camera.calls().empty()) {
            what += " (its last call: " + camdata::sim::FormatCall(camera.calls().back()) + ")";
        }
        return Refused(self, result, what);
    }

    std::vector<DecodedItem> items;
    Outcome failure;
    if (!ReadReportItems(self, record.get(), &items, &failure)) {
        return failure;
    }
    const std::vector<std::string> calls = CallTexts(camera);
    return Success(arguments.Has("json") ? RenderJson(items, calls) : RenderText(items, calls));
}

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    const std::string &path = arguments.Positionals()[0];
    const std::string *recordTo = arguments.Value("record");
    if (arguments.Has("redact") && recordTo == nullptr) {
        return UsageError(self, "--redact needs --record OUT");
    }
    camdata::sim::CameraDescription description;
    std::string problem;
    if (!LoadDescription(path, &description, &problem)) {
        return BadDescription(self, problem);
    }

    camdata::sim::SimulatedCamera camera(description);
    if (recordTo == nullptr) {
        return MakeAndShow(self, arguments, path, &camera, camera);
    }
    // The recording is written whatever the library made of the camera:
    // a refused record is what a recording is for.
    camdata::RecordingConnection recorder(camera);
    const Outcome shown = MakeAndShow(self, arguments, path, &recorder, camera);
    camdata::RecordingOptions options;
    options.origin = "camdata connect --record, the simulated camera of " + path;
    options.redact = arguments.Has("redact");
    std::string writeProblem;
    try {
        if (!recorder.WriteDescription(*recordTo, options, &writeProblem)) {
            return Unreadable(self, writeProblem);
        }
    } catch (const std::exception &) {
        return Unreadable(self, *recordTo + ": cannot be written: out of memory");
    }
    return shown;
}

}  // namespace

const Command &ConnectCommand()
{
    static const Command command = {
        "connect",
        "Make a record through a simulated camera, show its items and the camera's calls",
        "FILE",
        "FILE describes one simulated camera, a line per entry (the format is in\n"
        "sim/README.md; samples are in sim/samples/, installed under\n"
        "share/camdata/samples/). The library makes the record as for a camera just\n"
        "plugged in (QsCamDataResetByConnection, device handle 1): a camera that names\n"
        "a catalogue model gets the catalogue's record, any other one a record built\n"
        "from its answers. All twenty items are printed as 'camdata show' prints them;\n"
        "items 18 and 19 of a record built from the camera are asked of the camera.\n"
        "Then every call the camera received, in order.\n"
        "\n"
        "With --record OUT the library asks the camera through a recorder, which\n"
        "writes every call and answer to OUT as a description that 'camdata connect\n"
        "OUT' replays with the same items and calls (sim/README.md, \"Recordings\");\n"
        "--redact writes the bytes that the library does not read as zeros and names\n"
        "the fields replaced in OUT's comments.\n"
        "\n"
        "A file that cannot be read or parsed, or that is larger than 1 MiB, is a\n"
        "usage error (exit status 2); a record that the library refuses to make\n"
        "exits with status 1.\n",
        {{"record", true}, {"redact", false}},
        {{"--record OUT", "write the camera's calls and answers to OUT, a description to replay"},
         {"--redact", "with --record: the bytes the library does not read written as zeros"}},
        {"FILE"},
        1,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
