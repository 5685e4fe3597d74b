// A host's PTP/IP connections to a camera, blocking, for the recorder: the
// command and event connections, one transaction at a time, and the events
// that arrive while it waits. Every read has a deadline; a camera that goes
// quiet past it, or sends a malformed packet, ends the link with a message.
#ifndef CAMDATA_PTPCAM_RECORD_CAMERA_LINK_H
#define CAMDATA_PTPCAM_RECORD_CAMERA_LINK_H

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/ptpip/packet.h"
#include "ptpcam/recording/recording.h"

namespace camdata {
namespace ptpcam {
namespace record {

class CameraLink {
public:
    CameraLink() = default;
    ~CameraLink();
    CameraLink(const CameraLink &) = delete;
    CameraLink &operator=(const CameraLink &) = delete;

    // Connects to HOST:PORT, both connections, and reads the camera's
    // identity. False with *error saying why.
    bool Connect(const std::string &host, std::uint16_t port, std::string *error);
    const RecordedIdentity &identity() const { return identity_; }

    // Performs `code` with `params` (and a data-out phase when `data_out`
    // is given): *out gets the request, the data-in phase and the response.
    // False with *error when the link fails; a refusing response is true.
    bool Transact(std::uint16_t code, const std::vector<std::uint32_t> &params,
                  const std::vector<std::uint8_t> *data_out, RecordedTransaction *out,
                  std::string *error);

    // The events that arrive within `wait` (every one already there, at
    // least), oldest first, each with the transaction id it carried.
    std::vector<RecordedEvent> Events(std::chrono::milliseconds wait);

    std::chrono::milliseconds deadline{10000};

private:
    bool Send(int fd, const std::vector<std::uint8_t> &bytes, std::string *error);
    // The next packet on `fd` within `wait`; false on a timeout (with
    // *timed_out), a closed connection or a malformed packet.
    bool Receive(int fd, PacketDecoder &decoder, std::chrono::milliseconds wait,
                 std::uint32_t *type, std::vector<std::uint8_t> *payload, bool *timed_out,
                 std::string *error);

    int command_ = -1;
    int event_ = -1;
    PacketDecoder command_decoder_;
    PacketDecoder event_decoder_;
    std::uint32_t next_transaction_ = 1;
    RecordedIdentity identity_;
};

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_CAMERA_LINK_H
