// What a recording holds, once read: a camera as it answered one host or
// one probe, at the PTP level, the same for every transport.
//
// Every dataset is kept as the camera sent it (PTP's wire form), so that a
// replay answers byte for byte what the camera answered. Times are
// milliseconds from the start of the recording. docs/recording.md gives
// the file's form, line by line.
#ifndef CAMDATA_PTPCAM_RECORDING_RECORDING_H
#define CAMDATA_PTPCAM_RECORDING_RECORDING_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

// The one version of the format this code reads and writes.
constexpr int kRecordingVersion = 1;
// The first line's "format" value.
constexpr const char *kRecordingFormat = "camdata-recording";
// The longest line a reader takes, its newline included: a line longer
// than this is refused without being held.
constexpr std::size_t kMaxRecordingLineBytes = std::size_t{4} << 20;
// Data phases longer than this are kept in the object folder, by hash,
// rather than in the line.
constexpr std::size_t kMaxInlineDataBytes = std::size_t{64} << 10;

// Who the camera said it was on its transport.
struct RecordedIdentity {
    std::string transport;              // "ptpip" or "usb"
    std::array<std::uint8_t, 16> guid{};  // the Init Command Ack's GUID (USB: zeros)
    std::string name;                   // its friendly name, UTF-8 (USB: the product string)
    // On USB: the device descriptor's ids and its strings (ASCII).
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::string manufacturer;
    std::string product;
    std::string serial;
};

struct TimedBytes {
    std::uint64_t time_ms = 0;
    std::vector<std::uint8_t> bytes;
};

// One property: its DevicePropDesc and its bare values, in the order the
// camera gave them.
struct RecordedProperty {
    std::vector<TimedBytes> descriptions;
    std::vector<TimedBytes> values;
};

// Bytes kept in the object folder: their size and SHA-256 (lower-case hex),
// read and checked when the recording is read.
struct RecordedFile {
    bool present = false;
    std::uint64_t size = 0;
    std::string sha256;
    std::vector<std::uint8_t> bytes;
};

struct RecordedObject {
    std::uint32_t storage = 0;
    std::vector<std::uint8_t> info;  // ObjectInfo
    RecordedFile file;               // the object's bytes, where recorded
    RecordedFile thumb;              // its thumbnail, where recorded
};

// One operation as the host asked it and the camera answered it.
struct RecordedTransaction {
    std::uint64_t time_ms = 0;
    std::uint32_t transaction_id = 0;
    std::uint16_t code = 0;
    std::vector<std::uint32_t> params;
    bool has_data_out = false;
    std::vector<std::uint8_t> data_out;
    bool has_data_in = false;
    std::vector<std::uint8_t> data_in;
    std::uint16_t response = 0;
    std::vector<std::uint32_t> response_params;
};

struct RecordedEvent {
    std::uint64_t time_ms = 0;
    std::uint16_t code = 0;
    std::uint32_t after = 0;  // the transaction id it followed (0: none)
    std::vector<std::uint32_t> params;
};

struct Recording {
    int version = kRecordingVersion;
    std::string source;  // "proxy" or "probe", free text otherwise
    RecordedIdentity identity;
    bool has_device_info = false;
    std::vector<std::uint8_t> device_info;
    std::map<std::uint16_t, RecordedProperty> properties;
    // The storages as the camera began: the first StorageIDs and the first
    // StorageInfo of each.
    bool has_storage_ids = false;
    std::vector<std::uint32_t> storage_ids;
    std::map<std::uint32_t, std::vector<std::uint8_t>> storage_infos;
    std::map<std::uint32_t, RecordedObject> objects;  // by handle
    std::vector<RecordedTransaction> transcript;
    std::vector<RecordedEvent> events;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_RECORDING_H
