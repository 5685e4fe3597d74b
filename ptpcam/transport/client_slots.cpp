/*
 * Hands out connection numbers to at most max_clients_ clients and remembers which of them have
 * their event connection. A slot lives from Open to Close, and AttachEvent marks it once in
 * between.
 */
#include "ptpcam/transport/client_slots.h"

namespace camdata {
namespace ptpcam {

std::uint32_t ClientSlots::Open()
{
    if (slots_.size() >= max_clients_) {
        return 0;
    }
    for (;;) {
        // The counter runs on past closed clients' numbers. After 4294967295 it wraps to 0, which
        // is skipped because 0 means "no slot", and then to 1, which is skipped too if still held.
        const std::uint32_t number = next_++;
        if (number == 0) {
            continue;
        }
        bool in_use = false;
        for (const Slot &slot : slots_) {
            in_use = in_use || slot.number == number;
        }
        if (!in_use) {
            slots_.push_back(Slot{number, false});
            return number;
        }
    }
}

bool ClientSlots::AttachEvent(std::uint32_t number)
{
    for (Slot &slot : slots_) {
        if (slot.number == number && number != 0) {
            if (slot.has_event) {
                return false;
            }
            slot.has_event = true;
            return true;
        }
    }
    return false;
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
