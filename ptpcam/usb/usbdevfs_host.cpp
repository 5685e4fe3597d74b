/*
 * Carries URBs through two queues: Submit checks a URB and appends it to pending_, and Reap offers
 * the pending ones to the still-image function, moves the finished ones to done_ and hands out the
 * front of it. No data moves at submission, so a host that never reaps makes no progress. Discard
 * and Unplug also end URBs by way of done_. There is no locking, so calls on one host must not
 * overlap.
 */
#include "ptpcam/usb/usbdevfs_host.h"

#include <cerrno>
#include <utility>

#include "ptpcam/usb/class_requests.h"

namespace camdata {
namespace ptpcam {

namespace {

int Errno(UrbStatus status)
{
    switch (status) {
    case UrbStatus::kComplete:
        return 0;
    case UrbStatus::kStall:
        return -EPIPE;
    case UrbStatus::kOverflow:
        return -EOVERFLOW;
    case UrbStatus::kNoEndpoint:
    // TryComplete returns before the translation while a URB is pending, so this case is just a
    // fallback.
    case UrbStatus::kPending:
        break;
    }
    return -ENOENT;
}

}  // namespace

UsbdevfsHost::UsbdevfsHost(const UsbDeviceIdentity &identity, SessionFactory sessions,
                           std::uint32_t client, StillImageFunction::Clock clock)
    : function_(identity, std::move(sessions), client, std::move(clock))
{
}

int UsbdevfsHost::Submit(Urb urb)
{
    if (unplugged_) {
        return -ENODEV;
    }
    if (urb.buffer.size() > kMaxUrbBytes) {
        return -ENOMEM;
    }
    const bool type_fits =
        (urb.endpoint == 0 && urb.type == kUrbControl) ||
        ((urb.endpoint == kBulkInEndpoint || urb.endpoint == kBulkOutEndpoint) &&
         urb.type == kUrbBulk) ||
        (urb.endpoint == kInterruptInEndpoint && urb.type == kUrbInterrupt);
    // A known type on the wrong endpoint, such as a bulk URB on 0x83, gets ENOENT; an isochronous
    // or unknown type gets EINVAL on any endpoint.
    if (!type_fits) {
        return urb.type == kUrbControl || urb.type == kUrbBulk || urb.type == kUrbInterrupt
                   ? -ENOENT
                   : -EINVAL;
    }
    // TryComplete relies on this check: it parses the setup again without testing the result and
    // passes on setup.length bytes behind it. A wLength of 18 therefore needs a buffer of at least
    // 8 + 18 = 26 bytes.
    if (urb.type == kUrbControl) {
        SetupPacket setup;
        if (!ParseSetupPacket(urb.buffer.data(), urb.buffer.size(), &setup) ||
            urb.buffer.size() < kSetupPacketBytes + setup.length) {
            return -EINVAL;
        }
    }
    urb.status = 0;
    urb.actual = 0;
    pending_.push_back(std::move(urb));
    return 0;
}

bool UsbdevfsHost::TryComplete(Urb *urb)
{
    UrbResult result;
    if (urb->type == kUrbControl) {
        SetupPacket setup;
        ParseSetupPacket(urb->buffer.data(), urb->buffer.size(), &setup);
        result = function_.Control(setup, urb->buffer.data() + kSetupPacketBytes, setup.length);
    } else {
        result = function_.Transfer(urb->endpoint, urb->buffer.data(), urb->buffer.size(),
                                    (urb->flags & kUrbFlagZeroPacket) != 0);
    }
    // A pending URB keeps its place in the queue and is offered again on a later pass.
    if (result.status == UrbStatus::kPending) {
        return false;
    }
    urb->status = Errno(result.status);
    urb->actual = result.actual;
    return true;
}

// Only the oldest URB of each endpoint can complete: a pipe is a queue.
// True when one did.
bool UsbdevfsHost::CompleteOnce()
{
    bool moved = false;
    std::uint32_t endpoints_seen = 0;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // OUT endpoints take the low 16 bits and IN endpoints the high ones: 0x02 maps to bit 2,
        // 0x81 to bit 17 and 0x83 to bit 19, so the two directions of one number queue separately.
        const std::uint32_t bit =
            1u << ((it->endpoint & 0x0Fu) + ((it->endpoint & 0x80u) != 0 ? 16u : 0u));
        if ((endpoints_seen & bit) != 0) {
            ++it;
            continue;
        }
        endpoints_seen |= bit;
        if (!TryComplete(&*it)) {
            ++it;
            continue;
        }
        done_.push_back(std::move(*it));
        it = pending_.erase(it);
        // The URB just finished is already in done_ and keeps its own result. Unplug empties
        // pending_, which invalidates the iterator, so the pass has to end here.
        if (function_.gone()) {
            // A disconnect in the middle of the data phase (a fault).
            Unplug();
            return false;
        }
        // The next URB of the same endpoint may complete at once too.
        endpoints_seen &= ~bit;
        moved = true;
    }
    return moved;
}

bool UsbdevfsHost::Reap(Urb *out)
{
    // What one endpoint completes may let another go on (a response read
    // lets the next command in), so the passes go on while they move.
    while (CompleteOnce()) {
    }
    if (done_.empty()) {
        return false;
    }
    *out = std::move(done_.front());
    done_.pop_front();
    return true;
}

int UsbdevfsHost::Discard(std::uint64_t id)
{
    // Only pending URBs are searched: one that has completed but is not yet reaped gives -EINVAL
    // and is still reaped with its real result.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            it->status = -ENOENT;
            it->actual = 0;
            done_.push_back(std::move(*it));
            pending_.erase(it);
            return 0;
        }
    }
    return -EINVAL;
}

void UsbdevfsHost::Unplug()
{
    unplugged_ = true;
    // Earlier completions stay ahead in done_ with their results, and a second call finds nothing
    // pending and changes nothing.
    for (Urb &urb : pending_) {
        urb.status = -ENODEV;
        urb.actual = 0;
        done_.push_back(std::move(urb));
    }
    pending_.clear();
}

}  // namespace ptpcam
}  // namespace camdata
