// The initiator's side of the PTP/IP packet layer: the requests a host
// sends and the parsers of what a camera answers, for a program that
// talks to a camera (a recorder). Framing is the PacketDecoder's
// (packet.h); each parser checks its payload's length exactly.
#ifndef CAMDATA_PTPCAM_PTPIP_INITIATOR_PACKETS_H
#define CAMDATA_PTPCAM_PTPIP_INITIATOR_PACKETS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/ptpip/packet.h"

namespace camdata {
namespace ptpcam {

// ---- What an initiator sends (each appends one whole packet) -----------------

void AppendInitCommandRequest(std::vector<std::uint8_t> *out, const Guid &guid,
                              const std::u16string &name);
void AppendInitEventRequest(std::vector<std::uint8_t> *out, std::uint32_t connection_number);
// At most kMaxOperationParams parameters are sent.
void AppendOperationRequest(std::vector<std::uint8_t> *out, std::uint32_t data_phase,
                            std::uint16_t code, std::uint32_t transaction_id,
                            const std::vector<std::uint32_t> &params);
// A whole data-out phase: Start Data, then End Data with every byte (the
// caller keeps `data` within the packet bound).
void AppendDataOut(std::vector<std::uint8_t> *out, std::uint32_t transaction_id,
                   const std::vector<std::uint8_t> &data);

// ---- What a camera answers ----------------------------------------------------

struct InitCommandAck {
    std::uint32_t connection_number = 0;
    Guid guid{};
    std::u16string name;
    std::uint32_t version = 0;
};

// An Operation Response or an Event: a code, a transaction id and the
// parameters after them (five at most for a response, three for an event).
struct CodeAndParams {
    std::uint16_t code = 0;
    std::uint32_t transaction_id = 0;
    std::vector<std::uint32_t> params;
};

bool ParseInitCommandAck(const PacketView &packet, InitCommandAck *out);
bool ParseOperationResponse(const PacketView &packet, CodeAndParams *out);
bool ParseEvent(const PacketView &packet, CodeAndParams *out);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTPIP_INITIATOR_PACKETS_H
