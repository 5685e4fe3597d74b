// The PTP/IP packet layer: framing of the byte stream into packets, the
// parsers of what an initiator sends and the builders of what the server
// answers.
//
// Every packet starts with a 32-bit length (the whole packet, header
// included) and a 32-bit type. A length below the 8-byte header or above
// kMaxPacketBytes is malformed: the stream cannot be trusted after it, and
// the connection closes. The decoder never holds more than one packet's
// bytes beyond what it was fed.
#ifndef CAMDATA_PTPCAM_PTPIP_PACKET_H
#define CAMDATA_PTPCAM_PTPIP_PACKET_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/ptp/guid.h"
#include "ptpcam/ptp/operation_request.h"

namespace camdata {
namespace ptpcam {

constexpr std::uint32_t kPacketHeaderBytes = 8;
constexpr std::uint32_t kMaxPacketBytes = 1u << 20;

// A packet in place: `payload` points into the decoder's buffer and stays
// valid until the next Feed or Next.
struct PacketView {
    std::uint32_t type = 0;
    const std::uint8_t *payload = nullptr;
    std::size_t size = 0;
};

class PacketDecoder {
public:
    enum class Status { kNeedMore, kPacket, kMalformed };

    void Feed(const std::uint8_t *data, std::size_t size);
    // The next whole packet, if the bytes fed so far hold one. After
    // kMalformed every later call answers kMalformed.
    Status Next(PacketView *packet);
    // Bytes fed and not yet handed out as packets.
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool malformed_ = false;
};

// ---- What an initiator sends ------------------------------------------------

struct InitCommandRequest {
    Guid guid{};
    std::u16string name;
    std::uint32_t version = 0;
};

struct StartData {
    std::uint32_t transaction_id = 0;
    std::uint64_t total_length = 0;
};

// Data and End Data: the transaction id and the bytes after it.
struct DataChunk {
    std::uint32_t transaction_id = 0;
    std::size_t size = 0;
};

// Each parser takes a payload (the packet after its header) and checks its
// length exactly; false means malformed, with *out unspecified.
bool ParseInitCommandRequest(const PacketView &packet, InitCommandRequest *out);
bool ParseInitEventRequest(const PacketView &packet, std::uint32_t *connection_number);
bool ParseOperationRequest(const PacketView &packet, OperationRequest *out);
bool ParseStartData(const PacketView &packet, StartData *out);
bool ParseDataChunk(const PacketView &packet, DataChunk *out);
bool ParseCancel(const PacketView &packet, std::uint32_t *transaction_id);

// ---- What the server answers (each appends one whole packet) -----------------

void AppendInitCommandAck(std::vector<std::uint8_t> *out, std::uint32_t connection_number,
                          const Guid &guid, const std::u16string &name);
void AppendInitEventAck(std::vector<std::uint8_t> *out);
void AppendInitFail(std::vector<std::uint8_t> *out, std::uint32_t reason);
void AppendOperationResponse(std::vector<std::uint8_t> *out, std::uint16_t code,
                             std::uint32_t transaction_id, const std::uint32_t *params,
                             std::size_t param_count);
// A whole data phase: Start Data with the total length, then End Data with
// every byte (the datasets are far below the packet bound).
void AppendDataIn(std::vector<std::uint8_t> *out, std::uint32_t transaction_id,
                  const std::vector<std::uint8_t> &data);
// The pieces of a data phase sent in several packets: Start Data announcing
// `total_length` bytes, and the header of a Data or End Data packet whose
// `payload_size` bytes the caller sends after it.
void AppendStartData(std::vector<std::uint8_t> *out, std::uint32_t transaction_id,
                     std::uint64_t total_length);
void AppendDataHeader(std::vector<std::uint8_t> *out, std::uint32_t type,
                      std::uint32_t transaction_id, std::size_t payload_size);
constexpr std::size_t kDataHeaderBytes = kPacketHeaderBytes + 4;
// An Event packet: the code, the transaction id and at most three parameters.
constexpr std::size_t kMaxEventParams = 3;
void AppendEvent(std::vector<std::uint8_t> *out, std::uint16_t code,
                 std::uint32_t transaction_id, const std::uint32_t *params,
                 std::size_t param_count);
void AppendProbeResponse(std::vector<std::uint8_t> *out);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_PTPIP_PACKET_H
