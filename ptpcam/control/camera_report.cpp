/*
 * Builds the JSON that reads a camera back: its state, the events and the operations performed.
 * StateReport gathers from the camera state and the host, and leans on ObjectInfoReport,
 * ClientsReport and FaultsReport for its parts. The EventsReport and OperationsReport overloads
 * that take a CameraState pass its records on to those that work on the records alone. Codes go
 * out as HexCode text and setting values as plain hex digits. Lists start as json::array(), so an
 * empty one reads as [] and not null.
 */
#include "ptpcam/control/camera_report.h"

#include <string>
#include <vector>

#include "ptpcam/control/control_request.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/operation_table.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;

// ObjectInfo's fixed part: StorageID to SequenceNumber; the Filename
// follows.
constexpr std::size_t kObjectInfoFixedBytes = 52;
// Byte offsets into ObjectInfo: a 4-byte StorageID precedes the 2-byte format, and the 4-byte
// parent ends at 42, inside the 52 fixed bytes.
constexpr std::size_t kFormatOffset = 4;
constexpr std::size_t kSizeOffset = 8;
constexpr std::size_t kParentOffset = 38;

// The high half of a byte comes first, so 0x5A gives "5a", and n bytes give 2n digits.
std::string Hex(const std::vector<std::uint8_t> &bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// A PTP string as UTF-8 (units past the Basic Multilingual Plane's first
// 0x800 as three bytes; surrogates as they come).
bool ReadName(WireReader &reader, std::string *name)
{
    // The count is of 16-bit units, not bytes. If the data ends early the result is false, but the
    // units read so far stay in *name.
    std::uint8_t count = 0;
    if (!reader.U8(&count)) {
        return false;
    }
    for (std::uint8_t i = 0; i < count; ++i) {
        std::uint16_t unit = 0;
        if (!reader.U16(&unit)) {
            return false;
        }
        // A zero unit ends the name even if the count goes on; the units after it are left unread.
        if (unit == 0) {
            break;
        }
        // For example 0x41 stays one byte, 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC. A
        // surrogate half becomes three bytes that are not valid UTF-8, which ReplyLine replaces
        // when the reply is written.
        if (unit < 0x80) {
            *name += static_cast<char>(unit);
        } else if (unit < 0x800) {
            *name += static_cast<char>(0xC0 | (unit >> 6));
            *name += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            *name += static_cast<char>(0xE0 | (unit >> 12));
            *name += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *name += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return true;
}

}  // namespace

json ObjectInfoReport(std::uint32_t handle, std::uint32_t storage,
                      const std::vector<std::uint8_t> &info)
{
    json object = {{"handle", handle}, {"storage", HexCode(storage, 8)}};
    // A dataset shorter than the fixed part, an empty one included, yields just the handle and
    // storage. Past this check the three field readers below stay within the buffer.
    if (info.size() < kObjectInfoFixedBytes) {
        return object;
    }
    WireReader reader(info.data(), info.size());
    std::uint16_t format = 0;
    std::uint32_t size = 0;
    std::uint32_t parent = 0;
    std::string name;
    // Each field has its own small reader at its offset, so `reader` only has to skip the fixed
    // part and read the name.
    WireReader at_format(info.data() + kFormatOffset, 2);
    WireReader at_size(info.data() + kSizeOffset, 4);
    WireReader at_parent(info.data() + kParentOffset, 4);
    at_format.U16(&format);
    at_size.U32(&size);
    at_parent.U32(&parent);
    reader.Skip(kObjectInfoFixedBytes);
    // The result is not looked at: a name cut short is reported as far as it was read.
    ReadName(reader, &name);
    object["format"] = HexCode(format);
    object["size"] = size;
    object["parent"] = parent;
    object["name"] = name;
    return object;
}

std::string HexBytes(const std::vector<std::uint8_t> &bytes)
{
    return Hex(bytes);
}

json ClientsReport(const CameraHost &host)
{
    json clients = json::array();
    for (const ClientInfo &client : host.Clients()) {
        clients.push_back({{"number", client.number},
                           {"address", client.address},
                           {"event_connection", client.has_event_connection}});
    }
    return clients;
}

json FaultsReport(const FaultRules &rules)
{
    // Each rule as `fault add` takes it: its text, and its client when it
    // is for one.
    json faults = json::array();
    for (const FaultRule &rule : rules.rules()) {
        json entry{{"rule", rule.text}};
        // A rule of any other kind gets no "client" entry.
        if (rule.client.kind == FaultClient::Kind::kNumber) {
            entry["client"] = rule.client.number;
        } else if (rule.client.kind == FaultClient::Kind::kNext) {
            entry["client"] = "next";
        }
        faults.push_back(entry);
    }
    return faults;
}

json StateReport(CameraState &state, const CameraHost &host)
{
    json report;
    report["ok"] = true;
    report["serial"] = state.camera().serial();
    report["powered"] = host.powered();
    // A camera without a level reports null, which a client can tell from a level of 0.
    if (const auto level = state.BatteryLevel()) {
        report["battery"] = *level;
    } else {
        report["battery"] = nullptr;
    }
    report["card"] = state.card_present() ? "in" : "out";

    json storages = json::array();
    json objects = json::array();
    // Without a store both lists stay empty arrays.
    if (const ObjectStore *store = state.store()) {
        for (StorageId id : store->StorageIds()) {
            std::vector<ObjectHandle> handles;
            // Neither format nor parent narrows the list, so the count below is of all the handles
            // the store gives for this storage.
            store->Handles(id, kAllFormats, kAnyParent, &handles);
            storages.push_back({{"id", HexCode(id, 8)}, {"objects", handles.size()}});
            for (ObjectHandle handle : handles) {
                std::vector<std::uint8_t> info;
                // If this leaves `info` empty, the object is still listed, with its handle and
                // storage alone.
                store->Info(handle, &info);
                objects.push_back(ObjectInfoReport(handle, store->StorageOf(handle), info));
            }
        }
    }
    report["storages"] = storages;
    report["objects"] = objects;

    state.ShowClock();
    json settings = json::object();
    for (std::uint16_t code : state.settings().SettableCodes()) {
        std::vector<std::uint8_t> value;
        // A code whose value cannot be had is left out rather than shown empty.
        if (state.settings().Value(code, &value)) {
            settings[HexCode(code)] = Hex(value);
        }
    }
    report["settings"] = settings;

    report["clients"] = ClientsReport(host);
    report["faults"] = FaultsReport(state.faults());

    json performed = json::object();
    // Goes by the operation table, so an operation appears only if the table has it and it was
    // performed at least once.
    for (const Operation &operation : Operations()) {
        const std::uint64_t count = state.Performed(operation.code);
        if (count != 0) {
            performed[operation.name] = count;
        }
    }
    report["performed"] = performed;
    report["clock"] = state.clock().Text();
    return report;
}

// `since` narrows "raised" alone; "events" lists all that the host returns, on each call.
json EventsReport(const EventQueues &events, const CameraHost &host, std::uint64_t since)
{
    json sent_events = json::array();
    for (const SentEvent &sent : host.SentEvents()) {
        json params = json::array();
        for (std::uint32_t param : sent.event.params) {
            params.push_back(param);
        }
        sent_events.push_back({{"client", sent.client},
                          {"code", HexCode(sent.event.code)},
                          {"transaction", sent.event.transaction_id},
                          {"params", params},
                          {"sent", sent.sent}});
    }
    json raised = json::array();
    for (const RaisedEvent &r : events.Raised(since)) {
        json params = json::array();
        for (std::uint32_t param : r.event.params) {
            params.push_back(param);
        }
        // Here "sent" is worked out from the event's queued value, while in the list above it is
        // copied from the host's record.
        raised.push_back({{"number", r.number},
                          {"code", HexCode(r.event.code)},
                          {"transaction", r.event.transaction_id},
                          {"params", params},
                          {"ms", r.ms},
                          {"sent", r.queued != 0}});
    }
    return json{{"ok", true}, {"events", sent_events}, {"raised", raised}};
}

json OperationsReport(const OperationLog &log, std::uint64_t since)
{
    json operations = json::array();
    // A caller can pass the last "number" it saw as `since` to get just what followed.
    for (const OperationRecord &r : log.Since(since)) {
        json params = json::array();
        for (std::size_t i = 0; i < r.param_count; ++i) {
            params.push_back(r.params[i]);
        }
        const Operation *operation = FindOperation(r.code);
        const char *response = ResponseName(r.response);
        // A code without a known name gives "" and not null; the hex code beside it still tells
        // which it was.
        operations.push_back({{"number", r.number},
                              {"client", r.client},
                              {"operation", operation != nullptr ? operation->name : ""},
                              {"code", HexCode(r.code)},
                              {"params", params},
                              {"response", HexCode(r.response)},
                              {"response_name", response != nullptr ? response : ""},
                              {"bytes_in", r.bytes_in},
                              {"bytes_out", r.bytes_out},
                              {"ms", r.ms}});
    }
    return json{{"ok", true}, {"operations", operations}};
}

json EventsReport(const CameraState &state, const CameraHost &host, std::uint64_t since)
{
    return EventsReport(state.events_record(), host, since);
}

json OperationsReport(const CameraState &state, std::uint64_t since)
{
    return OperationsReport(state.operations(), since);
}

}  // namespace ptpcam
}  // namespace camdata
