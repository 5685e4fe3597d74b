// The clients the server holds at once. Each client is a command connection
// that has completed its handshake, with a connection number of its own,
// later joined by its event connection.
//
// The number is what an Init Event Request names, so it must not be
// guessable: each is drawn from std::random_device. An event connection is
// accepted for a client only from the address its command connection came
// from, and only once in the client's life.
#ifndef CAMDATA_PTPCAM_PTPIP_CLIENT_SLOTS_H
#define CAMDATA_PTPCAM_PTPIP_CLIENT_SLOTS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {

class ClientSlots {
public:
    // Draws the connection numbers; std::random_device unless a test
    // gives another.
    using NumberSource = std::function<std::uint32_t()>;

    explicit ClientSlots(std::size_t max_clients, NumberSource numbers = nullptr);

    // A new connection number for a client at `peer` (never 0, never one in
    // use); 0 when every slot is taken.
    std::uint32_t Open(const std::string &peer);
    // Joins an event connection from `peer` to client `number`: false when
    // no client has that number, the client is at another address, or it
    // has had its event connection already.
    bool AttachEvent(std::uint32_t number, const std::string &peer);
    // For clients that send a fixed connection number (1) whatever the
    // Init Command Ack said: when `number` names no client and exactly one
    // client at `peer` still waits for its event connection, joins it to
    // that client and returns the client's number; else 0. Off unless
    // set_any_event_number says: it gives up the unguessable number, so
    // another program on the client's address can take its events.
    std::uint32_t AttachWaitingEvent(std::uint32_t number, const std::string &peer);
    void set_any_event_number(bool on) { any_event_number_ = on; }
    void Close(std::uint32_t number);

    std::size_t open_count() const { return slots_.size(); }
    std::size_t max_clients() const { return max_clients_; }

private:
    struct Slot {
        std::uint32_t number;
        std::string peer;
        bool had_event;
    };
    bool InUse(std::uint32_t number) const;

    std::size_t max_clients_;
    NumberSource numbers_;
    std::vector<Slot> slots_;
    bool any_event_number_ = false;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTPIP_CLIENT_SLOTS_H
