// What the transport asks of the camera for one client, and what it carries
// out. The transport knows nothing of what an operation means: it asks how
// much data an operation may send, hands over each whole request with its
// data, sends the reply it gets as PTP/IP packets, misbehaving on the wire
// the way the reply's fault says, and sends the events the camera raised.
#ifndef CAMDATA_PTPCAM_PTP_CLIENT_SESSION_H
#define CAMDATA_PTPCAM_PTP_CLIENT_SESSION_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ptpcam/ptp/data_source.h"
#include "ptpcam/ptp/guid.h"
#include "ptpcam/ptp/operation_request.h"

namespace camdata {
namespace ptpcam {

// Who the camera says it is in its Init Command Ack.
struct CameraIdentity {
    Guid guid{};
    std::u16string name;
};

// A misbehaviour on the wire, carried out by the transport. `delay` holds
// the answer back that long first, whatever the kind.
struct TransportFault {
    enum class Kind {
        kNone,
        kDropBeforeResponse,  // close the command connection instead of answering
        kDropMidData,         // send half the data-in phase, then close
        kShortData,           // announce the whole data-in phase, send half, then respond
        kStopAnswering,       // answer nothing more; the connection stays open
        // USB only (PTP/IP answers as without them):
        kStall,               // halt bulk-in in place of the answer
        kNoZeroPacket,        // no zero-length packet after a data phase of whole packets
        kDisconnectMidData,   // send half the data-in phase, then the device is gone
    };
    Kind kind = Kind::kNone;
    std::chrono::milliseconds delay{0};
};

// A misbehaviour of a client's event connection, asked for each event the
// camera has for it and carried out by the transport.
struct EventFault {
    enum class Kind {
        kNone,
        kDrop,      // not sent: the event connection is closed once what it
                    // already holds has gone out
        kWithhold,  // not sent; the connection stays open
    };
    Kind kind = Kind::kNone;
    // The event goes out no sooner than this after it was raised.
    std::chrono::milliseconds delay{0};
};

// Bytes the camera keeps and several clients may read at once (an object's
// file): a reply sends `length` bytes from `offset` without copying them.
struct SharedSlice {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::size_t offset = 0;
    std::size_t length = 0;
};

struct Reply {
    std::uint16_t response = 0;
    std::vector<std::uint32_t> params;  // at most five are sent
    // A data-in phase comes before the response: `data`, or else `shared`
    // when it holds bytes, or else `source` when it has one.
    bool has_data = false;
    std::vector<std::uint8_t> data;
    SharedSlice shared;
    SourceSlice source;
    TransportFault fault;
};

// An event for the client's event connection.
struct CameraEvent {
    std::uint16_t code = 0;
    std::uint32_t transaction_id = 0;
    std::vector<std::uint32_t> params;  // at most three are sent
};

class ClientSession {
public:
    virtual ~ClientSession() = default;
    // The most data-out bytes `request` can take (0: none). A longer data
    // phase is drained without being kept and answered by RefuseData.
    virtual std::size_t DataOutLimit(const OperationRequest &request) = 0;
    // Whether `request` has a data-out phase at all, whatever its limit. A
    // transport whose requests do not say so themselves (USB) asks this.
    virtual bool TakesDataOut(const OperationRequest &request) = 0;
    virtual Reply Handle(const OperationRequest &request,
                         const std::vector<std::uint8_t> &data_out) = 0;
    // The answer to `request` whose data phase was longer than its limit.
    virtual Reply RefuseData(const OperationRequest &request) = 0;
    // The events raised for this client since the last call, oldest first.
    virtual std::vector<CameraEvent> TakeEvents() = 0;
    // What to do with the `nth` event (from 1) taken for this client's
    // event connection; by default, send it.
    virtual EventFault EventFaultFor(std::uint64_t nth)
    {
        static_cast<void>(nth);
        return EventFault{};
    }
};

// Makes the session of a client that has completed its handshake, given
// the client's connection number.
using SessionFactory = std::function<std::unique_ptr<ClientSession>(std::uint32_t number)>;

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTP_CLIENT_SESSION_H
