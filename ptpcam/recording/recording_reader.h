// Reads a recording whole before anything is served from it. Every line is
// checked as it is read; the first fault refuses the whole recording with
// "FILE:LINE: what is wrong", and *out is left as it was:
// - a line longer than kMaxRecordingLineBytes (it is not held, only
//   counted past), a last line cut short (no newline);
// - a first line that is not this format, or another version of it;
// - a line that is not one JSON object, an unknown kind, a field missing
//   or of the wrong type;
// - opaque bytes that are not hex ("data") or base64 ("base64"), a "size" that is not the bytes' length,
//   a dataset whose own counts and lengths do not fit its bytes;
// - an object file that is missing, of another size, or whose SHA-256 is
//   not the one recorded.
#ifndef CAMDATA_PTPCAM_RECORDING_RECORDING_READER_H
#define CAMDATA_PTPCAM_RECORDING_RECORDING_READER_H

#include <istream>
#include <string>

#include "ptpcam/recording/recording.h"

namespace camdata {
namespace ptpcam {

// The largest object file a reader takes into memory.
constexpr std::uint64_t kMaxRecordedFileBytes = std::uint64_t{1} << 30;

// The recording at `path`, with its object folder beside it.
bool ReadRecording(const std::string &path, Recording *out, std::string *error);

// The recording's lines from `in`; `name` is the file named in errors and
// `object_folder` where its object files are.
bool ParseRecording(std::istream &in, const std::string &name, const std::string &object_folder,
                    Recording *out, std::string *error);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_RECORDING_READER_H
