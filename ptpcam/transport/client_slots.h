// The clients the server holds at once. Each client is a command connection
// with a connection number of its own, later joined by its event connection.
#ifndef CAMDATA_PTPCAM_TRANSPORT_CLIENT_SLOTS_H
#define CAMDATA_PTPCAM_TRANSPORT_CLIENT_SLOTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace camdata {
namespace ptpcam {

class ClientSlots {
public:
    explicit ClientSlots(std::size_t max_clients) : max_clients_(max_clients) {}

    // A new connection number (never 0, never one in use); 0 when every
    // slot is taken.
    std::uint32_t Open();
    // Joins the event connection to client `number`: false when no client has
    // that number or it has its event connection already.
    bool AttachEvent(std::uint32_t number);
    void Close(std::uint32_t number);

    std::size_t open_count() const { return slots_.size(); }
    std::size_t max_clients() const { return max_clients_; }

private:
    struct Slot {
        std::uint32_t number;
        bool has_event;
    };
    std::size_t max_clients_;
    std::uint32_t next_ = 1;
    std::vector<Slot> slots_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_TRANSPORT_CLIENT_SLOTS_H
