// The recorder's own walk of a camera: DeviceInfo, every listed property's
// description and value, the storages and their StorageInfo, every
// object's ObjectInfo with its thumbnail and bytes as asked, then the
// events of a short wait; each answer written to the recording as it
// comes. An operation the camera refuses is written as a transaction, so
// that a replay refuses it as the camera did.
#ifndef CAMDATA_PTPCAM_RECORD_CAMERA_PROBE_H
#define CAMDATA_PTPCAM_RECORD_CAMERA_PROBE_H

#include <chrono>
#include <string>

#include "ptpcam/record/ptp_link.h"
#include "ptpcam/record/redaction.h"
#include "ptpcam/recording/recording_writer.h"

namespace camdata {
namespace ptpcam {
namespace record {

// Which object contents a probe records.
enum class ObjectContents { kAll, kThumbs, kNone };

struct ProbeOptions {
    ObjectContents objects = ObjectContents::kThumbs;
    std::chrono::milliseconds event_wait{1000};
    // When given, the owner's texts and the EXIF locations are replaced
    // before they are written, and bytes it cannot clean are not written.
    Redactor *redactor = nullptr;
};

// What the walk found, for the recorder's closing line.
struct ProbeCount {
    std::size_t properties = 0;
    std::size_t storages = 0;
    std::size_t objects = 0;
    std::size_t files = 0;
    std::size_t events = 0;
};

// Walks the camera behind `link` (connected). False with *error when the
// link fails; what was written by then stays in the recording.
bool ProbeCamera(PtpLink &link, const ProbeOptions &options, RecordingWriter &writer,
                 ProbeCount *count, std::string *error);

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_CAMERA_PROBE_H
