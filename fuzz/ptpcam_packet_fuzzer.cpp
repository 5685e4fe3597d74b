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

#include "ptpcam/camera.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/prop_dataset.h"
#include "ptpcam/property_source.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/transport/client_slots.h"
#include "ptpcam/transport/connection.h"
#include "ptpcam/transport/packet.h"
#include "ptpcam/wire_reader.h"

namespace {

using camdata::ptpcam::PropertySource;
using Bytes = std::vector<std::uint8_t>;

// A camera with a list, an array and a string property.
class FuzzSource : public PropertySource {
public:
    bool Describe(std::uint16_t code, Bytes *dataset) const override
    {
        if (code == 0xD010) {
            *dataset = {0x10, 0xD0, 0x02, 0x00, 0x01, 0xFF, 0x00, 0x02, 0x02, 0x00, 0x01, 0x03};
        } else if (code == 0xD02D) {
            *dataset = {0x2D, 0xD0, 0x06, 0x40, 0x00, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,
                        2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0x00};
        } else if (code == 0xD032) {
            Bytes text(261, 0);
            text[0] = 3;
            text[1] = 'F';
            text[2] = 'Z';
            *dataset = {0x32, 0xD0, 0xFF, 0xFF, 0x00};
            dataset->insert(dataset->end(), text.begin(), text.end());
            dataset->insert(dataset->end(), text.begin(), text.end());
            dataset->push_back(0x00);
        } else {
            return false;
        }
        return true;
    }
    bool Value(std::uint16_t, Bytes *) const override { return false; }
};

// Two images of 32 by 24, made once: a fresh card of them for each input.
const std::vector<camdata::ptpcam::MadeImage> &Images()
{
    static const std::vector<camdata::ptpcam::MadeImage> images = [] {
        const camdata::ptpcam::ImageMaker maker;
        std::vector<camdata::ptpcam::MadeImage> made;
        for (std::uint32_t number = 1; number <= 2; ++number) {
            camdata::ptpcam::ImageRequest wanted;
            wanted.model_name = "Model FZ";
            wanted.width = 32;
            wanted.height = 24;
            wanted.image_number = number;
            wanted.thumb_width = 16;
            wanted.thumb_height = 12;
            made.push_back(maker.Make(wanted));
        }
        return made;
    }();
    return images;
}

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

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
    static const FuzzSource source;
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
    static const camdata::ptpcam::ImageMaker maker;
    camdata::ptpcam::ObjectStore store;
    for (const camdata::ptpcam::MadeImage &image : Images()) {
        camdata::ptpcam::AddedObjects added;
        Check(store.Add(0, image, &added) == camdata::ptpcam::kRcOk);
    }
    camdata::ptpcam::CameraSetup setup;
    setup.store = &store;
    setup.images = &maker;
    setup.sizes.sizes = {camdata::ptpcam::ImageSize{"Tiny", 32, 24}};
    setup.sizes.thumb_width = 16;
    setup.sizes.thumb_height = 12;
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
