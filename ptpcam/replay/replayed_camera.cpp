/*
 * Answers PTP requests from a recording. Answer is the entry point: it tries the state first (the
 * session flag, properties_, hidden_, storages_in_) and hands what state cannot settle to
 * FromTranscript, which replays a matching recorded transaction or notes a divergence. The
 * constructor fills hidden_, RaiseAfter and Capture take handles out of it as events are raised
 * again, and the object lookups read it. Set and Change write the same property values that later
 * descriptions and reads give back. Events caused by a host's request are returned to the caller
 * with a delay, while the camera's own changes are posted to events_ at once.
 */
#include "ptpcam/replay/replayed_camera.h"

#include <algorithm>
#include <utility>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_fields.h"

namespace camdata {
namespace ptpcam {
namespace replay {

namespace {

// The same number has two meanings: as a storage parameter it selects every storage, as a parent
// parameter it selects only objects at the root. Hence two constants.
constexpr std::uint32_t kAllStorages = 0xFFFFFFFF;
constexpr std::uint32_t kRootParent = 0xFFFFFFFF;
constexpr std::uint16_t kFormatExifJpeg = 0x3801;
constexpr std::uint16_t kEventObjectAdded = 0x4002;
constexpr std::size_t kParentOffset = 38;  // ObjectInfo's ParentObject
// A recorded event is raised at most this long after its request.
constexpr std::chrono::milliseconds kLongestEventDelay{60000};

Reply Respond(std::uint16_t response, std::vector<std::uint32_t> params = {})
{
    Reply reply;
    reply.response = response;
    reply.params = std::move(params);
    return reply;
}

// An OK answer with a data phase. has_data is set apart from the bytes, so an empty vector still
// gives a data phase, one of zero length.
Reply Data(std::vector<std::uint8_t> data)
{
    Reply reply = Respond(kRcOk);
    reply.has_data = true;
    reply.data = std::move(data);
    return reply;
}

// Copies only the parameters the request carried, so comparing the result with a recorded list
// also compares their number: a request with one parameter does not match a recorded one that has
// an extra zero.
std::vector<std::uint32_t> Params(const OperationRequest &request)
{
    return std::vector<std::uint32_t>(request.params, request.params + request.param_count);
}

std::string RequestText(const OperationRequest &request)
{
    const char *name = OperationName(request.code);
    std::string text = (name != nullptr ? std::string(name) + " " : std::string("operation ")) +
                       "(" + HexField(request.code, 4) + ")";
    for (std::size_t i = 0; i < request.param_count; ++i) {
        text += " " + HexField(request.params[i], 8);
    }
    return text;
}

// Gives 0 when the bytes end before offset + 4, so a caller cannot tell a short dataset from a
// stored zero. In Handles a short ObjectInfo therefore counts as an object at the root.
std::uint32_t U32At(const std::vector<std::uint8_t> &bytes, std::size_t offset)
{
    WireReader reader(bytes.data(), bytes.size());
    std::uint32_t value = 0;
    return reader.Skip(offset) && reader.U32(&value) ? value : 0;
}

// The PTP array form: a 32-bit count, then the elements. {5, 7} becomes the three words 2, 5, 7,
// and an empty list becomes the single word 0, not zero bytes.
std::vector<std::uint8_t> U32Array(const std::vector<std::uint32_t> &values)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &w) {
            w.U32(static_cast<std::uint32_t>(values.size()));
            for (const std::uint32_t value : values) {
                w.U32(value);
            }
            return true;
        },
        &bytes);
    return bytes;
}

// An integer value of up to 64 bits, signed for the odd DataTypes
// (INT8, INT16, INT32, INT64); false for any other type.
bool Integer(std::uint16_t type, const std::uint8_t *bytes, std::size_t size, std::int64_t *value)
{
    if (type < 0x0001 || type > 0x0008 || size == 0 || size > 8) {
        return false;
    }
    std::uint64_t raw = 0;
    // Goes from the last byte to the first because the value is little-endian: FE FF gives 0xFF,
    // then 0xFFFE.
    for (std::size_t i = size; i-- > 0;) {
        raw = (raw << 8) | bytes[i];
    }
    const bool is_signed = (type % 2) == 1;
    // Sign extension: an INT16 of 0xFFFE has bit 15 set, so the upper 48 bits are filled and the
    // result is -2. Eight-byte values need none, and shifting a 64-bit number by 64 would be
    // undefined.
    if (is_signed && size < 8 && (raw >> (8 * size - 1)) != 0) {
        raw |= ~std::uint64_t{0} << (8 * size);
    }
    if (!is_signed && size == 8 && raw > static_cast<std::uint64_t>(INT64_MAX)) {
        return false;  // beyond what the comparison below takes
    }
    *value = static_cast<std::int64_t>(raw);
    return true;
}

// Whether `value` is one the description allows.
bool Allows(const std::vector<std::uint8_t> &desc, const PropDescParts &parts,
            const std::vector<std::uint8_t> &value)
{
    // The format check comes first, so the comparisons below work on one well-formed value of the
    // property's type.
    if (!CheckPropValue(parts.data_type, value).empty()) {
        return false;
    }
    // Compares encoded bytes, not numbers, so enumerations of any DataType, strings included, are
    // handled alike. The size test must come first: it keeps std::equal within the span.
    const auto equal = [&](const PropDescParts::Span &span) {
        return span.size == value.size() &&
               std::equal(value.begin(), value.end(), desc.begin() + static_cast<std::ptrdiff_t>(span.offset));
    };
    if (parts.form == 2) {
        return std::any_of(parts.supported.begin(), parts.supported.end(), equal);
    }
    if (parts.form == 1) {
        std::int64_t v = 0;
        std::int64_t low = 0;
        std::int64_t high = 0;
        std::int64_t step = 0;
        const std::uint16_t t = parts.data_type;
        // A range is only judged for integers that fit in an int64_t. If the value or any of the
        // three bounds cannot be read that way, the value is refused.
        if (!Integer(t, value.data(), value.size(), &v) ||
            !Integer(t, desc.data() + parts.minimum.offset, parts.minimum.size, &low) ||
            !Integer(t, desc.data() + parts.maximum.offset, parts.maximum.size, &high) ||
            !Integer(t, desc.data() + parts.step.offset, parts.step.size, &step)) {
            return false;
        }
        if (v < low || v > high) {
            return false;
        }
        // The step counts from the minimum, not from zero: with low -6 and step 3, 0 is allowed (6
        // % 3 is 0) and 1 is not (7 % 3 is 1). The subtraction is unsigned because the distance
        // between two int64_t values can overflow a signed one. A step of zero or less means no
        // step test, which also avoids dividing by zero.
        return step <= 0 || (static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(low)) %
                                    static_cast<std::uint64_t>(step) ==
                                0;
    }
    // Any other form sets no limit, so every value of the right format passes.
    return true;
}

}  // namespace

ReplayedCamera::ReplayedCamera(Recording recording, DivergenceSink on_divergence,
                               FaultRules faults)
    : recording_(std::move(recording)), on_divergence_(std::move(on_divergence)),
      faults_(std::move(faults))
{
    // Hands out the address of a member, so the camera must stay where it was built; the deleted
    // copy operations in the class see to that.
    events_.set_clock(&clock_);
    for (const auto &entry : recording_.properties) {
        if (entry.second.descriptions.empty()) {
            continue;
        }
        // The camera as it was when the recording began: its first
        // description, with the CurrentValue that description gives.
        Property property;
        property.description = entry.second.descriptions.front().bytes;
        PropDescParts parts;
        if (ReadPropDescParts(property.description, &parts)) {
            const auto at = property.description.begin() + static_cast<std::ptrdiff_t>(parts.current.offset);
            property.value.assign(at, at + static_cast<std::ptrdiff_t>(parts.current.size));
        }
        properties_[entry.first] = std::move(property);
    }
    // An object that a recorded event announced is not there until the
    // replay raises that event again.
    for (const RecordedEvent &event : recording_.events) {
        // Events without parameters name no object and hide nothing. A handle announced more than
        // once is held once, and the first raising of any of its events reveals it.
        if (event.code == kEventObjectAdded && !event.params.empty()) {
            hidden_.insert(event.params[0]);
        }
    }
}

// The one test for whether an object can be seen: it is recorded, not waiting for its ObjectAdded,
// and the storages are in. The pointer leads into recording_, whose objects are not changed after
// construction, so it stays good for the camera's lifetime, though the object may become hidden
// from hosts again when the storages go out.
const RecordedObject *ReplayedCamera::Object(std::uint32_t handle) const
{
    const auto found = recording_.objects.find(handle);
    return found == recording_.objects.end() || hidden_.count(handle) != 0 || !storages_in_
               ? nullptr
               : &found->second;
}

CameraIdentity ReplayedCamera::identity() const
{
    CameraIdentity identity;
    identity.guid = recording_.identity.guid;
    // The name as UTF-16; the recorder wrote it from UTF-16, so it is UTF-8.
    const std::string &name = recording_.identity.name;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        std::uint32_t c = byte;
        std::size_t length = 1;
        // The lead bytes are tested from the highest down, because 0xF0 also passes the tests for
        // 0xE0 and 0xC0. Each test also makes sure that the following bytes exist before they are
        // read.
        if (byte >= 0xF0 && i + 3 < name.size()) {
            c = ((byte & 0x07u) << 18) | ((static_cast<unsigned char>(name[i + 1]) & 0x3Fu) << 12) |
                ((static_cast<unsigned char>(name[i + 2]) & 0x3Fu) << 6) |
                (static_cast<unsigned char>(name[i + 3]) & 0x3Fu);
            length = 4;
        } else if (byte >= 0xE0 && i + 2 < name.size()) {
            c = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(name[i + 1]) & 0x3Fu) << 6) |
                (static_cast<unsigned char>(name[i + 2]) & 0x3Fu);
            length = 3;
        } else if (byte >= 0xC0 && i + 1 < name.size()) {
            c = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            length = 2;
        }
        // Characters beyond 16 bits become a surrogate pair. For U+1F600, taking off 0x10000
        // leaves 0xF600; its upper bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            identity.name.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            identity.name.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            identity.name.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return identity;
}

// The answer depends on the code alone, not on parameters: one recorded transaction with data out
// is enough for every request of that code.
bool ReplayedCamera::TakesDataOut(std::uint16_t code) const
{
    if (code == kOpSetDevicePropValue) {
        return true;
    }
    return std::any_of(recording_.transcript.begin(), recording_.transcript.end(),
                       [code](const RecordedTransaction &t) { return t.code == code && t.has_data_out; });
}

Reply ReplayedCamera::Diverge(const OperationRequest &request, std::uint16_t response)
{
    const std::string line = RequestText(request) + ": never recorded";
    // Stored before the callback runs, so a sink that looks at divergences() already finds the
    // line there. Later divergences are only stored.
    divergences_.push_back(line);
    if (divergences_.size() == 1 && on_divergence_) {
        on_divergence_(line);
    }
    return Respond(response);
}

const RecordedTransaction *ReplayedCamera::Find(const OperationRequest &request,
                                               const std::vector<std::uint8_t> &data_out) const
{
    const std::vector<std::uint32_t> params = Params(request);
    // Nothing is marked as used, so a repeated request finds the same first match each time, even
    // if the recording holds different later answers to it.
    for (const RecordedTransaction &t : recording_.transcript) {
        if (t.code == request.code && t.params == params && t.has_data_out == !data_out.empty() &&
            t.data_out == data_out) {
            return &t;
        }
    }
    return nullptr;
}

void ReplayedCamera::RaiseAfter(const RecordedTransaction &t, const OperationRequest &request,
                                std::vector<ReplayedEvent> *events)
{
    // An ID of 0 cannot tie events to a transaction. Without this return, every event whose
    // `after` is 0 would be raised.
    if (t.transaction_id == 0) {
        return;
    }
    for (const RecordedEvent &e : recording_.events) {
        if (e.after != t.transaction_id) {
            continue;
        }
        ReplayedEvent replayed;
        replayed.event.code = e.code;
        // The event carries the ID of the live request, not the recorded one, so that it belongs
        // to the host's own transaction.
        replayed.event.transaction_id = request.transaction_id;
        replayed.event.params = e.params;
        // The recorded gap: a request at 1000 ms and an event at 1350 ms give 350 ms. An event
        // stamped earlier than its request gives 0 instead of wrapping round in unsigned
        // arithmetic.
        const std::uint64_t after = e.time_ms > t.time_ms ? e.time_ms - t.time_ms : 0;
        replayed.delay = std::min(kLongestEventDelay, std::chrono::milliseconds(after));
        events->push_back(std::move(replayed));
        // The object becomes visible now, while the answer is being made; the delay applies only
        // to the event. A host that reacts to the event therefore finds the object.
        if (e.code == kEventObjectAdded && !e.params.empty()) {
            hidden_.erase(e.params[0]);
        }
    }
}

// The fallback for what state cannot answer. `unrecorded` is the response code sent when no
// transaction matches, chosen by the caller to suit the kind of request. A match gives back its
// recorded response, even a refusal, and its events.
Reply ReplayedCamera::FromTranscript(const OperationRequest &request,
                                     const std::vector<std::uint8_t> &data_out,
                                     std::uint16_t unrecorded, std::vector<ReplayedEvent> *events)
{
    const RecordedTransaction *t = Find(request, data_out);
    if (t == nullptr) {
        return Diverge(request, unrecorded);
    }
    RaiseAfter(*t, request, events);
    Reply reply = Respond(t->response, t->response_params);
    if (t->has_data_in) {
        reply.has_data = true;
        reply.data = t->data_in;
    }
    return reply;
}

Reply ReplayedCamera::Describe(const OperationRequest &request, std::vector<ReplayedEvent> *events)
{
    // Property codes are 16 bits wide, so only the low half of the 32-bit parameter is used.
    const auto found = properties_.find(static_cast<std::uint16_t>(request.Param(0)));
    PropDescParts parts;
    if (found == properties_.end() || !ReadPropDescParts(found->second.description, &parts)) {
        return FromTranscript(request, {}, kRcDevicePropNotSupported, events);
    }
    // The description with the current value in place of the recorded one.
    const std::vector<std::uint8_t> &desc = found->second.description;
    // Spliced, not overwritten in place, because the value in force may differ in length from the
    // recorded one, as strings do. If CurrentValue sits at offset 7 with size 2, bytes 0 to 6 are
    // copied, then the value, then everything from byte 9 on.
    std::vector<std::uint8_t> wire(desc.begin(), desc.begin() + static_cast<std::ptrdiff_t>(parts.current.offset));
    wire.insert(wire.end(), found->second.value.begin(), found->second.value.end());
    wire.insert(wire.end(), desc.begin() + static_cast<std::ptrdiff_t>(parts.current.offset + parts.current.size),
                desc.end());
    return Data(std::move(wire));
}

Reply ReplayedCamera::Value(const OperationRequest &request, std::vector<ReplayedEvent> *events)
{
    const auto found = properties_.find(static_cast<std::uint16_t>(request.Param(0)));
    if (found == properties_.end()) {
        return FromTranscript(request, {}, kRcDevicePropNotSupported, events);
    }
    return Data(found->second.value);
}

// The checks run from permission to format to value, and each refusal returns before the value is
// stored. A successful set is visible to every session, since they all share properties_.
Reply ReplayedCamera::Set(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
                          std::vector<ReplayedEvent> *events)
{
    const auto found = properties_.find(static_cast<std::uint16_t>(request.Param(0)));
    PropDescParts parts;
    if (found == properties_.end() || !ReadPropDescParts(found->second.description, &parts)) {
        return FromTranscript(request, data_out, kRcDevicePropNotSupported, events);
    }
    if (parts.get_set != 1) {
        return Respond(kRcAccessDenied);
    }
    if (!CheckPropValue(parts.data_type, data_out).empty()) {
        return Respond(kRcInvalidDevicePropFormat);
    }
    if (!Allows(found->second.description, parts, data_out)) {
        return Respond(kRcInvalidDevicePropValue);
    }
    found->second.value = data_out;
    // The events the camera raised after a recorded set of the same value.
    const RecordedTransaction *recorded = Find(request, data_out);
    if (recorded != nullptr) {
        RaiseAfter(*recorded, request, events);
    }
    return Respond(kRcOk);
}

Reply ReplayedCamera::Handles(const OperationRequest &request, bool count_only)
{
    const std::uint32_t storage = request.Param(0);
    const std::uint32_t format = request.Param(1);
    const std::uint32_t parent = request.Param(2);
    // Storages are checked against storage_infos, so Answer calls this only when at least one was
    // recorded.
    if (storage != kAllStorages && recording_.storage_infos.count(storage) == 0) {
        return Respond(kRcInvalidStorageId);
    }
    if (parent != 0 && parent != kRootParent && Object(parent) == nullptr) {
        return Respond(kRcInvalidParentObject);
    }
    std::vector<std::uint32_t> handles;
    for (const auto &object : recording_.objects) {
        // Only hidden_ needs testing in the loop: Answer has already replied for the case where
        // the storages are out.
        if (hidden_.count(object.first) != 0) {
            continue;
        }
        const std::vector<std::uint8_t> &info = object.second.info;
        const std::uint32_t object_parent = U32At(info, kParentOffset);
        // Zero in the format or parent parameter means no filter. Objects at the root store parent
        // 0 while a host asks for them with 0xFFFFFFFF, hence the translation; any other parent
        // lists its direct children only.
        if ((storage == kAllStorages || ObjectInfoStorage(info) == storage) &&
            (format == 0 || ObjectInfoFormat(info) == format) &&
            (parent == 0 || (parent == kRootParent ? object_parent == 0 : object_parent == parent))) {
            handles.push_back(object.first);
        }
    }
    // The count travels as a response parameter with no data phase; the list of handles is the
    // data phase itself.
    if (count_only) {
        return Respond(kRcOk, {static_cast<std::uint32_t>(handles.size())});
    }
    return Data(U32Array(handles));
}

// The handle must be a recorded one, since at() throws otherwise; Contents makes sure of it
// through Object. The result is shared, so a reply keeps its bytes alive even after made_ has
// moved on to another object.
std::shared_ptr<const std::vector<std::uint8_t>> ReplayedCamera::Bytes(std::uint32_t handle, bool thumb)
{
    const RecordedObject &object = recording_.objects.at(handle);
    const RecordedFile &file = thumb ? object.thumb : object.file;
    if (file.present) {
        // The key includes `thumb` because an object's file and its thumbnail share a handle. The
        // recorded bytes are copied at the first request and shared after that.
        auto &kept = bytes_[{handle, thumb}];
        if (!kept) {
            kept = std::make_shared<const std::vector<std::uint8_t>>(file.bytes);
        }
        return kept;
    }
    // made_ is tested first because made_for_ starts as {0, false}, which would match a request
    // for handle 0 before anything was made.
    if (made_ && made_for_ == std::make_pair(handle, thumb)) {
        return made_;
    }
    // Not recorded: bytes of the recorded size, a JPEG's start and end
    // markers around zeros for a JPEG.
    const std::uint32_t size = thumb ? ObjectInfoThumbSize(object.info) : ObjectInfoSize(object.info);
    // ThumbFormat is the 16-bit field at offset 12 of ObjectInfo. Four bytes are read and the low
    // half kept, which is the field itself in little-endian order.
    const std::uint16_t format = thumb ? static_cast<std::uint16_t>(U32At(object.info, 12) & 0xFFFF)
                                       : ObjectInfoFormat(object.info);
    // A size of 0xFFFFFFFF is treated as unknown and yields no bytes, not an allocation of 4 GB.
    auto made = std::make_shared<std::vector<std::uint8_t>>(size == 0xFFFFFFFF ? 0 : size, 0);
    // The two markers take four bytes, so anything shorter stays all zeros. A size of 6 gives FF
    // D8 00 00 FF D9.
    if (format == kFormatExifJpeg && made->size() >= 4) {
        (*made)[0] = 0xFF;
        (*made)[1] = 0xD8;
        (*made)[made->size() - 2] = 0xFF;
        (*made)[made->size() - 1] = 0xD9;
    }
    made_for_ = {handle, thumb};
    made_ = made;
    return made_;
}

Reply ReplayedCamera::Contents(const OperationRequest &request, bool thumb, bool partial,
                               std::vector<ReplayedEvent> *events)
{
    // An object that is not there now may still have a recorded answer, such as a refusal, so the
    // transcript is asked before InvalidObjectHandle is sent and a divergence kept.
    const RecordedObject *object = Object(request.Param(0));
    if (object == nullptr) {
        return FromTranscript(request, {}, kRcInvalidObjectHandle, events);
    }
    // Refused only when there are neither recorded bytes nor a recorded size. With a size alone,
    // Bytes makes up a thumbnail.
    if (thumb && !object->thumb.present && ObjectInfoThumbSize(object->info) == 0) {
        return Respond(kRcNoThumbnailPresent);
    }
    std::shared_ptr<const std::vector<std::uint8_t>> bytes = Bytes(request.Param(0), thumb);
    Reply reply = Respond(kRcOk);
    reply.has_data = true;
    reply.shared.bytes = bytes;
    reply.shared.offset = 0;
    reply.shared.length = bytes->size();
    if (partial) {
        // Clamped to the object, so the subtraction below cannot wrap. Of 1000 bytes, offset 900
        // with 200 wanted gives 100, and offset 1500 becomes 1000 with length 0. The length really
        // sent is returned as the response parameter.
        const std::size_t offset = std::min<std::size_t>(request.Param(1), bytes->size());
        const std::size_t most = request.Param(2);
        reply.shared.offset = offset;
        reply.shared.length = std::min(most, bytes->size() - offset);
        reply.params = {static_cast<std::uint32_t>(reply.shared.length)};
    }
    if (reply.shared.length == 0) {
        reply.shared = SharedSlice{};  // an empty data phase
    }
    return reply;
}

// The order of the stages matters: GetDeviceInfo is answered without a session, OpenSession must
// come before the test that refuses everything else, and the storages-out replies must come before
// the normal ones. Only the caller's flag changes here; open_sessions_ is kept through
// SessionOpened and SessionClosed.
Reply ReplayedCamera::Answer(const OperationRequest &request, const std::vector<std::uint8_t> &data_out,
                             bool *session_open, std::vector<ReplayedEvent> *events)
{
    if (request.code == kOpGetDeviceInfo && recording_.has_device_info) {
        return Data(recording_.device_info);
    }
    if (request.code == kOpOpenSession) {
        if (*session_open) {
            return Respond(kRcSessionAlreadyOpen, {request.Param(0)});
        }
        *session_open = true;
        return Respond(kRcOk);
    }
    if (!*session_open) {
        return Respond(kRcSessionNotOpen);
    }
    if (!storages_in_) {
        // The storages are out: none is listed, and nothing on them is there.
        switch (request.code) {
        case kOpGetStorageIDs:
            return Data(U32Array({}));
        case kOpGetStorageInfo:
            return Respond(kRcInvalidStorageId);
        case kOpGetNumObjects:
        case kOpGetObjectHandles:
            if (request.Param(0) != kAllStorages) {
                return Respond(kRcInvalidStorageId);
            }
            return request.code == kOpGetNumObjects ? Respond(kRcOk, {0}) : Data(U32Array({}));
        case kOpGetObjectInfo:
        case kOpGetObject:
        case kOpGetThumb:
        case kOpGetPartialObject:
            return Respond(kRcInvalidObjectHandle);
        // Operations that do not concern storages or objects go on to the normal handling, so
        // properties and CloseSession work with the storages out.
        default:
            break;
        }
    }
    // A case that returns has answered from state; one that breaks found nothing recorded for it
    // and goes to the transcript lookup at the end.
    switch (request.code) {
    case kOpCloseSession:
        *session_open = false;
        return Respond(kRcOk);
    case kOpGetDevicePropDesc:
        return Describe(request, events);
    case kOpGetDevicePropValue:
        return Value(request, events);
    case kOpSetDevicePropValue:
        return Set(request, data_out, events);
    case kOpGetStorageIDs:
        if (!recording_.storage_ids.empty() || !recording_.storage_infos.empty()) {
            return Data(U32Array(recording_.storage_ids));
        }
        break;
    case kOpGetStorageInfo: {
        const auto found = recording_.storage_infos.find(request.Param(0));
        if (found != recording_.storage_infos.end()) {
            return Data(found->second);
        }
        break;
    }
    case kOpGetNumObjects:
    case kOpGetObjectHandles:
        // Without any StorageInfo there is nothing to check the storage parameter against, so the
        // request is answered from the transcript.
        if (!recording_.storage_infos.empty()) {
            return Handles(request, request.code == kOpGetNumObjects);
        }
        break;
    case kOpGetObjectInfo: {
        const RecordedObject *object = Object(request.Param(0));
        if (object != nullptr) {
            return Data(object->info);
        }
        break;
    }
    case kOpGetObject:
        return Contents(request, false, false, events);
    case kOpGetThumb:
        return Contents(request, true, false, events);
    case kOpGetPartialObject:
        return Contents(request, false, true, events);
    default:
        break;
    }
    return FromTranscript(request, data_out, kRcOperationNotSupported, events);
}

void ReplayedCamera::NotePerformed(OperationRecord record)
{
    // Times come from the same clock that events_ was given, so the record and the events can be
    // compared.
    performed_.Note(record, clock_.ElapsedMs());
}

std::uint64_t ReplayedCamera::Performed(std::uint16_t code) const
{
    return performed_.Count(code);
}

// Builds the same bytes as Describe, but never looks in the transcript and leaves no divergence.
// On false, *description is left as it was.
bool ReplayedCamera::Describes(std::uint16_t code, std::vector<std::uint8_t> *description) const
{
    const auto found = properties_.find(code);
    PropDescParts parts;
    if (found == properties_.end() || !ReadPropDescParts(found->second.description, &parts)) {
        return false;
    }
    if (description != nullptr) {
        const std::vector<std::uint8_t> &desc = found->second.description;
        const auto current = static_cast<std::ptrdiff_t>(parts.current.offset);
        description->assign(desc.begin(), desc.begin() + current);
        description->insert(description->end(), found->second.value.begin(),
                            found->second.value.end());
        description->insert(description->end(),
                            desc.begin() + current + static_cast<std::ptrdiff_t>(parts.current.size),
                            desc.end());
    }
    return true;
}

std::vector<std::uint16_t> ReplayedCamera::property_codes() const
{
    std::vector<std::uint16_t> codes;
    for (const auto &entry : properties_) {
        codes.push_back(entry.first);
    }
    return codes;
}

bool ReplayedCamera::ValueOf(std::uint16_t code, std::vector<std::uint8_t> *value) const
{
    const auto found = properties_.find(code);
    // Describes is asked as well, so a property whose description cannot be read counts as not
    // described; *value is then left alone.
    if (found == properties_.end() || !Describes(code)) {
        return false;
    }
    *value = found->second.value;
    return true;
}

// Applies the same format and value checks as Set but skips the get/set test and the transcript.
std::uint16_t ReplayedCamera::Change(std::uint16_t code, const std::vector<std::uint8_t> &value)
{
    const auto found = properties_.find(code);
    PropDescParts parts;
    if (found == properties_.end() || !ReadPropDescParts(found->second.description, &parts)) {
        return kRcDevicePropNotSupported;
    }
    if (!CheckPropValue(parts.data_type, value).empty()) {
        return kRcInvalidDevicePropFormat;
    }
    if (!Allows(found->second.description, parts, value)) {
        return kRcInvalidDevicePropValue;
    }
    // Stored before the event is posted, so a host that reads the property on hearing of the
    // change gets the new value. The transaction ID is 0 because no host's request caused it. The
    // event goes out even when the value is the same as before.
    found->second.value = value;
    events_.Post(CameraEvent{kEvDevicePropChanged, 0, {code}});
    return kRcOk;
}

// With `left`, a capture still counts while at least one object it announced is hidden. A host's
// own InitiateCapture uses one up too, since RaiseAfter reveals the objects.
const RecordedTransaction *ReplayedCamera::NextCapture(bool left) const
{
    for (const RecordedTransaction &t : recording_.transcript) {
        if (t.code != kOpInitiateCapture || t.transaction_id == 0) {
            continue;
        }
        for (const RecordedEvent &e : recording_.events) {
            if (e.after == t.transaction_id && e.code == kEventObjectAdded && !e.params.empty() &&
                (!left || hidden_.count(e.params[0]) != 0)) {
                return &t;
            }
        }
    }
    return nullptr;
}

bool ReplayedCamera::Capture()
{
    const RecordedTransaction *t = NextCapture(true);
    if (t == nullptr) {
        return false;
    }
    // Raises all events of the capture in recorded order, without their delays. Revealing its
    // objects is what makes the next call move on to a later capture.
    for (const RecordedEvent &e : recording_.events) {
        if (e.after != t->transaction_id) {
            continue;
        }
        if (e.code == kEventObjectAdded && !e.params.empty()) {
            // Done before the post, so the object can already be fetched when a host hears of it.
            hidden_.erase(e.params[0]);
        }
        events_.Post(CameraEvent{e.code, 0, e.params});
    }
    return true;
}

void ReplayedCamera::MoveStorages(bool in)
{
    // The flag changes before any event is posted, so a request prompted by an event sees the new
    // state. hidden_ is not touched: objects seen before come back with the storages, and captures
    // still to come stay hidden.
    storages_in_ = in;
    for (const std::uint32_t storage : recording_.storage_ids) {
        events_.Post(CameraEvent{in ? kEvStoreAdded : kEvStoreRemoved, 0, {storage}});
    }
}

std::vector<std::uint32_t> ReplayedCamera::VisibleObjects() const
{
    std::vector<std::uint32_t> handles;
    for (const auto &object : recording_.objects) {
        // Goes through Object, so the list is empty while the storages are out.
        if (Object(object.first) != nullptr) {
            handles.push_back(object.first);
        }
    }
    return handles;
}

}  // namespace replay
}  // namespace ptpcam
}  // namespace camdata
