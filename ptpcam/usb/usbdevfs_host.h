// One open of the camera's device node, as usbdevfs serves it: the URBs a
// host submits, completed by its own still-image function in the order the
// host submitted them on each endpoint, and reaped one at a time. Each open
// is a host of its own, with its own session, as each PTP/IP connection is.
//
// A URB is checked when it is submitted: its type must be its endpoint's
// (control on 0, bulk on 0x81 and 0x02, interrupt on 0x83), a control URB
// must hold its setup packet and the data stage its wLength names, and no
// URB may be longer than kMaxUrbBytes; any other is refused (its errno
// returned) and changes nothing. Completions carry the errno a kernel
// gives: 0, EPIPE for a stall, EOVERFLOW, ENOENT for a discarded URB,
// ENODEV once the device is unplugged.
#ifndef CAMDATA_PTPCAM_USB_USBDEVFS_HOST_H
#define CAMDATA_PTPCAM_USB_USBDEVFS_HOST_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/usb/still_image_function.h"
#include "ptpcam/usb/usb_descriptors.h"

namespace camdata {
namespace ptpcam {

// The most bytes one URB may carry (a kernel bounds usbfs memory too).
constexpr std::size_t kMaxUrbBytes = std::size_t{64} << 20;

enum UrbType : std::uint8_t {
    kUrbIso = 0,
    kUrbInterrupt = 1,
    kUrbControl = 2,
    kUrbBulk = 3,
};
constexpr std::uint32_t kUrbFlagZeroPacket = 0x40;

struct Urb {
    std::uint64_t id = 0;  // the host's address of its URB
    std::uint8_t type = 0;
    std::uint8_t endpoint = 0;
    std::uint32_t flags = 0;
    // What the host sent (OUT, and a control URB's setup), or room for
    // what comes (IN), buffer_length bytes.
    std::vector<std::uint8_t> buffer;
    // Once complete: 0 or a negative errno, and the bytes transferred (a
    // control URB's data stage, without its setup).
    int status = 0;
    std::size_t actual = 0;
};

class UsbdevfsHost {
public:
    // `identity` must outlive the host.
    UsbdevfsHost(const UsbDeviceIdentity &identity, SessionFactory sessions, std::uint32_t client,
                 StillImageFunction::Clock clock = nullptr);

    // 0, or the negative errno of a refused URB.
    int Submit(Urb urb);
    // Completes what can be completed and hands out the oldest completed
    // URB; false when none is.
    bool Reap(Urb *out);
    // 0, or -EINVAL for a URB that is not in flight. The URB is reaped
    // later with -ENOENT.
    int Discard(std::uint64_t id);
    // The device has gone: every URB in flight completes with -ENODEV and
    // further ones are refused with it.
    void Unplug();
    bool unplugged() const { return unplugged_; }
    // URBs submitted and not yet reaped.
    std::size_t in_flight() const { return pending_.size() + done_.size(); }

    StillImageFunction &function() { return function_; }

private:
    bool TryComplete(Urb *urb);
    bool CompleteOnce();

    StillImageFunction function_;
    std::deque<Urb> pending_;
    std::deque<Urb> done_;
    bool unplugged_ = false;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_USB_USBDEVFS_HOST_H
