#include "ptpcam/recording/recording_writer.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "ptpcam/recording/hex_text.h"
#include "ptpcam/recording/recording_fields.h"
#include "ptpcam/recording/sha256.h"

namespace camdata {
namespace ptpcam {

namespace {

using Json = nlohmann::ordered_json;

Json HexList(const std::vector<std::uint32_t> &values)
{
    Json list = Json::array();
    for (const std::uint32_t value : values) {
        list.push_back(HexField(value, 8));
    }
    return list;
}

}  // namespace

std::string RecordingObjectFolder(const std::string &path) { return path + ".objects"; }

bool RecordingWriter::Open(const std::string &path, const std::string &source, std::string *error)
{
    folder_ = RecordingObjectFolder(path);
    std::error_code code;
    std::filesystem::create_directories(folder_, code);
    if (code) {
        *error = "cannot make the object folder " + folder_ + ": " + code.message();
        return false;
    }
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        *error = "cannot write " + path;
        return false;
    }
    ok_ = true;
    start_ = std::chrono::steady_clock::now();
    Json header = {{"format", kRecordingFormat}, {"version", kRecordingVersion}, {"source", source}};
    Line(header.dump());
    if (!ok_) {
        *error = "cannot write " + path;
    }
    return ok_;
}

std::uint64_t RecordingWriter::Now() const
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start_)
                                          .count());
}

void RecordingWriter::Line(const std::string &text)
{
    if (!ok_) {
        return;
    }
    out_ << text << '\n';
    out_.flush();
    ok_ = static_cast<bool>(out_);
}

std::string RecordingWriter::Keep(const std::vector<std::uint8_t> &bytes)
{
    const std::string name = Sha256Hex(bytes.data(), bytes.size());
    const std::filesystem::path file = std::filesystem::path(folder_) / name;
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        // Written under another name first, so that a file of that hash is
        // always whole.
        const std::filesystem::path partial = file.string() + ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char *>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                ok_ = false;
            }
        }
        std::filesystem::rename(partial, file, code);
        if (code) {
            ok_ = false;
        }
    }
    return name;
}

namespace {

// Bytes in a line: inline as hex, or by hash when long.
template <typename KeepFile>
void PutBytes(Json &line, const std::vector<std::uint8_t> &bytes, KeepFile keep)
{
    line["size"] = bytes.size();
    if (bytes.size() > kMaxInlineDataBytes) {
        line["sha256"] = keep(bytes);
    } else {
        line["data"] = ToHex(bytes);
    }
}

}  // namespace

void RecordingWriter::Identity(const RecordedIdentity &identity)
{
    Json line = {{"kind", "identity"},
                 {"transport", identity.transport},
                 {"guid", ToHex(identity.guid.data(), identity.guid.size())},
                 {"name", identity.name}};
    if (identity.transport == "usb") {
        line["vendor_id"] = HexField(identity.vendor_id, 4);
        line["product_id"] = HexField(identity.product_id, 4);
        line["manufacturer"] = identity.manufacturer;
        line["product"] = identity.product;
        line["serial"] = identity.serial;
    }
    Line(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void RecordingWriter::DeviceInfo(const std::vector<std::uint8_t> &dataset)
{
    Json line = {{"kind", "device_info"}, {"t", Now()}, {"size", dataset.size()},
                 {"data", ToHex(dataset)}};
    Line(line.dump());
}

void RecordingWriter::PropDesc(std::uint16_t code, const std::vector<std::uint8_t> &dataset)
{
    Json line = {{"kind", "prop_desc"}, {"t", Now()}, {"code", HexField(code, 4)},
                 {"size", dataset.size()}, {"data", ToHex(dataset)}};
    Line(line.dump());
}

void RecordingWriter::PropValue(std::uint16_t code, const std::vector<std::uint8_t> &value)
{
    Json line = {{"kind", "prop_value"}, {"t", Now()}, {"code", HexField(code, 4)},
                 {"size", value.size()}, {"data", ToHex(value)}};
    Line(line.dump());
}

void RecordingWriter::StorageIds(const std::vector<std::uint32_t> &ids)
{
    Json line = {{"kind", "storage_ids"}, {"t", Now()}, {"ids", HexList(ids)}};
    Line(line.dump());
}

void RecordingWriter::StorageInfo(std::uint32_t storage, const std::vector<std::uint8_t> &dataset)
{
    Json line = {{"kind", "storage_info"}, {"t", Now()}, {"storage", HexField(storage, 8)},
                 {"size", dataset.size()}, {"data", ToHex(dataset)}};
    Line(line.dump());
}

void RecordingWriter::ObjectInfo(std::uint32_t handle, std::uint32_t storage,
                                 const std::vector<std::uint8_t> &dataset)
{
    Json line = {{"kind", "object_info"}, {"t", Now()}, {"handle", HexField(handle, 8)},
                 {"storage", HexField(storage, 8)}, {"size", dataset.size()},
                 {"data", ToHex(dataset)}};
    Line(line.dump());
}

void RecordingWriter::ObjectFile(std::uint32_t handle, const char *part,
                                 const std::vector<std::uint8_t> &bytes)
{
    Json line = {{"kind", "object_file"}, {"t", Now()}, {"handle", HexField(handle, 8)},
                 {"part", part}, {"size", bytes.size()}, {"sha256", Keep(bytes)}};
    Line(line.dump());
}

void RecordingWriter::Transaction(const RecordedTransaction &transaction)
{
    Json line = {{"kind", "transaction"},
                 {"t", Now()},
                 {"tid", transaction.transaction_id},
                 {"code", HexField(transaction.code, 4)},
                 {"params", HexList(transaction.params)}};
    const auto keep = [this](const std::vector<std::uint8_t> &bytes) { return Keep(bytes); };
    if (transaction.has_data_out) {
        Json data = Json::object();
        PutBytes(data, transaction.data_out, keep);
        line["data_out"] = data;
    }
    if (transaction.has_data_in) {
        Json data = Json::object();
        PutBytes(data, transaction.data_in, keep);
        line["data_in"] = data;
    }
    line["response"] = HexField(transaction.response, 4);
    line["response_params"] = HexList(transaction.response_params);
    Line(line.dump());
}

void RecordingWriter::Event(std::uint16_t code, std::uint32_t after,
                            const std::vector<std::uint32_t> &params)
{
    Json line = {{"kind", "event"}, {"t", Now()}, {"code", HexField(code, 4)},
                 {"after", after}, {"params", HexList(params)}};
    Line(line.dump());
}

}  // namespace ptpcam
}  // namespace camdata
