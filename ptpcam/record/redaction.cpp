#include "ptpcam/record/redaction.h"

#include <algorithm>

#include "ptpcam/record/exif_location.h"

#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_fields.h"

namespace camdata {
namespace ptpcam {
namespace record {

namespace {

constexpr std::uint16_t kTypeString = 0xFFFF;

// The owner's texts, one row each.
struct OwnerText {
    std::uint16_t code;
    const char *name;
};
// A further text to hide needs only a row here: PropDesc and PropValue both look codes up in this
// table, and the name is the one Summary prints.
constexpr OwnerText kOwnerTexts[] = {
    {0x501E, "Artist"},
    {0x501F, "CopyrightInfo"},
};

const char *OwnerTextName(std::uint16_t code)
{
    for (const OwnerText &row : kOwnerTexts) {
        if (row.code == code) {
            return row.name;
        }
    }
    return nullptr;
}

std::vector<std::uint8_t> StandIn()
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [](WireWriter &w) {
            WritePtpString(w, TextToUtf16(kRedactedText));
            return true;
        },
        &bytes);
    return bytes;
}

}  // namespace

std::string ObjectLabel(std::uint32_t handle, const std::vector<std::uint8_t> &info)
{
    const std::string name = ObjectInfoFilename(info);
    return name.empty() ? "object " + HexField(handle, 8) : name;
}

void Redactor::Identity(RecordedIdentity *identity)
{
    // A GUID that is already zeros is not counted, so the summary tells only of real changes.
    if (identity->guid != decltype(identity->guid){}) {
        identity->guid = {};
        ++replaced_["GUID"];
    }
    const auto replace = [this](std::string *text, const char *name) {
        // Skips an empty text, which holds nothing to hide, and one already replaced, so a second
        // pass over the same identity adds no count.
        if (!text->empty() && *text != kRedactedText) {
            *text = kRedactedText;
            ++replaced_[name];
        }
    };
    if (identity->transport == "usb") {
        replace(&identity->serial, "USB serial");
    } else {
        replace(&identity->name, "friendly name");
    }
}

void Redactor::DeviceInfo(std::vector<std::uint8_t> *dataset)
{
    // The check returns a complaint, empty when the dataset is well formed. The walk below relies
    // on it and so ignores the results of its reads.
    if (!CheckDeviceInfo(*dataset).empty()) {
        return;
    }
    // SerialNumber is the last field: walk the three strings before it
    // from the end of the code arrays.
    WireReader reader(dataset->data(), dataset->size());
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::string text;
    reader.U16(&u16);
    reader.U32(&u32);
    reader.U16(&u16);
    ReadPtpString(reader, &text);
    reader.U16(&u16);
    // Five arrays of 16-bit codes, each after a 32-bit count: a count of 3 is followed by 6 bytes
    // to skip.
    for (int i = 0; i < 5; ++i) {
        std::uint32_t count = 0;
        reader.U32(&count);
        reader.Skip(std::size_t{count} * 2);
    }
    for (int i = 0; i < 3; ++i) {
        ReadPtpString(reader, &text);
    }
    const std::size_t serial_at = reader.position();
    if (!ReadPtpString(reader, &text) || text.empty()) {
        return;
    }
    dataset->resize(serial_at);
    const std::vector<std::uint8_t> stand_in = StandIn();
    dataset->insert(dataset->end(), stand_in.begin(), stand_in.end());
    ++replaced_["serial number"];
}

void Redactor::PropDesc(std::uint16_t code, std::vector<std::uint8_t> *dataset)
{
    const char *name = OwnerTextName(code);
    PropDescParts parts;
    // The type must be a string, since string bytes are about to be written in place of both
    // values; under another type they would be misread.
    if (name == nullptr || !ReadPropDescParts(*dataset, &parts) || parts.data_type != kTypeString) {
        return;
    }
    // The header, the stand-in as factory default and current value, and
    // no form: an owner's text is free text.
    std::vector<std::uint8_t> redacted(dataset->begin(), dataset->begin() + 5);
    const std::vector<std::uint8_t> stand_in = StandIn();
    redacted.insert(redacted.end(), stand_in.begin(), stand_in.end());
    redacted.insert(redacted.end(), stand_in.begin(), stand_in.end());
    redacted.push_back(0);
    *dataset = std::move(redacted);
    ++replaced_[name];
}

void Redactor::PropValue(std::uint16_t code, std::vector<std::uint8_t> *value)
{
    const char *name = OwnerTextName(code);
    // A bare value carries no type of its own, so it is checked as a string before it is replaced
    // by one.
    if (name == nullptr || !CheckPropValue(kTypeString, *value).empty()) {
        return;
    }
    *value = StandIn();
    ++replaced_[name];
}

bool Redactor::ObjectBytes(const std::string &label, std::vector<std::uint8_t> *bytes)
{
    switch (RemoveExifLocation(bytes->data(), bytes->size())) {
    case ExifLocation::kNone:
        return true;
    case ExifLocation::kRemoved:
        Name(label, &located_);
        return true;
    case ExifLocation::kUnreadable:
        break;
    }
    // Reached only for unreadable bytes. The label is noted here, and the false tells the caller
    // to keep these bytes out of the recording.
    Name(label, &left_out_);
    return false;
}

// Each object once, however often a host asked for it.
void Redactor::Name(const std::string &label, std::vector<std::string> *names)
{
    if (std::find(names->begin(), names->end(), label) == names->end()) {
        names->push_back(label);
    }
}

namespace {

std::string Joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

std::string Redactor::Summary() const
{
    std::string summary;
    // A std::map goes through its keys in byte order, capitals first: two artists and one serial
    // number give "Artist (2), serial number (1)".
    for (const auto &entry : replaced_) {
        summary += (summary.empty() ? "" : ", ") + entry.first + " (" + std::to_string(entry.second) + ")";
    }
    if (!located_.empty()) {
        // Locations come last and are named as well as counted. The std::string makes the first +
        // legal, as two character pointers cannot be added.
        summary += (summary.empty() ? "" : ", ") + std::string("location (") +
                   std::to_string(located_.size()) + ": " + Joined(located_) + ")";
    }
    return summary;
}

std::string Redactor::LeftOut() const { return Joined(left_out_); }

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata
