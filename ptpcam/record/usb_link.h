// A host's link to a camera on USB, through libusb, for the recorder: the
// still-image interface claimed, commands and data on the bulk pipes,
// events on the interrupt pipe, one transaction at a time. Every transfer
// has a deadline; a camera that goes quiet past it, or sends a malformed
// container, ends the link with a message.
#ifndef CAMDATA_PTPCAM_RECORD_USB_LINK_H
#define CAMDATA_PTPCAM_RECORD_USB_LINK_H

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/record/ptp_link.h"

struct libusb_context;
struct libusb_device_handle;

namespace camdata {
namespace ptpcam {
namespace record {

class UsbLink : public PtpLink {
public:
    UsbLink() = default;
    ~UsbLink() override;
    UsbLink(const UsbLink &) = delete;
    UsbLink &operator=(const UsbLink &) = delete;

    // Opens the camera `which` names: "" the first device with a
    // still-image interface, "VID:PID" (four hex digits each) the first of
    // those ids, else "BUS:DEV" (decimal) that device; claims its
    // still-image interface and reads its identity. False with *error
    // saying why, naming the device and what holds it (a kernel driver,
    // another program) when it cannot be claimed.
    bool Open(const std::string &which, std::string *error);

    const RecordedIdentity &identity() const override { return identity_; }
    bool Transact(std::uint16_t code, const std::vector<std::uint32_t> &params,
                  const std::vector<std::uint8_t> *data_out, RecordedTransaction *out,
                  std::string *error) override;
    std::vector<RecordedEvent> Events(std::chrono::milliseconds wait) override;

    std::chrono::milliseconds deadline{10000};

private:
    bool Send(const std::vector<std::uint8_t> &bytes, std::string *error);
    // One bulk-in transfer of up to `most` bytes into *bytes.
    bool Receive(std::size_t most, std::vector<std::uint8_t> *bytes, std::string *error);

    libusb_context *context_ = nullptr;
    libusb_device_handle *handle_ = nullptr;
    int interface_ = -1;
    std::uint8_t bulk_in_ = 0;
    std::uint8_t bulk_out_ = 0;
    std::uint8_t interrupt_in_ = 0;
    std::size_t packet_bytes_ = 512;
    std::string device_;  // "usb:001,002 (1209:0001)", for messages
    RecordedIdentity identity_;
};

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_USB_LINK_H
