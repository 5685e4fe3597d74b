#include "ptpcam/recording/recording_reader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "ptpcam/recording/base64_text.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/hex_text.h"
#include "ptpcam/recording/recording_fields.h"
#include "ptpcam/recording/recording_writer.h"
#include "ptpcam/recording/sha256.h"

namespace camdata {
namespace ptpcam {

namespace {

using Json = nlohmann::json;

constexpr std::uint64_t kMaxU16 = 0xFFFF;
constexpr std::uint64_t kMaxU32 = 0xFFFFFFFF;
constexpr std::size_t kMaxParams = 5;

class LineParser {
public:
    LineParser(const std::string &folder, Recording *recording)
        : folder_(folder), recording_(recording)
    {
    }

    // "" when the line was taken, else what is wrong with it.
    std::string Take(const Json &line, bool first);

private:
    bool Number(const Json &line, const char *field, std::uint64_t most, std::uint64_t *value);
    bool Bytes(const Json &line, std::vector<std::uint8_t> *bytes);
    bool File(const Json &line, RecordedFile *file);
    bool List(const Json &line, const char *field, std::size_t most,
              std::vector<std::uint32_t> *values);
    bool Data(const Json &line, const char *field, bool *has, std::vector<std::uint8_t> *bytes);
    bool Check(const std::string &wrong);

    std::string TakeHeader(const Json &line);
    std::string TakeKind(const std::string &kind, const Json &line);

    const std::string &folder_;
    Recording *recording_;
    std::string wrong_;
};

bool LineParser::Number(const Json &line, const char *field, std::uint64_t most,
                        std::uint64_t *value)
{
    const auto found = line.find(field);
    if (found == line.end()) {
        wrong_ = std::string("no \"") + field + "\"";
        return false;
    }
    if (!ReadNumberField(*found, most, value)) {
        wrong_ = std::string("\"") + field + "\" is not a number up to " + std::to_string(most);
        return false;
    }
    return true;
}

bool LineParser::Check(const std::string &wrong)
{
    if (!wrong.empty()) {
        wrong_ = wrong;
        return false;
    }
    return true;
}

// "data" (hex) or "base64", one of them, with "size" its length.
bool LineParser::Bytes(const Json &line, std::vector<std::uint8_t> *bytes)
{
    std::uint64_t size = 0;
    if (!Number(line, "size", kMaxRecordingLineBytes, &size)) {
        return false;
    }
    const auto hex = line.find("data");
    const auto base64 = line.find("base64");
    if (hex != line.end() && base64 != line.end()) {
        wrong_ = "both \"data\" and \"base64\": give the bytes once";
        return false;
    }
    const bool is_hex = hex != line.end();
    const auto data = is_hex ? hex : base64;
    const char *field = is_hex ? "data" : "base64";
    if (data == line.end() || !data->is_string()) {
        wrong_ = is_hex ? "\"data\" is not a text" : "no \"data\" (hex) or \"base64\" text";
        return false;
    }
    std::vector<std::uint8_t> read;
    const std::string &text = data->get_ref<const std::string &>();
    if (is_hex ? !FromHex(text, &read) : !FromBase64(text, &read)) {
        wrong_ = is_hex ? "\"data\" is not hex (two digits 0-9 a-f a byte)"
                        : "\"base64\" is not base64 (A-Z a-z 0-9 + /, \"=\" padding to a multiple of 4)";
        return false;
    }
    if (read.size() != size) {
        wrong_ = "\"size\" says " + std::to_string(size) + " bytes, \"" + field + "\" holds " +
                 std::to_string(read.size());
        return false;
    }
    *bytes = std::move(read);
    return true;
}

// "sha256" and "size": a file of the object folder, read and checked.
bool LineParser::File(const Json &line, RecordedFile *file)
{
    std::uint64_t size = 0;
    if (!Number(line, "size", kMaxRecordedFileBytes, &size)) {
        return false;
    }
    const auto sha = line.find("sha256");
    std::vector<std::uint8_t> digest;
    if (sha == line.end() || !sha->is_string() || sha->get_ref<const std::string &>().size() != 64 ||
        !FromHex(sha->get_ref<const std::string &>(), &digest)) {
        wrong_ = "\"sha256\" is not 64 hex digits";
        return false;
    }
    const std::string name = ToHex(digest);
    const std::filesystem::path path = std::filesystem::path(folder_) / name;
    std::error_code code;
    const std::uintmax_t on_disk = std::filesystem::file_size(path, code);
    if (code) {
        wrong_ = "the object file " + path.string() + " is missing";
        return false;
    }
    if (on_disk != size) {
        wrong_ = "the object file " + path.string() + " holds " + std::to_string(on_disk) +
                 " bytes, the line says " + std::to_string(size);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        wrong_ = "the object file " + path.string() + " cannot be read";
        return false;
    }
    if (Sha256Hex(bytes.data(), bytes.size()) != name) {
        wrong_ = "the object file " + path.string() + " has changed (its SHA-256 differs)";
        return false;
    }
    file->present = true;
    file->size = size;
    file->sha256 = name;
    file->bytes = std::move(bytes);
    return true;
}

bool LineParser::List(const Json &line, const char *field, std::size_t most,
                      std::vector<std::uint32_t> *values)
{
    const auto found = line.find(field);
    if (found == line.end()) {
        values->clear();
        return true;
    }
    if (!found->is_array() || found->size() > most) {
        wrong_ = std::string("\"") + field + "\" is not a list of at most " + std::to_string(most) +
                 " numbers";
        return false;
    }
    values->clear();
    for (const Json &item : *found) {
        std::uint64_t value = 0;
        if (!ReadNumberField(item, kMaxU32, &value)) {
            wrong_ = std::string("\"") + field + "\" holds something that is not a 32-bit number";
            return false;
        }
        values->push_back(static_cast<std::uint32_t>(value));
    }
    return true;
}

// An optional data phase: {"size", "data"} or {"size", "base64"} inline, or
// {"size", "sha256"}.
bool LineParser::Data(const Json &line, const char *field, bool *has,
                      std::vector<std::uint8_t> *bytes)
{
    const auto found = line.find(field);
    *has = found != line.end() && !found->is_null();
    if (!*has) {
        return true;
    }
    if (!found->is_object()) {
        wrong_ = std::string("\"") + field + "\" is not an object";
        return false;
    }
    if (found->contains("sha256")) {
        RecordedFile file;
        if (!File(*found, &file)) {
            return false;
        }
        *bytes = std::move(file.bytes);
        return true;
    }
    if (!Bytes(*found, bytes)) {
        wrong_ = std::string("\"") + field + "\": " + wrong_;
        return false;
    }
    return true;
}

std::string LineParser::TakeHeader(const Json &line)
{
    const auto format = line.find("format");
    if (format == line.end() || !format->is_string() ||
        format->get_ref<const std::string &>() != kRecordingFormat) {
        return std::string("not a recording: the first line has no \"format\": \"") +
               kRecordingFormat + "\"";
    }
    const auto version = line.find("version");
    if (version == line.end() || !version->is_number_integer()) {
        return "the first line has no \"version\" number";
    }
    if (version->get<std::int64_t>() != kRecordingVersion) {
        return "version " + version->dump() + " is not one this program reads (it reads version " +
               std::to_string(kRecordingVersion) + ")";
    }
    const auto source = line.find("source");
    recording_->source = source != line.end() && source->is_string() ? source->get<std::string>() : "";
    return "";
}

std::string LineParser::Take(const Json &line, bool first)
{
    if (!line.is_object()) {
        return "not a JSON object";
    }
    if (first) {
        return TakeHeader(line);
    }
    const auto kind = line.find("kind");
    if (kind == line.end() || !kind->is_string()) {
        return "no \"kind\"";
    }
    wrong_.clear();
    return TakeKind(kind->get<std::string>(), line);
}

std::string LineParser::TakeKind(const std::string &kind, const Json &line)
{
    Recording &r = *recording_;
    std::uint64_t time = 0;
    if (line.contains("t") && !Number(line, "t", UINT64_MAX, &time)) {
        return wrong_;
    }
    std::uint64_t code = 0;
    std::uint64_t id = 0;
    std::vector<std::uint8_t> bytes;
    if (kind == "identity") {
        const auto transport = line.find("transport");
        const auto guid = line.find("guid");
        const auto name = line.find("name");
        std::vector<std::uint8_t> guid_bytes;
        if (transport == line.end() || !transport->is_string() || name == line.end() ||
            !name->is_string()) {
            return "an identity needs \"transport\" and \"name\" texts";
        }
        if (guid == line.end() || !guid->is_string() || !FromHex(guid->get<std::string>(), &guid_bytes) ||
            guid_bytes.size() != r.identity.guid.size()) {
            return "\"guid\" is not 32 hex digits";
        }
        r.identity.transport = transport->get<std::string>();
        r.identity.name = name->get<std::string>();
        std::copy(guid_bytes.begin(), guid_bytes.end(), r.identity.guid.begin());
        if (r.identity.transport != "usb") {
            return "";
        }
        // A USB device's ids and strings.
        std::uint64_t vendor = 0;
        std::uint64_t product = 0;
        if (!Number(line, "vendor_id", kMaxU16, &vendor) ||
            !Number(line, "product_id", kMaxU16, &product)) {
            return wrong_;
        }
        r.identity.vendor_id = static_cast<std::uint16_t>(vendor);
        r.identity.product_id = static_cast<std::uint16_t>(product);
        for (const auto &text : {std::make_pair("manufacturer", &r.identity.manufacturer),
                                 std::make_pair("product", &r.identity.product),
                                 std::make_pair("serial", &r.identity.serial)}) {
            const auto found = line.find(text.first);
            if (found == line.end() || !found->is_string()) {
                return std::string("a USB identity needs a \"") + text.first + "\" text";
            }
            *text.second = found->get<std::string>();
        }
        return "";
    }
    if (kind == "device_info") {
        if (!Bytes(line, &bytes) || !Check(CheckDeviceInfo(bytes))) {
            return wrong_;
        }
        r.has_device_info = true;
        r.device_info = std::move(bytes);
        return "";
    }
    if (kind == "prop_desc") {
        if (!Number(line, "code", kMaxU16, &code) || !Bytes(line, &bytes) ||
            !Check(CheckPropDesc(static_cast<std::uint16_t>(code), bytes))) {
            return wrong_;
        }
        r.properties[static_cast<std::uint16_t>(code)].descriptions.push_back({time, std::move(bytes)});
        return "";
    }
    if (kind == "prop_value") {
        if (!Number(line, "code", kMaxU16, &code) || !Bytes(line, &bytes)) {
            return wrong_;
        }
        const auto found = r.properties.find(static_cast<std::uint16_t>(code));
        if (found == r.properties.end() || found->second.descriptions.empty()) {
            return "a value of " + HexField(static_cast<std::uint32_t>(code), 4) +
                   " before any description of it";
        }
        if (!Check(CheckPropValue(PropDescDataType(found->second.descriptions.back().bytes), bytes))) {
            return wrong_;
        }
        found->second.values.push_back({time, std::move(bytes)});
        return "";
    }
    if (kind == "storage_ids") {
        std::vector<std::uint32_t> ids;
        if (!List(line, "ids", 1024, &ids)) {
            return wrong_;
        }
        if (!r.has_storage_ids) {
            r.storage_ids = std::move(ids);  // the first: the camera as it began
            r.has_storage_ids = true;
        }
        return "";
    }
    if (kind == "storage_info") {
        if (!Number(line, "storage", kMaxU32, &id) || !Bytes(line, &bytes) ||
            !Check(CheckStorageInfo(bytes))) {
            return wrong_;
        }
        r.storage_infos.emplace(static_cast<std::uint32_t>(id), std::move(bytes));  // the first
        return "";
    }
    if (kind == "object_info") {
        std::uint64_t storage = 0;
        if (!Number(line, "handle", kMaxU32, &id) || !Number(line, "storage", kMaxU32, &storage) ||
            !Bytes(line, &bytes) || !Check(CheckObjectInfo(bytes))) {
            return wrong_;
        }
        RecordedObject &object = r.objects[static_cast<std::uint32_t>(id)];
        object.storage = static_cast<std::uint32_t>(storage);
        object.info = std::move(bytes);
        return "";
    }
    if (kind == "object_file") {
        const auto part = line.find("part");
        if (!Number(line, "handle", kMaxU32, &id)) {
            return wrong_;
        }
        const auto object = r.objects.find(static_cast<std::uint32_t>(id));
        if (object == r.objects.end()) {
            return "the file of " + HexField(static_cast<std::uint32_t>(id), 8) +
                   " before its object_info";
        }
        const bool is_thumb = part != line.end() && *part == "thumb";
        if (part == line.end() || (!is_thumb && *part != "object")) {
            return "\"part\" is neither \"object\" nor \"thumb\"";
        }
        RecordedFile &file = is_thumb ? object->second.thumb : object->second.file;
        if (!File(line, &file)) {
            return wrong_;
        }
        // An object's bytes must be the size its ObjectInfo gives (all ones:
        // too large to say); cameras round a thumbnail's, which is not checked.
        const std::uint32_t said = ObjectInfoSize(object->second.info);
        if (!is_thumb && said != 0xFFFFFFFF && file.size != said) {
            const std::uint64_t size = file.size;
            file = RecordedFile{};
            return "the file holds " + std::to_string(size) + " bytes, its ObjectInfo says " +
                   std::to_string(said);
        }
        return "";
    }
    if (kind == "transaction") {
        RecordedTransaction t;
        t.time_ms = time;
        std::uint64_t tid = 0;
        std::uint64_t response = 0;
        if (!Number(line, "tid", kMaxU32, &tid) || !Number(line, "code", kMaxU16, &code) ||
            !List(line, "params", kMaxParams, &t.params) ||
            !Data(line, "data_out", &t.has_data_out, &t.data_out) ||
            !Data(line, "data_in", &t.has_data_in, &t.data_in) ||
            !Number(line, "response", kMaxU16, &response) ||
            !List(line, "response_params", kMaxParams, &t.response_params)) {
            return wrong_;
        }
        t.transaction_id = static_cast<std::uint32_t>(tid);
        t.code = static_cast<std::uint16_t>(code);
        t.response = static_cast<std::uint16_t>(response);
        r.transcript.push_back(std::move(t));
        return "";
    }
    if (kind == "event") {
        RecordedEvent e;
        e.time_ms = time;
        std::uint64_t after = 0;
        if (!Number(line, "code", kMaxU16, &code) || !Number(line, "after", kMaxU32, &after) ||
            !List(line, "params", 3, &e.params)) {
            return wrong_;
        }
        e.code = static_cast<std::uint16_t>(code);
        e.after = static_cast<std::uint32_t>(after);
        r.events.push_back(std::move(e));
        return "";
    }
    return "unknown kind \"" + kind + "\"";
}

// Reads one line into *line, its newline taken off. kEnd at the end of the
// input; a line longer than the bound is counted past, not held.
enum class LineStatus { kLine, kEnd, kTooLong, kCutShort };

LineStatus ReadLine(std::istream &in, std::string *line)
{
    line->clear();
    std::streambuf *buffer = in.rdbuf();
    bool any = false;
    bool too_long = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (!any) {
                return LineStatus::kEnd;
            }
            return too_long ? LineStatus::kTooLong : LineStatus::kCutShort;
        }
        any = true;
        if (c == '\n') {
            return too_long ? LineStatus::kTooLong : LineStatus::kLine;
        }
        if (too_long) {
            continue;
        }
        if (line->size() + 1 >= kMaxRecordingLineBytes) {
            // Refused at once: nothing more of a huge line is read.
            line->clear();
            return LineStatus::kTooLong;
        }
        line->push_back(static_cast<char>(c));
    }
}

bool Parse(std::istream &in, const std::string &name, const std::string &folder, Recording *out,
           std::string *error)
{
    Recording recording;
    LineParser parser(folder, &recording);
    std::string line;
    std::size_t number = 0;
    const auto refuse = [&](const std::string &what) {
        *error = name + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    for (;;) {
        const LineStatus status = ReadLine(in, &line);
        if (status == LineStatus::kEnd) {
            break;
        }
        ++number;
        if (status == LineStatus::kTooLong) {
            return refuse("the line is longer than " + std::to_string(kMaxRecordingLineBytes) +
                          " bytes");
        }
        if (status == LineStatus::kCutShort) {
            return refuse("the file is truncated: its last line has no newline (the recorder "
                          "stopped in the middle of it; remove it to use the lines before)");
        }
        const Json json = Json::parse(line, nullptr, false);
        if (json.is_discarded()) {
            return refuse("not a line of JSON");
        }
        const std::string wrong = parser.Take(json, number == 1);
        if (!wrong.empty()) {
            return refuse(wrong);
        }
    }
    if (number == 0) {
        number = 1;
        return refuse("the file is empty");
    }
    *out = std::move(recording);
    return true;
}

}  // namespace

bool ParseRecording(std::istream &in, const std::string &name, const std::string &object_folder,
                    Recording *out, std::string *error)
{
    try {
        return Parse(in, name, object_folder, out, error);
    } catch (const std::exception &failure) {
        *error = name + ": " + failure.what();
        return false;
    }
}

bool ReadRecording(const std::string &path, Recording *out, std::string *error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    return ParseRecording(in, path, RecordingObjectFolder(path), out, error);
}

}  // namespace ptpcam
}  // namespace camdata
