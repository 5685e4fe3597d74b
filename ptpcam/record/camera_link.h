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
#include "ptpcam/record/ptp_link.h"
#include "ptpcam/recording/recording.h"

namespace camdata {
namespace ptpcam {
namespace record {

class CameraLink : public PtpLink {
public:
    CameraLink() = default;
    ~CameraLink() override;
    CameraLink(const CameraLink &) = delete;
    CameraLink &operator=(const CameraLink &) = delete;

    // Connects to HOST:PORT, both connections, and reads the camera's
    // identity. False with *error saying why.
    bool Connect(const std::string &host, std::uint16_t port, std::string *error);
    const RecordedIdentity &identity() const override { return identity_; }

    bool Transact(std::uint16_t code, const std::vector<std::uint32_t> &params,
                  const std::vector<std::uint8_t> *data_out, RecordedTransaction *out,
                  std::string *error) override;
    std::vector<RecordedEvent> Events(std::chrono::milliseconds wait) override;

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
    RecordedIdentity identity_;
};

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_CAMERA_LINK_H
