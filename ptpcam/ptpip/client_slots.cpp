#include "ptpcam/ptpip/client_slots.h"

#include <random>
#include <utility>

namespace camdata {
namespace ptpcam {

ClientSlots::ClientSlots(std::size_t max_clients, NumberSource numbers)
    : max_clients_(max_clients), numbers_(std::move(numbers))
{
    if (!numbers_) {
        numbers_ = [] {
            std::random_device device;
            return static_cast<std::uint32_t>(device());
        };
    }
}

bool ClientSlots::InUse(std::uint32_t number) const
{
    for (const Slot &slot : slots_) {
        if (slot.number == number) {
            return true;
        }
    }
    return false;
}

std::uint32_t ClientSlots::Open(const std::string &peer)
{
    if (slots_.size() >= max_clients_) {
        return 0;
    }
    // With a handful of clients a fresh draw is almost never taken; a source
    // that keeps repeating itself is given up on rather than looped on.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::uint32_t number = numbers_();
        if (number != 0 && !InUse(number)) {
            slots_.push_back(Slot{number, peer, false});
            return number;
        }
    }
    return 0;
}

bool ClientSlots::AttachEvent(std::uint32_t number, const std::string &peer)
{
    for (Slot &slot : slots_) {
        if (slot.number == number && number != 0) {
            if (slot.had_event || slot.peer != peer) {
                return false;
            }
            slot.had_event = true;
            return true;
        }
    }
    return false;
}

std::uint32_t ClientSlots::AttachWaitingEvent(std::uint32_t number, const std::string &peer)
{
    if (!any_event_number_ || InUse(number)) {
        return 0;
    }
    Slot *waiting = nullptr;
    for (Slot &slot : slots_) {
        if (!slot.had_event && slot.peer == peer) {
            if (waiting != nullptr) {
                return 0;  // two clients wait there: which one is meant is unknown
            }
            waiting = &slot;
        }
    }
    if (waiting == nullptr) {
        return 0;
    }
    waiting->had_event = true;
    return waiting->number;
}

void ClientSlots::Close(std::uint32_t number)
{
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].number == number) {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

}  // namespace ptpcam
}  // namespace camdata
