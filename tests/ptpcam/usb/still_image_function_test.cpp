// One host's still-image function, driven transfer by transfer against a
// scripted session: the container and packet rules on each pipe, what a
// hostile host's transfers get, stalls and their clearing, the class
// requests, events and the transport faults.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/fake_property_source.h"
#include "ptpcam/scripted_session.h"
#include "ptpcam/usb/usb_container.h"
#include "ptpcam/usb/still_image_function.h"

namespace camdata {
namespace ptpcam {
namespace {

using testing::Bytes;
using testing::Script;

// Test data in which a lost or moved byte shows: neighbours differ by 7 modulo 256, and the values
// repeat only after 256 bytes. It starts 3, 10, 17; b[36] is 255 and b[37] wraps from 262 to 6.
Bytes Pattern(std::size_t size)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) {
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return b;
}

// A host on the function's pipes, with a clock the test moves.
class Host {
public:
    // Sets the script's data-out rule and builds the function with a clock that reads now_. The
    // clock holds `this`, so a Host has to stay where it was built. The function is made in the
    // body because now_ is declared after it and has its start value only by then. The tests
    // declare the script before the host, so that it outlives it.
    explicit Host(Script *script, UsbSpeed speed = UsbSpeed::kHigh)
    {
        // SendObject alone has a data-out phase, as in the camera's table.
        script->takes_data_out = [](const OperationRequest &request) {
            return request.code == kOpSendObject;
        };
        identity_.speed = speed;
        function_ = std::make_unique<StillImageFunction>(identity_, script->Factory(), 1,
                                                         [this] { return now_; });
    }

    StillImageFunction &function() { return *function_; }
    void Advance(std::chrono::milliseconds by) { now_ += by; }

    // One bulk-out transfer. `bytes` is a copy because Transfer takes a writable pointer, the same
    // call serving both directions. An empty one is a zero-length packet sent on its own.
    UrbResult Out(Bytes bytes, bool zero_packet = false)
    {
        return function_->Transfer(kBulkOutEndpoint, bytes.data(), bytes.size(), zero_packet);
    }
    // Sends a well-formed command container in one transfer and returns that transfer's status
    // only; the answer has to be fetched with In or ReadAll. `params` must fit into the request's
    // params array.
    UrbResult Command(std::uint16_t code, std::uint32_t transaction,
                      std::vector<std::uint32_t> params = {})
    {
        OperationRequest request;
        request.code = code;
        request.transaction_id = transaction;
        request.param_count = params.size();
        for (std::size_t i = 0; i < params.size(); ++i) {
            request.params[i] = params[i];
        }
        Bytes bytes;
        AppendCommandContainer(&bytes, request);
        return Out(bytes);
    }
    // One bulk-in transfer of `size` bytes: its status and what came.
    UrbResult In(std::size_t size, Bytes *got = nullptr)
    {
        Bytes buffer(size);
        const UrbResult result = function_->Transfer(kBulkInEndpoint, buffer.data(), size);
        // Only the bytes that really came are kept, so a zero-length packet leaves `got` empty and
        // its size can be compared directly.
        if (got != nullptr) {
            got->assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.actual));
        }
        return result;
    }
    // One read of the event pipe with 64 bytes of room; with no event due the status is kPending
    // and `got` is emptied.
    UrbResult Interrupt(Bytes *got)
    {
        Bytes buffer(64);
        const UrbResult result = function_->Transfer(kInterruptInEndpoint, buffer.data(), 64);
        got->assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.actual));
        return result;
    }
    // A class request whose data stage uses `data` in either direction, as the top bit of `type`
    // says: 0x21 sends it to the device, 0xA1 fills it. Its size becomes the setup packet's 16-bit
    // length, so it sets how much can come back.
    UrbResult Class(std::uint8_t type, std::uint8_t request, Bytes *data)
    {
        SetupPacket setup;
        setup.request_type = type;
        setup.request = request;
        setup.length = static_cast<std::uint16_t>(data->size());
        return function_->Control(setup, data->data(), data->size());
    }
    // Get Device Status: its code and the halted endpoints it names.
    std::vector<std::uint32_t> Status()
    {
        Bytes data(64);
        const UrbResult result = Class(0xA1, kClassGetDeviceStatus, &data);
        EXPECT_EQ(result.status, UrbStatus::kComplete);
        std::vector<std::uint32_t> out;
        // The answer starts with a 16-bit length, then the code, low byte first: 01 20 reads as
        // 0x2001.
        out.push_back(static_cast<std::uint32_t>(data[2] | (data[3] << 8)));
        // The endpoints follow from byte 4 in four bytes each. An address fits into the lowest
        // byte, so that one is enough. With two pipes halted the answer has 12 bytes and the loop
        // runs at 4 and 8.
        for (std::size_t at = 4; at + 4 <= result.actual; at += 4) {
            out.push_back(data[at]);
        }
        return out;
    }
    // Reads a whole answer (data, then response) with transfers of `size`.
    Bytes ReadAll(std::size_t size)
    {
        Bytes all;
        // Ends when the function has nothing more to answer, which is once the response has been
        // taken. A transfer that does not complete also ends it, and the bytes read so far are
        // returned, so a stall or an empty pipe cannot make it spin.
        for (;;) {
            Bytes got;
            const UrbResult result = In(size, &got);
            if (result.status != UrbStatus::kComplete) {
                return all;
            }
            all.insert(all.end(), got.begin(), got.end());
            if (!function_->answering()) {
                return all;
            }
        }
    }

private:
    UsbDeviceIdentity identity_;
    std::unique_ptr<StillImageFunction> function_;
    // Moves only through Advance, so delays are tested without waiting.
    std::chrono::steady_clock::time_point now_{std::chrono::seconds(1)};
};

// The whole container a host should read, so that one comparison covers length, type, code,
// transaction and parameters.
Bytes ResponseBytes(std::uint16_t code, std::uint32_t transaction,
                    std::vector<std::uint32_t> params = {})
{
    Bytes b;
    AppendResponseContainer(&b, code, transaction, params.data(), params.size());
    return b;
}

// Every request is answered with `size` bytes of data.
void ServeData(Script *script, std::size_t size)
{
    // The reply holds a shared pointer to the bytes, so they outlive this function and each answer
    // uses the same copy.
    auto bytes = std::make_shared<const Bytes>(Pattern(size));
    script->reply = [bytes](const OperationRequest &, const Bytes &) {
        return testing::SharedDataReply(bytes);
    };
}

// The range from `at` to `at + count` must lie within `bytes`; nothing here cuts it to size.
Bytes Slice(const Bytes &bytes, std::size_t at, std::size_t count)
{
    return Bytes(bytes.data() + at, bytes.data() + at + count);
}

TEST(StillImageFunction, AnswersACommandWithItsResponse)
{
    Script script;
    // Adds one to the request's parameter: 41 going in and 42 coming out shows that the parameter
    // reached the session and that the reply came from it.
    script.reply = [](const OperationRequest &request, const Bytes &) {
        Reply r;
        r.response = kRcOk;
        r.params = {request.Param(0) + 1};
        return r;
    };
    Host host(&script);
    // With no command sent there is nothing to read, and the pipe waits instead of failing. The
    // same must hold again at the end, after the one response is taken.
    EXPECT_EQ(host.In(512).status, UrbStatus::kPending);
    ASSERT_EQ(host.Command(kOpOpenSession, 0, {41}).status, UrbStatus::kComplete);
    Bytes got;
    ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
    EXPECT_EQ(got, ResponseBytes(kRcOk, 0, {42}));
    EXPECT_FALSE(host.function().answering());
    EXPECT_EQ(host.In(512).status, UrbStatus::kPending);
}

// Data-in containers of several lengths, read with transfers of several
// sizes: the bytes arrive whole and in order, and the zero-length packet
// after a container of whole packets either ends a larger transfer or
// completes the next one with 0 bytes.
TEST(StillImageFunction, DataInFollowsTheShortAndZeroLengthPacketRules)
{
    struct Case {
        std::size_t payload;
        std::size_t transfer;
        std::vector<std::size_t> actuals;  // the data container's transfers
    };
    // The container is 12 bytes longer than the payload, and the packets hold 512 bytes. So 500
    // makes exactly one packet, 1012 makes two, and 1013 makes 1025 bytes: two packets and a last
    // one of 1 byte. 3 * 4096 leaves the 12 extra bytes for a fourth transfer.
    const Case cases[] = {
        {100,         512,   {112}},
        {500,         512,   {512, 0}},         // whole packet: a zero-length one follows
        {500,         4096,  {512}},            // absorbed by the larger transfer
        {1012,        512,   {512, 512, 0}},
        {1012,        1024,  {1024, 0}},
        {1013,        512,   {512, 512, 1}},
        {3 * 4096,    4096,  {4096, 4096, 4096, 12}},
        {4096 - 12,   4096,  {4096, 0}},
    };
    for (const Case &c : cases) {
        Script script;
        ServeData(&script, c.payload);
        Host host(&script);
        ASSERT_EQ(host.Command(kOpGetObject, 5, {1}).status, UrbStatus::kComplete);
        Bytes data;
        std::vector<std::size_t> actuals;
        // Makes just as many transfers as the case lists. Without the zero-length packet the
        // response would land in this loop, and its 12 bytes would show in `actuals` where 0 is
        // expected.
        for (std::size_t i = 0; i < c.actuals.size(); ++i) {
            Bytes got;
            ASSERT_EQ(host.In(c.transfer, &got).status, UrbStatus::kComplete);
            actuals.push_back(got.size());
            data.insert(data.end(), got.begin(), got.end());
        }
        EXPECT_EQ(actuals, c.actuals) << c.payload << " in " << c.transfer;
        Bytes header;
        AppendDataContainerHeader(&header, kOpGetObject, 5, c.payload);
        ASSERT_EQ(data.size(), 12 + c.payload);
        EXPECT_EQ(Slice(data, 0, 12), header);
        EXPECT_EQ(Slice(data, 12, c.payload), Pattern(c.payload));
        Bytes response;
        // The response is a transfer of its own, even where the data left room in the one before.
        ASSERT_EQ(host.In(c.transfer, &response).status, UrbStatus::kComplete);
        EXPECT_EQ(response, ResponseBytes(kRcOk, 5));
    }
}

TEST(StillImageFunction, ATransferThatIsNoWholeNumberOfPacketsOverflows)
{
    Script script;
        ServeData(&script, 2000);
    Host host(&script);
    host.Command(kOpGetObject, 1, {1});
    Bytes got;
    // The device sends a packet of 512 bytes into room for 100: the transfer fails, but the 100
    // bytes that fitted are still counted.
    const UrbResult result = host.In(100, &got);
    EXPECT_EQ(result.status, UrbStatus::kOverflow);
    EXPECT_EQ(got.size(), 100u);
    // The rest of the first packet is lost; the next starts at 512.
    ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
    // Byte 512 of the container is byte 500 of the payload, the header taking the first 12.
    EXPECT_EQ(got, Slice(Pattern(2000), 500, 512));
}

TEST(StillImageFunction, DataOutEndsAtItsLengthOrAtAShortPacket)
{
    struct Case {
        std::size_t payload;
        std::vector<std::size_t> transfers;  // of the container's bytes
        bool zero_packet_after;              // a separate zero-length transfer
        std::uint16_t response;
        std::size_t kept;
    };
    // The sizes in `transfers` include the 12-byte header, so 1000 bytes of payload go out as 512
    // + 500. In the last two cases 812 and 12 bytes arrive of the 1012 announced, and neither
    // final transfer fills its last packet, which ends the phase early.
    const Case cases[] = {
        {100,  {112},            false, kRcOk,                 100},
        {1000, {512, 500},       false, kRcOk,                 1000},
        {500,  {512},            true,  kRcOk,                 500},   // ends at its length
        {1012, {512, 512},       true,  kRcOk,                 1012},
        {1013, {512, 512, 1},    false, kRcOk,                 1013},
        {1000, {512, 300},       false, kRcIncompleteTransfer, 0},     // short before its end
        {1000, {12},             false, kRcIncompleteTransfer, 0},
    };
    for (const Case &c : cases) {
        Script script;
        // Above the largest payload here, so that the limit plays no part in the results.
        script.data_out_limit = 4096;
        // Stays 0 when the data is incomplete, since the session's reply is then not asked for.
        std::size_t handed = 0;
        script.reply = [&handed](const OperationRequest &, const Bytes &data) {
            handed = data.size();
            Reply r;
            r.response = kRcOk;
            return r;
        };
        Host host(&script);
        ASSERT_EQ(host.Command(kOpSendObject, 3).status, UrbStatus::kComplete);
        // A read during the data phase waits; it neither fails nor disturbs the bytes still to
        // come.
        EXPECT_EQ(host.In(512).status, UrbStatus::kPending) << "the data phase comes first";
        Bytes container;
        AppendDataContainerHeader(&container, kOpSendObject, 3, c.payload);
        const Bytes payload = Pattern(c.payload);
        container.insert(container.end(), payload.begin(), payload.end());
        std::size_t at = 0;
        for (std::size_t size : c.transfers) {
            ASSERT_EQ(host.Out(Slice(container, at, size)).status, UrbStatus::kComplete)
                << c.payload << " at " << at;
            at += size;
        }
        // The response is read before the zero-length packet is sent, which shows that the
        // announced length alone ended the phase. The late packet is then accepted, and must not
        // be taken for the start of a command.
        if (c.zero_packet_after) {
            Bytes got;
            ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
            EXPECT_EQ(got, ResponseBytes(kRcOk, 3));
            EXPECT_EQ(host.Out({}).status, UrbStatus::kComplete);
        } else {
            Bytes got;
            ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
            EXPECT_EQ(got, ResponseBytes(c.response, 3)) << c.payload;
        }
        // Checked before the next command, because the reply that sets `handed` also serves that
        // one.
        EXPECT_EQ(handed, c.kept) << c.payload;
        // The next transaction goes through.
        ASSERT_EQ(host.Command(kOpGetDeviceInfo, 4).status, UrbStatus::kComplete);
        Bytes got;
        ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got, ResponseBytes(kRcOk, 4));
    }
}

TEST(StillImageFunction, DataOutBeyondTheLimitIsDrainedAndRefused)
{
    Script script;
    script.data_out_limit = 600;
    Host host(&script);
    host.Command(kOpSendObject, 2);
    Bytes container;
    AppendDataContainerHeader(&container, kOpSendObject, 2, 5000);
    container.resize(12 + 5000, 0xAB);
    // 5012 bytes go out as four transfers of 1024 and one of 916. Each must complete although the
    // limit is 600, as the host can read the refusal only after it has sent everything.
    for (std::size_t at = 0; at < container.size(); at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, container.size() - at);
        ASSERT_EQ(host.Out(Slice(container, at, n)).status,
                  UrbStatus::kComplete);
    }
    Bytes got;
    ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
    EXPECT_EQ(got, ResponseBytes(kRcInvalidParameter, 2));
    // The session is told of the refusal once, and the list below stays empty: the oversized data
    // was not handed to it.
    EXPECT_EQ(script.refused, 1);
    EXPECT_TRUE(script.data_out_sizes.empty());
}

// A host that breaks the protocol halts both bulk pipes until it clears
// them; Get Device Status names them; nothing reaches the session.
TEST(StillImageFunction, ContainersThatLieHaltBothBulkPipesUntilCleared)
{
    struct Case {
        const char *what;
        std::function<void(Host &)> send;
    };
    // Announces `payload` bytes but makes the whole container `sent` bytes long, header included.
    // 10 with 22 agree, so only the code or transaction is wrong there; 10 with 40 runs 18 bytes
    // past the announced end.
    const auto data_of = [](std::uint16_t code, std::uint32_t transaction, std::size_t payload,
                            std::size_t sent) {
        Bytes b;
        AppendDataContainerHeader(&b, code, transaction, payload);
        b.resize(sent, 0);
        return b;
    };
    // In the first case a 12-byte container is turned into a command by its type byte and then
    // padded to 16, so its length field no longer matches. The 4-byte transfer is too short to
    // hold a header. Where SendObject comes first, that command is in order and the second
    // transfer is the one that breaks the rules.
    const Case cases[] = {
        {"a command longer than its length",
         [](Host &h) { Bytes b; AppendResponseContainer(&b, 0x1001, 1, nullptr, 0);
                       b[4] = 1; b.resize(16, 0); h.Out(b); }},
        {"a response instead of a command",
         [](Host &h) { h.Out(ResponseBytes(0x1001, 1)); }},
        {"a transfer of 4 bytes",
         [](Host &h) { h.Out({16, 0, 0, 0}); }},
        {"a huge transfer",
         [](Host &h) { h.Out(Bytes(1 << 20, 0x55)); }},
        {"data of another transaction",
         [&data_of](Host &h) { h.Command(kOpSendObject, 7); h.Out(data_of(kOpSendObject, 8, 10, 22)); }},
        {"data of another operation",
         [&data_of](Host &h) { h.Command(kOpSendObject, 7); h.Out(data_of(kOpGetObject, 7, 10, 22)); }},
        {"data past its own length",
         [&data_of](Host &h) { h.Command(kOpSendObject, 7); h.Out(data_of(kOpSendObject, 7, 10, 40)); }},
        {"a command where data is due",
         [](Host &h) { h.Command(kOpSendObject, 7); h.Command(kOpGetDeviceInfo, 8); }},
    };
    for (const Case &c : cases) {
        Script script;
        script.data_out_limit = 4096;
        Host host(&script);
        c.send(host);
        // Reading and writing must both stall, whichever pipe the bad bytes came on.
        EXPECT_EQ(host.In(512).status, UrbStatus::kStall) << c.what;
        EXPECT_EQ(host.Command(kOpGetDeviceInfo, 9).status, UrbStatus::kStall) << c.what;
        EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcTransactionCancelled, 0x81, 0x02}))
            << c.what;
        EXPECT_TRUE(script.data_out_sizes.empty()) << c.what;
        // The pipes are cleared one at a time, as a host does it with a request for each endpoint.
        EXPECT_TRUE(host.function().ClearHalt(kBulkInEndpoint));
        EXPECT_TRUE(host.function().ClearHalt(kBulkOutEndpoint));
        // The cancelled code was already read once above, with the pipes halted, and is still here
        // on the first read after they are cleared. That read uses it up, and the next one finds
        // the function ready.
        EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcTransactionCancelled}));
        EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcOk}));
        // Clearing the halts is enough to go on: no reset is needed and nothing of the broken
        // exchange is left over.
        ASSERT_EQ(host.Command(kOpGetDeviceInfo, 9).status, UrbStatus::kComplete) << c.what;
        Bytes got;
        ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got, ResponseBytes(kRcOk, 9)) << c.what;
    }
}

TEST(StillImageFunction, UnknownEndpointsAndStrayZeroLengthPacketsChangeNothing)
{
    Script script;
    Host host(&script);
    Bytes buffer(64);
    // 0x01 and 0x82 carry the numbers of the bulk pipes with the direction bit the other way
    // round, so the whole address must match, not the number alone. 0x00 is refused too: endpoint
    // zero is served by Control.
    for (int endpoint : {0x01, 0x82, 0x03, 0x00, 0x84}) {
        EXPECT_EQ(host.function().Transfer(static_cast<std::uint8_t>(endpoint), buffer.data(), buffer.size()).status,
                  UrbStatus::kNoEndpoint);
    }
    EXPECT_FALSE(host.function().ClearHalt(0x04));
    // Empty transfers between transactions are accepted in both forms, without halting a pipe or
    // starting an answer.
    EXPECT_EQ(host.Out({}).status, UrbStatus::kComplete);
    EXPECT_EQ(host.Out({}, true).status, UrbStatus::kComplete);
    EXPECT_EQ(host.In(512).status, UrbStatus::kPending);
    EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcOk}));
    EXPECT_TRUE(script.data_out_sizes.empty());
}

TEST(StillImageFunction, BulkOutWaitsWhileAnAnswerIsUnread)
{
    Script script;
        ServeData(&script, 2000);
    Host host(&script);
    host.Command(kOpGetObject, 1, {1});
    // A waiting transfer has not been taken in: the same command has to be sent again once the
    // answer is read. The count of 2 at the end confirms that this first attempt did not reach the
    // session.
    EXPECT_EQ(host.Command(kOpGetObject, 2, {1}).status, UrbStatus::kPending);
    host.ReadAll(4096);
    EXPECT_EQ(host.Command(kOpGetObject, 2, {1}).status, UrbStatus::kComplete);
    EXPECT_EQ(script.data_out_sizes.size(), 2u);
}

TEST(StillImageFunction, CancelEndsADataInPhaseAndIsReportedOnce)
{
    Script script;
        // Large enough that the data phase is still open after the one transfer of 4096 bytes.
        ServeData(&script, 100000);
    Host host(&script);
    host.Command(kOpGetObject, 6, {1});
    ASSERT_EQ(host.In(4096).status, UrbStatus::kComplete);
    // The cancel's data is the code 0x4001 and a 32-bit transaction, both low byte first. This one
    // names transaction 5 while 6 is running.
    Bytes wrong{0x01, 0x40, 5, 0, 0, 0};
    EXPECT_EQ(host.Class(0x21, kClassCancel, &wrong).status, UrbStatus::kComplete);
    EXPECT_TRUE(host.function().answering()) << "another transaction's cancel changes nothing";
    Bytes cancel{0x01, 0x40, 6, 0, 0, 0};
    EXPECT_EQ(host.Class(0x21, kClassCancel, &cancel).status, UrbStatus::kComplete);
    // A cancelled transaction gets no response container, so the pipe is simply empty.
    EXPECT_EQ(host.In(4096).status, UrbStatus::kPending);
    EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcTransactionCancelled}));
    EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcOk}));
    ASSERT_EQ(host.Command(kOpGetDeviceInfo, 7).status, UrbStatus::kComplete);
    // The script answers each operation with its data, this one too: a header of 12, the 100000
    // bytes and a response of 12.
    EXPECT_EQ(host.ReadAll(512).size(), 12u + 100000 + 12);

    // One byte short of the six that the request needs, so the control transfer stalls.
    Bytes malformed{0x01, 0x40, 6, 0, 0};
    EXPECT_EQ(host.Class(0x21, kClassCancel, &malformed).status, UrbStatus::kStall);
}

TEST(StillImageFunction, CancelDuringDataOutDrainsTheRestWithoutAnAnswer)
{
    Script script;
    script.data_out_limit = 1 << 20;
    Host host(&script);
    host.Command(kOpSendObject, 4);
    Bytes first;
    // 3000 bytes are announced, so 3012 are due; the first transfer brings 1024 of them, as two
    // whole packets, and leaves the phase open.
    AppendDataContainerHeader(&first, kOpSendObject, 4, 3000);
    first.resize(1024, 1);
    ASSERT_EQ(host.Out(first).status, UrbStatus::kComplete);
    Bytes cancel{0x01, 0x40, 4, 0, 0, 0};
    host.Class(0x21, kClassCancel, &cancel);
    // 1912 bytes where 1988 were left. The last packet holds 376 bytes, and this short packet is
    // what tells the function that the cancelled data is over.
    ASSERT_EQ(host.Out(Bytes(2012 - 100, 1)).status, UrbStatus::kComplete);  // ends short
    // Neither a response nor an error for the incomplete data: the cancel has ended the
    // transaction, and the session is not given the data.
    EXPECT_EQ(host.In(512).status, UrbStatus::kPending);
    EXPECT_TRUE(script.data_out_sizes.empty());
    EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcTransactionCancelled}));
    ASSERT_EQ(host.Command(kOpGetDeviceInfo, 5).status, UrbStatus::kComplete);
    Bytes got;
    host.In(512, &got);
    EXPECT_EQ(got, ResponseBytes(kRcOk, 5));
}

TEST(StillImageFunction, EventsGoOutAfterTheAnswerThatRaisedThem)
{
    Script script;
    CameraEvent added;
    added.code = 0x4002;
    added.params = {17};
    // The session raises this event with each request it handles.
    script.events_per_request = {added};
    Host host(&script);
    Bytes got;
    EXPECT_EQ(host.Interrupt(&got).status, UrbStatus::kPending);
    host.Command(kOpInitiateCapture, 3);
    // The event already exists but is held back while the response is unread, so a host does not
    // learn of a result before the operation that made it is answered.
    EXPECT_EQ(host.Interrupt(&got).status, UrbStatus::kPending) << "the response comes first";
    host.ReadAll(512);
    ASSERT_EQ(host.Interrupt(&got).status, UrbStatus::kComplete);
    Bytes expected;
    const std::uint32_t params[] = {17};
    // The event carries the transaction that raised it, 3.
    AppendEventContainer(&expected, 0x4002, 3, params, 1);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(host.Interrupt(&got).status, UrbStatus::kPending);

    Bytes extended(64);
    ASSERT_EQ(host.Class(0xA1, kClassGetExtendedEventData, &extended).status,
              UrbStatus::kComplete);
    // After the event has gone out it can still be asked for in this form: the code, the 32-bit
    // transaction, a count of 1 parameter, its size of 4, then 17. That makes 2 + 4 + 2 + 2 + 4 =
    // 14 bytes.
    EXPECT_EQ(Bytes(extended.begin(), extended.begin() + 14),
              (Bytes{0x02, 0x40, 3, 0, 0, 0, 1, 0, 4, 0, 17, 0, 0, 0}));
}

TEST(StillImageFunction, DeviceResetStartsANewSessionWithEmptyPipes)
{
    Script script;
        ServeData(&script, 5000);
    int sessions = 0;
    // The function is built without Host here so that the factory can count the sessions it makes.
    SessionFactory counted = [&script, &sessions](std::uint32_t) {
        ++sessions;
        return std::make_unique<testing::ScriptedSession>(&script);
    };
    UsbDeviceIdentity identity;
    StillImageFunction function(identity, counted, 1);
    Bytes command;
    OperationRequest request;
    request.code = kOpGetObject;
    request.transaction_id = 1;
    AppendCommandContainer(&command, request);
    function.Transfer(kBulkOutEndpoint, command.data(), command.size());
    EXPECT_TRUE(function.answering());
    SetupPacket reset;
    reset.request_type = 0x21;
    reset.request = kClassDeviceReset;
    EXPECT_EQ(function.Control(reset, nullptr, 0).status, UrbStatus::kComplete);
    // One session from before the reset and one made by it.
    EXPECT_EQ(sessions, 2);
    EXPECT_FALSE(function.answering());
    Bytes buffer(512);
    // The answer to the first command was never read; after the reset it is gone instead of being
    // given to the new session's host.
    EXPECT_EQ(function.Transfer(kBulkInEndpoint, buffer.data(), 512).status, UrbStatus::kPending);
}

TEST(StillImageFunction, StandardRequestsOnEndpointZero)
{
    Script script;
    Host host(&script);
    SetupPacket get;
    get.request_type = 0x80;
    get.request = kRequestGetDescriptor;
    // The high byte is the descriptor type, 1 for the device, and the low byte its index.
    get.value = 0x0100;
    get.length = 8;
    Bytes buffer(64);
    UrbResult result = host.function().Control(get, buffer.data(), buffer.size());
    ASSERT_EQ(result.status, UrbStatus::kComplete);
    EXPECT_EQ(result.actual, 8u) << "wLength cuts the answer";
    // The first byte still gives the descriptor's full length of 18 although only 8 bytes were
    // sent. Hosts use this to learn how much to ask for next.
    EXPECT_EQ(buffer[0], 18);

    // String descriptor 4, which the device does not have: the request stalls instead of returning
    // something empty.
    get.value = 0x0304;
    get.length = 255;
    EXPECT_EQ(host.function().Control(get, buffer.data(), buffer.size()).status, UrbStatus::kStall);

    // SET_FEATURE(ENDPOINT_HALT) and GET_STATUS on the endpoint, then
    // CLEAR_FEATURE.
    SetupPacket feature;
    // Recipient endpoint, so the index below holds the endpoint's address.
    feature.request_type = 0x02;
    feature.request = kRequestSetFeature;
    feature.index = kInterruptInEndpoint;
    EXPECT_EQ(host.function().Control(feature, nullptr, 0).status, UrbStatus::kComplete);
    EXPECT_TRUE(host.function().halted(kInterruptInEndpoint));
    SetupPacket status;
    status.request_type = 0x82;
    status.request = kRequestGetStatus;
    status.index = kInterruptInEndpoint;
    status.length = 2;
    result = host.function().Control(status, buffer.data(), buffer.size());
    ASSERT_EQ(result.actual, 2u);
    // Bit 0 of the two status bytes is the halt.
    EXPECT_EQ(buffer[0], 1);
    // The same packet with only the request changed, so that set and clear name the same endpoint.
    feature.request = kRequestClearFeature;
    EXPECT_EQ(host.function().Control(feature, nullptr, 0).status, UrbStatus::kComplete);
    EXPECT_FALSE(host.function().halted(kInterruptInEndpoint));

    // A vendor request, read from the device: none is known here, so it stalls.
    SetupPacket vendor;
    vendor.request_type = 0xC0;
    vendor.request = 1;
    vendor.length = 4;
    EXPECT_EQ(host.function().Control(vendor, buffer.data(), 4).status, UrbStatus::kStall);
}

// A source that makes its bytes as they are read and records the largest
// read: a large object goes out a transfer at a time, never held whole.
class CountingSource : public DataSource {
public:
    // Each byte follows from its offset alone, so any range can be read in any order and checked
    // without keeping a copy. 251 is prime, so the values do not line up with packets or buffers,
    // whose sizes are powers of two. It does not fail, and `into` must have room for `count`
    // bytes.
    bool Read(std::uint64_t offset, std::size_t count, std::uint8_t *into) override
    {
        largest = std::max(largest, count);
        for (std::size_t i = 0; i < count; ++i) {
            into[i] = static_cast<std::uint8_t>((offset + i) % 251);
        }
        return true;
    }
    std::size_t largest = 0;
};

TEST(StillImageFunction, ALargeObjectIsStreamedFromItsSource)
{
    auto source = std::make_shared<CountingSource>();
    // 64 MiB, against a transfer buffer of 1 MiB, so an answer read from its source in one piece
    // would show in `largest`.
    constexpr std::uint64_t kSize = 64ull << 20;
    Script script;
    script.reply = [source](const OperationRequest &, const Bytes &) {
        Reply r;
        r.response = kRcOk;
        r.has_data = true;
        r.source = SourceSlice{source, 0, kSize};
        return r;
    };
    Host host(&script);
    host.Command(kOpGetObject, 1, {1});
    std::uint64_t received = 0;
    bool in_order = true;
    Bytes buffer(1 << 20);
    for (;;) {
        const UrbResult result =
            host.function().Transfer(kBulkInEndpoint, buffer.data(), buffer.size());
        ASSERT_EQ(result.status, UrbStatus::kComplete);
        // Looks at one byte in 4099. The first transfer starts after the 12-byte header, and the
        // later ones at 0; buffer[i] is then byte received + i - 12 of the source. At the start of
        // the second transfer that is 1048576 - 12 = 1048564.
        for (std::size_t i = received == 0 ? 12 : 0; i < result.actual; i += 4099) {
            in_order = in_order && buffer[i] == (received + i - 12) % 251;
        }
        received += result.actual;
        // The total is 12 bytes more than 64 full buffers, so the 65th transfer brings those 12
        // and ends the data phase as a short one.
        if (result.actual < buffer.size()) {
            break;
        }
    }
    EXPECT_TRUE(in_order);
    EXPECT_EQ(received, 12 + kSize);
    // No single read was larger than one transfer's buffer.
    EXPECT_LE(source->largest, buffer.size());
}

TEST(StillImageFunction, TransportFaultsOnTheBulkPipe)
{
    // Half the data, then the pipe halts.
    {
        Script script;
        ServeData(&script, 4000);
        auto bytes = std::make_shared<const Bytes>(Pattern(4000));
        script.reply = [bytes](const OperationRequest &, const Bytes &) {
            return testing::SharedDataReply(bytes, TransportFault::Kind::kDropMidData);
        };
        Host host(&script);
        host.Command(kOpGetObject, 1, {1});
        Bytes got;
        ASSERT_EQ(host.In(8192, &got).status, UrbStatus::kComplete);
        // Half of the 4000 bytes and the header. The bytes sent before the fault arrive as a good
        // transfer, and only the next one shows the halt.
        EXPECT_EQ(got.size(), 12u + 2000);
        EXPECT_EQ(host.In(8192).status, UrbStatus::kStall);
    }
    // The whole length announced, half sent, then the response.
    {
        Script script;
        auto bytes = std::make_shared<const Bytes>(Pattern(4000));
        script.reply = [bytes](const OperationRequest &, const Bytes &) {
            return testing::SharedDataReply(bytes, TransportFault::Kind::kShortData);
        };
        Host host(&script);
        host.Command(kOpGetObject, 1, {1});
        Bytes got;
        ASSERT_EQ(host.In(8192, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got.size(), 12u + 2000);
        // The low two bytes of the length field: AC 0F is 4012, the header and the full 4000,
        // although only 2012 bytes came. A host can notice the gap only by comparing the two.
        EXPECT_EQ(got[0] | (got[1] << 8), 4012);
        ASSERT_EQ(host.In(8192, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got, ResponseBytes(kRcOk, 1));
    }
    // A held answer: busy until it is due.
    {
        Script script;
        script.reply = [](const OperationRequest &, const Bytes &) {
            Reply r;
            r.response = kRcOk;
            r.fault.delay = std::chrono::milliseconds(300);
            return r;
        };
        Host host(&script);
        host.Command(kOpGetDeviceInfo, 2);
        EXPECT_EQ(host.In(512).status, UrbStatus::kPending);
        // While the answer is held the pipe looks merely slow; the status request is what tells
        // the host that the device is busy.
        EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcDeviceBusy}));
        // Exactly the delay, no more: the answer is due at 300 ms, not after it.
        host.Advance(std::chrono::milliseconds(300));
        Bytes got;
        ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got, ResponseBytes(kRcOk, 2));
    }
    // No answer at all, and none later.
    {
        Script script;
        script.reply = [](const OperationRequest &, const Bytes &) {
            Reply r;
            r.fault.kind = TransportFault::Kind::kStopAnswering;
            return r;
        };
        Host host(&script);
        host.Command(kOpGetDeviceInfo, 2);
        EXPECT_EQ(host.In(512).status, UrbStatus::kPending);
        // The unanswered command keeps bulk-out waiting as well, so the host cannot get past it by
        // sending another.
        EXPECT_EQ(host.Command(kOpGetDeviceInfo, 3).status, UrbStatus::kPending);
        EXPECT_EQ(host.Status(), (std::vector<std::uint32_t>{kRcDeviceBusy}));
    }
}

// The USB faults: each reply's fault as the host sees it on the pipe.
TEST(StillImageFunction, UsbFaultsOnTheBulkPipe)
{
    // Makes a reply function that owns its payload through a shared pointer, so it stays valid
    // after this call returns.
    const auto reply_with = [](std::size_t payload, TransportFault::Kind kind) {
        auto bytes = std::make_shared<const Bytes>(Pattern(payload));
        return [bytes, kind](const OperationRequest &, const Bytes &) {
            return testing::SharedDataReply(bytes, kind);
        };
    };
    // A stall in place of the answer.
    {
        Script script;
        script.reply = reply_with(100, TransportFault::Kind::kStall);
        Host host(&script);
        host.Command(kOpGetObject, 1, {1});
        EXPECT_EQ(host.In(512).status, UrbStatus::kStall);
        // Replaced between two requests: the fault belongs to the reply already given, and the
        // next one is normal.
        script.reply = reply_with(100, TransportFault::Kind::kNone);
        EXPECT_TRUE(host.function().halted(kBulkInEndpoint));
        // Only bulk-in was halted by this fault, so clearing that one pipe is enough for the next
        // command to go through.
        EXPECT_TRUE(host.function().ClearHalt(kBulkInEndpoint));
        host.Command(kOpGetDeviceInfo, 2);
        EXPECT_EQ(host.In(512).status, UrbStatus::kComplete);
    }
    // A data phase of whole packets without its zero-length packet: the
    // next transfer gets the response, not 0 bytes.
    {
        Script script;
        // 500 bytes and the header fill one packet exactly, the case in which a zero-length packet
        // would be due.
        script.reply = reply_with(500, TransportFault::Kind::kNoZeroPacket);
        Host host(&script);
        host.Command(kOpGetObject, 1, {1});
        Bytes got;
        ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got.size(), 512u);
        ASSERT_EQ(host.In(512, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got, ResponseBytes(kRcOk, 1));
    }
    // Half the data, then the device is gone.
    {
        Script script;
        script.reply = reply_with(4000, TransportFault::Kind::kDisconnectMidData);
        Host host(&script);
        host.Command(kOpGetObject, 1, {1});
        Bytes got;
        ASSERT_EQ(host.In(8192, &got).status, UrbStatus::kComplete);
        EXPECT_EQ(got.size(), 12u + 2000);
        EXPECT_TRUE(host.function().gone());
        // A device that is gone answers nothing: the read waits, where the dropped pipe of the
        // other fault stalls.
        EXPECT_EQ(host.In(8192).status, UrbStatus::kPending);
    }
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
