// libFuzzer target for the packet layer and the session behind it:
// arbitrary bytes as the stream a client sends on one connection, fed in
// chunks, to a camera with a settable property and a card of two small
// images (every operation of the table has something to work on), plus the
// same bytes as a DevicePropDesc dataset to convert.
//
// Input: byte 0 picks the chunk size (0: all at once, else 1 to 255 bytes);
// the rest is the stream. Checked on every input: every answer the server
// writes is whole packets within the bound, a closed connection stays
// closed and silent, and a converted dataset that is not a string passes
// unchanged.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "fuzz/ptpcam_fuzz_camera.h"
#include "ptpcam/camera/camera.h"
#include "ptpcam/camera/property_dataset.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptpip/client_slots.h"
#include "ptpcam/ptpip/connection.h"
#include "ptpcam/ptpip/packet.h"
#include "ptpcam/ptp/wire_reader.h"

namespace {

using camdata::fuzz::Check;
using Bytes = std::vector<std::uint8_t>;

// The server's bytes are whole packets, each within the bound.
void CheckWholePackets(const Bytes &out)
{
    camdata::ptpcam::WireReader reader(out.data(), out.size());
    while (!reader.at_end()) {
        std::uint32_t length = 0;
        Check(reader.U32(&length));
        Check(length >= camdata::ptpcam::kPacketHeaderBytes &&
              length <= camdata::ptpcam::kMaxPacketBytes);
        Check(reader.Skip(length - 4));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static const camdata::fuzz::FuzzSource source;
    static const camdata::ptpcam::EmulatedCamera camera(source, "Model FZ");

    const std::size_t chunk = data[0] == 0 ? size : data[0];
    const std::uint8_t *stream = data + 1;
    const std::size_t stream_size = size - 1;

    static const camdata::ptpcam::CameraIdentity identity = camdata::ptpcam::IdentityOf(camera);
    // Numbers from a counter: the fuzzer's runs repeat themselves.
    std::uint32_t next_number = 0;
    camdata::ptpcam::ClientSlots slots(1, [&next_number] { return ++next_number; });
    // A fresh state for each input: what one input sets, deletes or
    // captures, the next must not see.
    camdata::ptpcam::ObjectStore store;
    camdata::ptpcam::CameraSetup setup = camdata::fuzz::FuzzCard(&store);
    camdata::ptpcam::CameraState state(camera, std::move(setup));
    camdata::ptpcam::Connection connection(identity, &slots,
                                           camdata::ptpcam::Session::Factory(state), nullptr,
                                           "fuzz", "127.0.0.1");
    bool open = true;
    for (std::size_t at = 0; at < stream_size; at += chunk) {
        const std::size_t n = chunk < stream_size - at ? chunk : stream_size - at;
        Bytes out;
        const bool still_open = connection.Receive(stream + at, n, &out);
        CheckWholePackets(out);
        if (!open) {
            Check(!still_open && out.empty());
        }
        open = still_open;
    }
    Check(slots.open_count() <= 1);

    const Bytes dataset(stream, stream + stream_size);
    Bytes wire;
    if (camdata::ptpcam::DescToWire(dataset, &wire)) {
        std::uint16_t type = 0;
        Check(camdata::ptpcam::DescDataType(dataset, &type));
        Check(type == 0xFFFF || wire == dataset);
        Bytes current;
        Check(camdata::ptpcam::CurrentValueToWire(dataset, &current));
    }
    return 0;
}
