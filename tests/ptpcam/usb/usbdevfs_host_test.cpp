// One open of the device node, bus-free: which URBs are refused when they
// are submitted, the order they complete in, discarding and unplugging.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "ptpcam/fake_property_source.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/scripted_session.h"
#include "ptpcam/usb/class_requests.h"
#include "ptpcam/usb/usb_container.h"
#include "ptpcam/usb/usbdevfs_host.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::Script;

// Drives one host object through submit, reap, discard and unplug, with a scripted session
// answering in place of a camera. Submit either refuses a URB at once with a negative errno or
// queues it, and its outcome is then read by Reap as a status. The helpers build the URBs and the
// command and setup bytes they carry. Each test makes its own script and host, with the script
// declared first so that it outlives the host.
Urb Make(std::uint64_t id, std::uint8_t type, std::uint8_t endpoint, Bytes buffer)
{
    Urb urb;
    urb.id = id;
    urb.type = type;
    urb.endpoint = endpoint;
    urb.buffer = std::move(buffer);
    return urb;
}

Bytes Command(std::uint16_t code, std::uint32_t transaction)
{
    OperationRequest request;
    request.code = code;
    request.transaction_id = transaction;
    Bytes bytes;
    AppendCommandContainer(&bytes, request);
    return bytes;
}

Bytes ControlUrbBuffer(std::uint8_t type, std::uint8_t request, std::uint16_t value, std::uint16_t length)
{
    SetupPacket setup;
    setup.request_type = type;
    setup.request = request;
    setup.value = value;
    setup.length = length;
    Bytes bytes;
    AppendSetupPacket(&bytes, setup);
    // A control URB holds the 8-byte setup packet and then room for the data stage, so an answer
    // starts at offset 8.
    bytes.resize(8 + length, 0);
    return bytes;
}

TEST(UsbdevfsHost, RefusesMalformedUrbsWhenTheyAreSubmitted)
{
    Script script;
    UsbDeviceIdentity identity;
    UsbdevfsHost host(identity, script.Factory(), 1);
    struct Case {
        const char *what;
        Urb urb;
        int error;
    };
    Bytes short_setup = ControlUrbBuffer(0x80, kRequestGetDescriptor, 0x0100, 18);
    // The setup asks for 18 bytes, which needs a buffer of 8 + 18 = 26; cutting it to 12 leaves
    // room for only 4 of them.
    short_setup.resize(12);
    // A wrong endpoint gives ENOENT, a wrong type or shape EINVAL, and a buffer one byte over the
    // limit ENOMEM.
    const Case cases[] = {
        {"bulk on the interrupt endpoint", Make(1, kUrbBulk, 0x83, Bytes(64)), -ENOENT},
        {"interrupt on bulk-in", Make(2, kUrbInterrupt, 0x81, Bytes(64)), -ENOENT},
        {"an endpoint the interface lacks", Make(3, kUrbBulk, 0x84, Bytes(64)), -ENOENT},
        {"control off endpoint 0", Make(4, kUrbControl, 0x81, Bytes(8)), -ENOENT},
        {"isochronous", Make(5, kUrbIso, 0x81, Bytes(64)), -EINVAL},
        {"no setup packet", Make(6, kUrbControl, 0, Bytes(4)), -EINVAL},
        {"a data stage shorter than wLength", Make(7, kUrbControl, 0, short_setup), -EINVAL},
        {"more than a URB may hold", Make(8, kUrbBulk, 0x81, Bytes(kMaxUrbBytes + 1)), -ENOMEM},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(host.Submit(c.urb), c.error) << c.what;
    }
    // A refused URB leaves no trace: it is not counted and never comes back from Reap.
    EXPECT_EQ(host.in_flight(), 0u);
    Urb reaped;
    EXPECT_FALSE(host.Reap(&reaped));
}

TEST(UsbdevfsHost, EachEndpointCompletesInOrderAndControlAnswersAtOnce)
{
    Script script;
    UsbDeviceIdentity identity;
    UsbdevfsHost host(identity, script.Factory(), 1);
    // Two reads wait for an answer; the command that brings it comes later.
    ASSERT_EQ(host.Submit(Make(10, kUrbBulk, 0x81, Bytes(512))), 0);
    ASSERT_EQ(host.Submit(Make(11, kUrbBulk, 0x81, Bytes(512))), 0);
    // Submitted last but finished first, because endpoint 0 does not queue behind the waiting bulk
    // reads.
    ASSERT_EQ(host.Submit(Make(12, kUrbControl, 0, ControlUrbBuffer(0x80, kRequestGetDescriptor, 0x0100, 18))), 0);
    Urb reaped;
    ASSERT_TRUE(host.Reap(&reaped));
    EXPECT_EQ(reaped.id, 12u);
    // The count covers the data stage alone, without the 8 setup bytes. The byte at offset 8 is
    // the descriptor's first, its own length of 18.
    EXPECT_EQ(reaped.actual, 18u);
    EXPECT_EQ(reaped.buffer[8], 18);
    // With only waiting reads left, Reap returns false and does not block.
    EXPECT_FALSE(host.Reap(&reaped));

    ASSERT_EQ(host.Submit(Make(13, kUrbBulk, 0x02, Command(kOpGetDeviceInfo, 1))), 0);
    std::vector<std::uint64_t> order;
    // Reap hands over one finished URB per call, so the loop collects everything that the command
    // set off.
    while (host.Reap(&reaped)) {
        order.push_back(reaped.id);
        EXPECT_EQ(reaped.status, 0);
    }
    // The command, then the first read with the response; the second waits.
    EXPECT_EQ(order, (std::vector<std::uint64_t>{13, 10}));
    EXPECT_EQ(host.in_flight(), 1u);

    // A discard does not drop the URB: it ends it with ENOENT, and the host still has to reap it.
    // Once ended it is no longer in flight, so the second discard fails even before that reap.
    EXPECT_EQ(host.Discard(11), 0);
    EXPECT_EQ(host.Discard(11), -EINVAL);
    ASSERT_TRUE(host.Reap(&reaped));
    EXPECT_EQ(reaped.id, 11u);
    EXPECT_EQ(reaped.status, -ENOENT);
}

TEST(UsbdevfsHost, AStallCompletesWithEpipe)
{
    Script script;
    UsbDeviceIdentity identity;
    UsbdevfsHost host(identity, script.Factory(), 1);
    // Four bytes cannot hold a 12-byte container header. The URB itself is well formed, so Submit
    // accepts it and the error appears only in the reaped status.
    ASSERT_EQ(host.Submit(Make(1, kUrbBulk, 0x02, Bytes{1, 2, 3, 4})), 0);
    Urb reaped;
    ASSERT_TRUE(host.Reap(&reaped));
    EXPECT_EQ(reaped.status, -EPIPE);
}

TEST(UsbdevfsHost, AnUnplugEndsEveryUrbInFlightWithEnodev)
{
    Script script;
    UsbDeviceIdentity identity;
    UsbdevfsHost host(identity, script.Factory(), 1);
    ASSERT_EQ(host.Submit(Make(1, kUrbBulk, 0x81, Bytes(512))), 0);
    ASSERT_EQ(host.Submit(Make(2, kUrbInterrupt, 0x83, Bytes(64))), 0);
    // No answer was pending for either read, so only the unplug can end them.
    host.Unplug();
    Urb reaped;
    for (std::uint64_t id : {1u, 2u}) {
        ASSERT_TRUE(host.Reap(&reaped));
        EXPECT_EQ(reaped.id, id);
        EXPECT_EQ(reaped.status, -ENODEV);
    }
    // After the unplug a new URB is refused by Submit itself and is not queued to fail later.
    EXPECT_EQ(host.Submit(Make(3, kUrbBulk, 0x81, Bytes(512))), -ENODEV);
}

// A disconnect in the middle of the data phase (a fault): the transfer
// that carried the first half completes, the rest end with ENODEV.
TEST(UsbdevfsHost, ADisconnectMidDataEndsTheRestWithEnodev)
{
    Script script;
    // The reply lambda holds a share of these bytes, so they live as long as the script can still
    // be asked for them.
    auto bytes = std::make_shared<const Bytes>(Bytes(4000, 0x5A));
    script.reply = [bytes](const OperationRequest &, const Bytes &) {
        return testing::SharedDataReply(bytes, TransportFault::Kind::kDisconnectMidData);
    };
    UsbDeviceIdentity identity;
    UsbdevfsHost host(identity, script.Factory(), 1);
    ASSERT_EQ(host.Submit(Make(1, kUrbBulk, 0x02, Command(kOpGetObject, 1))), 0);
    // Each read has room for the whole 12 + 4000 bytes, so buffer size is not what keeps the data
    // from arriving in full.
    ASSERT_EQ(host.Submit(Make(2, kUrbBulk, 0x81, Bytes(8192))), 0);
    ASSERT_EQ(host.Submit(Make(3, kUrbBulk, 0x81, Bytes(8192))), 0);
    std::vector<std::pair<std::uint64_t, int>> reaped;
    Urb urb;
    while (host.Reap(&urb)) {
        reaped.emplace_back(urb.id, urb.status);
    }
    EXPECT_EQ(reaped, (std::vector<std::pair<std::uint64_t, int>>{{1, 0}, {2, 0}, {3, -ENODEV}}));
    // The fault leaves the host in the unplugged state although the test never called Unplug.
    EXPECT_TRUE(host.unplugged());
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
