#include "ptpcam/record/camera_probe.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/recording/dataset_checks.h"

namespace camdata {
namespace ptpcam {
namespace record {

namespace {

constexpr std::uint16_t kFormatAssociation = 0x3001;
constexpr std::uint32_t kAllStorages = 0xFFFFFFFF;

class Walk {
public:
    Walk(PtpLink &link, RecordingWriter &writer) : link_(link), writer_(writer) {}

    // Performs the operation; *answer when the camera answered OK with
    // data. A refusal is written to the transcript.
    bool Ask(std::uint16_t code, const std::vector<std::uint32_t> &params,
             std::vector<std::uint8_t> *answer, bool *answered, std::string *error)
    {
        RecordedTransaction transaction;
        if (!link_.Transact(code, params, nullptr, &transaction, error)) {
            return false;
        }
        *answered = transaction.response == kRcOk;
        if (!*answered) {
            writer_.Transaction(transaction);
        } else {
            *answer = std::move(transaction.data_in);
        }
        return true;
    }

private:
    PtpLink &link_;
    RecordingWriter &writer_;
};

}  // namespace

bool ProbeCamera(PtpLink &link, const ProbeOptions &options, RecordingWriter &writer,
                 ProbeCount *count, std::string *error)
{
    *count = ProbeCount{};
    RecordedIdentity identity = link.identity();
    if (options.redactor != nullptr) {
        options.redactor->Identity(&identity);
    }
    writer.Identity(identity);
    Walk walk(link, writer);
    std::vector<std::uint8_t> data;
    bool ok = false;
    if (!walk.Ask(kOpGetDeviceInfo, {}, &data, &ok, error)) {
        return false;
    }
    if (!ok) {
        *error = "the camera refused GetDeviceInfo";
        return false;
    }
    const std::vector<std::uint16_t> properties = DeviceInfoProperties(data);
    const std::vector<std::uint16_t> operations = DeviceInfoOperations(data);
    if (options.redactor != nullptr) {
        options.redactor->DeviceInfo(&data);
    }
    writer.DeviceInfo(data);
    const auto supports = [&](std::uint16_t code) {
        return std::find(operations.begin(), operations.end(), code) != operations.end();
    };

    if (!walk.Ask(kOpOpenSession, {1}, &data, &ok, error)) {
        return false;
    }
    for (const std::uint16_t code : properties) {
        if (!walk.Ask(kOpGetDevicePropDesc, {code}, &data, &ok, error)) {
            return false;
        }
        if (!ok || !CheckPropDesc(code, data).empty()) {
            continue;
        }
        if (options.redactor != nullptr) {
            options.redactor->PropDesc(code, &data);
        }
        writer.PropDesc(code, data);
        ++count->properties;
        if (!walk.Ask(kOpGetDevicePropValue, {code}, &data, &ok, error)) {
            return false;
        }
        if (ok) {
            if (options.redactor != nullptr) {
                options.redactor->PropValue(code, &data);
            }
            writer.PropValue(code, data);
        }
    }

    std::vector<std::uint32_t> storages;
    if (!walk.Ask(kOpGetStorageIDs, {}, &data, &ok, error)) {
        return false;
    }
    if (ok && ReadU32Array(data, &storages)) {
        writer.StorageIds(storages);
    }
    for (const std::uint32_t storage : storages) {
        if (!walk.Ask(kOpGetStorageInfo, {storage}, &data, &ok, error)) {
            return false;
        }
        if (ok && CheckStorageInfo(data).empty()) {
            writer.StorageInfo(storage, data);
            ++count->storages;
        }
    }

    std::vector<std::uint32_t> handles;
    if (!storages.empty()) {
        if (!walk.Ask(kOpGetObjectHandles, {kAllStorages, 0, 0}, &data, &ok, error)) {
            return false;
        }
        if (ok) {
            ReadU32Array(data, &handles);
        }
    }
    for (const std::uint32_t handle : handles) {
        if (!walk.Ask(kOpGetObjectInfo, {handle}, &data, &ok, error)) {
            return false;
        }
        if (!ok || !CheckObjectInfo(data).empty()) {
            continue;
        }
        const std::vector<std::uint8_t> info = data;
        writer.ObjectInfo(handle, ObjectInfoStorage(info), info);
        ++count->objects;
        const bool is_folder = ObjectInfoFormat(info) == kFormatAssociation;
        if (options.objects != ObjectContents::kNone && !is_folder &&
            ObjectInfoThumbSize(info) != 0 && supports(kOpGetThumb)) {
            if (!walk.Ask(kOpGetThumb, {handle}, &data, &ok, error)) {
                return false;
            }
            if (ok && (options.redactor == nullptr ||
                       options.redactor->ObjectBytes("thumbnail of " + ObjectLabel(handle, info), &data))) {
                writer.ObjectFile(handle, "thumb", data);
                ++count->files;
            }
        }
        if (options.objects == ObjectContents::kAll && !is_folder) {
            if (!walk.Ask(kOpGetObject, {handle}, &data, &ok, error)) {
                return false;
            }
            if (ok && (options.redactor == nullptr ||
                       options.redactor->ObjectBytes(ObjectLabel(handle, info), &data))) {
                writer.ObjectFile(handle, "object", data);
                ++count->files;
            }
        }
    }

    for (const RecordedEvent &event : link.Events(options.event_wait)) {
        writer.Event(event.code, event.after, event.params);
        ++count->events;
    }
    RecordedTransaction close;
    if (!link.Transact(kOpCloseSession, {}, nullptr, &close, error)) {
        return false;
    }
    if (!writer.ok()) {
        *error = "the recording could not be written";
        return false;
    }
    return true;
}

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata
