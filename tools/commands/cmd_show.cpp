// camdata show NAME-OR-ID: every data item of one catalogue model; with
// --recording FILE, of the model a recorded camera names in its DeviceInfo,
// the record a host that passes that name would get.
#include <string>

#include "camdata/camdata.h"
#include "tools/commands/commands.h"
#include "tools/commands/recorded_camera.h"
#include "tools/text/hex.h"
#include "tools/answers/item_report.h"
#include "tools/commands/report_items.h"
#include "tools/text/json_writer.h"
#include "tools/text/number.h"
#include "tools/answers/record_handle.h"
#include "tools/answers/refusal_text.h"
#include "tools/text/text_quote.h"

namespace camdata::tool {
namespace {

// The file and the camera of `camdata show --recording`.
struct RecordingQuery {
    const std::string *file = nullptr;  // null: the model was asked by name or id
    RecordedCamera camera;
};

std::string RenderJson(const std::string &query, bool by_id, std::uint32_t id,
                       const RecordingQuery &recording, const std::vector<DecodedItem> &items)
{
    JsonWriter json;
    json.BeginObject();
    json.Key("query");
    json.BeginObject();
    if (recording.file != nullptr) {
        json.Member("recording", *recording.file);
        json.Member("manufacturer", recording.camera.manufacturer);
    }
    if (by_id) {
        json.Member("id", id);
    } else {
        json.Member("name", query);
    }
    json.EndObject();
    WriteItemsJson(json, items);
    json.EndObject();
    return json.Document();
}

// The two lines before the record of a recorded camera.
std::string RecordingHeader(const RecordingQuery &recording)
{
    return "recording " + *recording.file + ": Manufacturer " + Quoted(recording.camera.manufacturer) +
           ", Model " + Quoted(recording.camera.model) + "\n" +
           "the catalogue row that answers to " + Quoted(recording.camera.model) + ":\n\n";
}

Outcome Run(const Command &self, const ParsedArguments &arguments)
{
    RecordingQuery recording;
    recording.file = arguments.Value("recording");
    if (recording.file != nullptr) {
        if (!arguments.Positionals().empty() || arguments.Has("name")) {
            return UsageError(self, "--recording FILE names the model itself: give no NAME-OR-ID");
        }
        std::string problem;
        if (!ReadRecordedCamera(*recording.file, &recording.camera, &problem)) {
            return Unreadable(self, problem);
        }
    } else if (arguments.Positionals().empty()) {
        return UsageError(self, "missing NAME-OR-ID");
    }
    const std::string &query =
        recording.file != nullptr ? recording.camera.model : arguments.Positionals()[0];
    const bool by_id = recording.file == nullptr && !arguments.Has("name") && LooksNumeric(query);
    std::uint32_t id = 0;
    RecordHandle record;
    std::uint32_t result = RESULT_OK;
    if (by_id) {
        std::string problem;
        if (!ParseU32(query, &id, &problem)) {
            return UsageError(self, "model id " + ArgumentQuoted(query) + ": " + problem);
        }
        result = QsCamDataResetByID(id, record.slot());
        if (result != RESULT_OK) {
            return Refused(self, result, CatalogueIdRefusal(id));
        }
    } else {
        result = QsCamDataResetByModelName(query.c_str(), record.slot());
        if (result != RESULT_OK && recording.file != nullptr) {
            return Refused(self, result,
                           "recording " + *recording.file + ": the camera names itself " +
                               Quoted(query) + " (Manufacturer " + Quoted(recording.camera.manufacturer) +
                               "): " + CatalogueNameRefusal(query) +
                               "; a host that passes that name gets a record built from the "
                               "camera's own device information instead");
        }
        if (result != RESULT_OK) {
            return Refused(self, result, CatalogueNameRefusal(query));
        }
    }

    std::vector<DecodedItem> items;
    Outcome failure;
    if (!ReadReportItems(self, record.get(), &items, &failure)) {
        return failure;
    }
    if (arguments.Has("json")) {
        return Success(RenderJson(query, by_id, id, recording, items));
    }
    return Success((recording.file != nullptr ? RecordingHeader(recording) : "") + ItemReportText(items));
}

}  // namespace

const Command &ShowCommand()
{
    static const Command command = {
        "show",
        "Print all twenty data items of one catalogue model",
        "[--name] NAME-OR-ID | --recording FILE",
        "NAME-OR-ID is a model name, matched as the library matches it (exactly):\n"
        "a row with an alias list answers to its aliases and not to its name, any\n"
        "other row to its whole name ('camdata models' lists both). Or a model id in\n"
        "decimal or 0x hex. An argument that starts with a digit is an id; --name\n"
        "takes it as a name.\n"
        "--recording FILE reads a recording of a camera (camdata record) and shows\n"
        "the row that answers to the Model its DeviceInfo gives, the record a host\n"
        "that passes that name gets.\n",
        {{"name", false}, {"recording", true}},
        {{"--name", "take NAME-OR-ID as a name even when it starts with a digit"},
         {"--recording FILE", "the model a recorded camera names (docs/recording.md)"}},
        {"NAME-OR-ID"},
        0,
        Run,
    };
    return command;
}

}  // namespace camdata::tool
