// `camdata record --listen`: a PTP/IP proxy between a host and a camera.
// Every byte passes unchanged, in both directions, as soon as it comes;
// the recorder reads the packets of the copies it keeps: each transaction
// (the request, its data phases and the response) goes to the transcript,
// the datasets the camera answered go to their own lines (DeviceInfo,
// descriptions and values, StorageIDs and StorageInfo, ObjectInfo, object
// bytes and thumbnails), a value a host set successfully is a value of its
// property over time, and every event on the event connection is written
// with the transaction it followed.
//
// With a Redactor, what is written is redacted (the owner's texts and the
// serial number, the EXIF locations of object bytes and thumbnails, in the
// transcript as in their own lines); what passes is not. Object bytes it
// cannot clean get no object file, and stand in the transcript as zeros of
// their length.
//
// Hosts are served one after another (a command connection and the event
// connection that names it), until the proxy is stopped.
#ifndef CAMDATA_PTPCAM_RECORD_CAMERA_PROXY_H
#define CAMDATA_PTPCAM_RECORD_CAMERA_PROXY_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "ptpcam/record/redaction.h"
#include "ptpcam/recording/recording_writer.h"

namespace camdata {
namespace ptpcam {
namespace record {

struct ProxyOptions {
    std::string listen_host = "127.0.0.1";
    std::uint16_t listen_port = 15740;  // 0: any free one
    std::string camera_host;
    std::uint16_t camera_port = 15740;
    // Told the port listened on, once listening.
    std::function<void(std::uint16_t port)> listening;
    // Set to stop (checked at least every 100 ms).
    const std::atomic<bool> *stop = nullptr;
    // When given, what is written is redacted.
    Redactor *redactor = nullptr;
};

struct ProxyCount {
    std::size_t hosts = 0;
    std::size_t transactions = 0;
    std::size_t events = 0;
};

// Runs until *stop is set. False with *error when the address cannot be
// listened on.
bool RunProxy(const ProxyOptions &options, RecordingWriter &writer, ProxyCount *count,
              std::string *error);

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_CAMERA_PROXY_H
