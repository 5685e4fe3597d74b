// libFuzzer target for the USB transport and the session behind it: the
// input is what a hostile host does, step by step, to one still-image
// function over a camera with a card of two small images; and the same
// bytes go to the container and class-request parsers on their own.
//
// Each step starts with a byte whose value modulo 6 says what it is:
//   0  bulk-out: a 16-bit length, then that many bytes (fewer at the end);
//      bit 0x80 adds a zero-length packet after a last full one
//   1  bulk-in: a 16-bit transfer size
//   2  interrupt-in: an 8-bit transfer size
//   3  control: an 8-byte setup packet, then for host-to-device its data
//      (up to wLength bytes of the input)
//   4  clear halt: an endpoint address
//   5  a port reset
// The clock moves a second per step, so held answers come due.
//
// Checked on every input: no transfer reports more bytes than it holds, a
// control answer fits its wLength, and a command container the parser
// takes writes back to the same bytes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "fuzz/ptpcam_fuzz_camera.h"
#include "ptpcam/camera/camera.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/usb/class_requests.h"
#include "ptpcam/usb/still_image_function.h"
#include "ptpcam/usb/usb_container.h"

namespace {

using camdata::fuzz::Check;
using Bytes = std::vector<std::uint8_t>;
namespace pc = camdata::ptpcam;

void CheckParsers(const std::uint8_t *data, std::size_t size)
{
    pc::OperationRequest request;
    if (pc::ParseCommandContainer(data, size, &request)) {
        Bytes back;
        pc::AppendCommandContainer(&back, request);
        Check(back == Bytes(data, data + size));
    }
    pc::ContainerHeader header;
    bool unknown = false;
    if (pc::ParseDataHeader(data, size, &header, &unknown)) {
        Check(unknown || header.length >= pc::kContainerHeaderBytes);
    }
    std::uint32_t transaction = 0;
    if (pc::ParseCancelData(data, size, &transaction)) {
        Check(size == pc::kCancelDataBytes);
    }
    pc::SetupPacket setup;
    if (pc::ParseSetupPacket(data, size, &setup)) {
        Bytes back;
        pc::AppendSetupPacket(&back, setup);
        Check(back == Bytes(data, data + pc::kSetupPacketBytes));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CheckParsers(data, size);

    static const camdata::fuzz::FuzzSource source;
    static const pc::EmulatedCamera camera(source, "Model FZ");
    static const pc::UsbDeviceIdentity identity;
    pc::ObjectStore store;
    pc::CameraSetup setup = camdata::fuzz::FuzzCard(&store);
    pc::CameraState state(camera, std::move(setup));
    std::chrono::steady_clock::time_point now{};
    pc::StillImageFunction function(identity, pc::Session::Factory(state), 1,
                                    [&now] { return now; });

    pc::WireReader input(data, size);
    Bytes buffer;
    std::uint8_t op = 0;
    while (input.U8(&op)) {
        now += std::chrono::seconds(1);
        switch (op % 6) {
        case 0: {
            std::uint16_t length = 0;
            if (!input.U16(&length)) {
                return 0;
            }
            const std::size_t n = length < input.left() ? length : input.left();
            const std::uint8_t *bytes = nullptr;
            Check(input.Take(n, &bytes));
            buffer.assign(bytes, bytes + n);
            const pc::UrbResult result = function.Transfer(pc::kBulkOutEndpoint, buffer.data(),
                                                           buffer.size(), (op & 0x80) != 0);
            Check(result.actual <= n);
            break;
        }
        case 1:
        case 2: {
            std::uint16_t capacity = 0;
            std::uint8_t small = 0;
            if (op % 6 == 1 ? !input.U16(&capacity) : !input.U8(&small)) {
                return 0;
            }
            if (op % 6 == 2) {
                capacity = small;
            }
            buffer.assign(capacity, 0);
            const std::uint8_t endpoint =
                op % 6 == 1 ? pc::kBulkInEndpoint : pc::kInterruptInEndpoint;
            const pc::UrbResult result = function.Transfer(endpoint, buffer.data(), capacity);
            Check(result.actual <= capacity);
            break;
        }
        case 3: {
            const std::uint8_t *bytes = nullptr;
            pc::SetupPacket control;
            if (!input.Take(pc::kSetupPacketBytes, &bytes) ||
                !pc::ParseSetupPacket(bytes, pc::kSetupPacketBytes, &control)) {
                return 0;
            }
            std::size_t n = control.length;
            if (control.device_to_host()) {
                buffer.assign(n, 0);
            } else {
                n = n < input.left() ? n : input.left();
                Check(input.Take(n, &bytes));
                buffer.assign(bytes, bytes + n);
            }
            const pc::UrbResult result = function.Control(control, buffer.data(), n);
            Check(result.actual <= n && result.actual <= control.length);
            break;
        }
        case 4: {
            std::uint8_t endpoint = 0;
            if (!input.U8(&endpoint)) {
                return 0;
            }
            function.ClearHalt(endpoint);
            break;
        }
        default:
            function.Reset();
            break;
        }
    }
    return 0;
}
