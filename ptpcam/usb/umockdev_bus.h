// The cameras on an emulated USB bus that hosts reach through umockdev,
// with no kernel support and no hardware: a testbed (a sysfs tree and
// /dev of its own), each camera a sysfs device with its descriptors, and
// its device node answered by an ioctl handler that speaks usbdevfs as
// libusb uses it. A host started with Environment() finds the cameras as
// real USB still-image cameras; each open of a node is a host of its own
// (a UsbdevfsHost, with its own session).
//
// Every call into a camera (opening, each URB) is made through the runner
// given at construction, which runs it on the camera's own thread and
// waits, so that the camera's state is only ever touched there. A host
// with nothing to reap is answered at once the first time and after a
// wait of a few milliseconds the times after, since an emulated node's
// poll() never blocks: an idle host costs little.
#ifndef CAMDATA_PTPCAM_USB_UMOCKDEV_BUS_H
#define CAMDATA_PTPCAM_USB_UMOCKDEV_BUS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ptpcam/ptp/client_session.h"
#include "ptpcam/usb/usb_descriptors.h"

namespace camdata {
namespace ptpcam {

// Runs `work` on the camera's thread and returns once it has run.
using CameraRunner = std::function<void(const std::function<void()> &work)>;

class UmockdevBus {
public:
    explicit UmockdevBus(CameraRunner run);
    ~UmockdevBus();
    UmockdevBus(const UmockdevBus &) = delete;
    UmockdevBus &operator=(const UmockdevBus &) = delete;

    // Adds a camera as the bus's next device (bus 1, devices 2, 3, ...);
    // `sessions` makes the session of each open of its node. False with a
    // one-line reason in *error.
    bool AddCamera(const UsbDeviceIdentity &identity, SessionFactory sessions,
                   std::string *error);

    // Pulls camera `index` out (false: it was out, or there is none): every
    // URB in flight on it ends with ENODEV, as on a real unplug, its hosts
    // get ENODEV from then on, its sysfs device goes with a "remove"
    // uevent. The camera itself keeps its state.
    bool Unplug(std::size_t index);
    // Puts it back: the device comes again with an "add" uevent, and new
    // opens are new hosts.
    bool Plug(std::size_t index, std::string *error);

    // What a host needs in its environment to see the bus.
    std::vector<std::pair<std::string, std::string>> Environment() const;
    // The device node of camera `index` (from 0), as hosts name it.
    std::string DeviceNode(std::size_t index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_USB_UMOCKDEV_BUS_H
