// libFuzzer target for the recording reader (ptpcam/recording/): the input
// is a recording's text, read with an object folder that does not exist,
// so that every line naming an object file is refused.
//
// Checked on every input: a refusal names the recording and a line that
// the input has (or line 1 of an empty one) and leaves the recording as it
// was; a recording that is read holds only datasets that pass their checks
// again, values that fit their property's description, and at most five
// parameters a transaction.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_reader.h"

namespace {

using namespace camdata::ptpcam;

void Require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::istringstream in(text);
    Recording recording;
    recording.source = "untouched";
    std::string error;
    if (!ParseRecording(in, "fuzz", "/nonexistent/camdata-fuzz-objects", &recording, &error)) {
        Require(recording.source == "untouched");
        Require(error.rfind("fuzz:", 0) == 0);
        const std::size_t line = std::strtoul(error.c_str() + 5, nullptr, 10);
        std::size_t lines = 0;
        for (const char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        Require(line >= 1 && line <= lines + 1);
        return 0;
    }
    Require(recording.objects.empty() || [&] {
        for (const auto &object : recording.objects) {
            if (object.second.file.present || object.second.thumb.present ||
                !CheckObjectInfo(object.second.info).empty()) {
                return false;
            }
        }
        return true;
    }());
    Require(!recording.has_device_info || CheckDeviceInfo(recording.device_info).empty());
    for (const auto &property : recording.properties) {
        Require(!property.second.descriptions.empty());
        for (const auto &desc : property.second.descriptions) {
            Require(CheckPropDesc(property.first, desc.bytes).empty());
        }
    }
    for (const auto &storage : recording.storage_infos) {
        Require(CheckStorageInfo(storage.second).empty());
    }
    for (const auto &transaction : recording.transcript) {
        Require(transaction.params.size() <= 5 && transaction.response_params.size() <= 5);
    }
    return 0;
}
