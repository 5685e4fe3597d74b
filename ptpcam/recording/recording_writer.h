// Writes a recording as it is made: every call writes one whole line and
// flushes it, so that a recorder that stops (a host that crashes, a camera
// that drops) leaves a recording of everything up to that point. Bytes
// longer than kMaxInlineDataBytes, and every object's bytes and thumbnail,
// go to the object folder beside the file (FILE.objects/), named by their
// SHA-256; the line names them by hash and size.
#ifndef CAMDATA_PTPCAM_RECORDING_RECORDING_WRITER_H
#define CAMDATA_PTPCAM_RECORDING_RECORDING_WRITER_H

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ptpcam/recording/recording.h"

namespace camdata {
namespace ptpcam {

// The object folder of the recording at `path`.
std::string RecordingObjectFolder(const std::string &path);

class RecordingWriter {
public:
    // Creates (or replaces) the file at `path` and its object folder and
    // writes the first line; `source` says how the recording was made.
    // False with *error saying why.
    bool Open(const std::string &path, const std::string &source, std::string *error);
    bool ok() const { return ok_; }

    // Milliseconds since Open, the time the calls below stamp.
    std::uint64_t Now() const;

    void Identity(const RecordedIdentity &identity);
    void DeviceInfo(const std::vector<std::uint8_t> &dataset);
    void PropDesc(std::uint16_t code, const std::vector<std::uint8_t> &dataset);
    void PropValue(std::uint16_t code, const std::vector<std::uint8_t> &value);
    void StorageIds(const std::vector<std::uint32_t> &ids);
    void StorageInfo(std::uint32_t storage, const std::vector<std::uint8_t> &dataset);
    void ObjectInfo(std::uint32_t handle, std::uint32_t storage,
                    const std::vector<std::uint8_t> &dataset);
    // `part` is "object" or "thumb".
    void ObjectFile(std::uint32_t handle, const char *part, const std::vector<std::uint8_t> &bytes);
    // The transaction's time_ms is replaced by Now().
    void Transaction(const RecordedTransaction &transaction);
    void Event(std::uint16_t code, std::uint32_t after, const std::vector<std::uint32_t> &params);

private:
    void Line(const std::string &text);
    // The file name of `bytes` in the object folder, written once.
    std::string Keep(const std::vector<std::uint8_t> &bytes);

    std::ofstream out_;
    std::string folder_;
    bool ok_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_RECORDING_WRITER_H
