#include "ptpcam/record/camera_proxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/ptpip/initiator_packets.h"
#include "ptpcam/ptpip/packet.h"
#include "ptpcam/record/tcp_socket.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_fields.h"

namespace camdata {
namespace ptpcam {
namespace record {

namespace {

// What the recorder reads of one host's traffic, and writes.
class Transcriber {
public:
    Transcriber(RecordingWriter &writer, ProxyCount &count, Redactor *redactor)
        : writer_(writer), count_(count), redactor_(redactor)
    {
    }

    // A packet the host sent on a command connection.
    void FromHost(const PacketView &packet)
    {
        if (packet.type == kOperationRequest) {
            OperationRequest request;
            if (!ParseOperationRequest(packet, &request)) {
                return;
            }
            open_ = true;
            current_ = RecordedTransaction{};
            current_.transaction_id = request.transaction_id;
            current_.code = request.code;
            current_.params.assign(request.params, request.params + request.param_count);
            host_sends_data_ = request.data_phase == kDataPhaseOut;
            return;
        }
        if (open_ && host_sends_data_) {
            Data(packet, &current_.has_data_out, &current_.data_out);
        }
    }

    // A packet the camera sent on a command connection.
    void FromCamera(const PacketView &packet)
    {
        if (packet.type == kInitCommandAck) {
            InitCommandAck ack;
            if (!identified_ && ParseInitCommandAck(packet, &ack)) {
                RecordedIdentity identity;
                identity.transport = "ptpip";
                identity.guid = ack.guid;
                identity.name = Utf16ToUtf8(ack.name);
                if (redactor_ != nullptr) {
                    redactor_->Identity(&identity);
                }
                writer_.Identity(identity);
                identified_ = true;
            }
            return;
        }
        if (!open_) {
            return;
        }
        if (packet.type == kOperationResponse) {
            CodeAndParams response;
            if (ParseOperationResponse(packet, &response)) {
                current_.response = response.code;
                current_.response_params = response.params;
                Finish();
            }
            open_ = false;
            return;
        }
        if (!host_sends_data_) {
            Data(packet, &current_.has_data_in, &current_.data_in);
        }
    }

    // A packet the camera sent on an event connection.
    void EventFromCamera(const PacketView &packet)
    {
        CodeAndParams event;
        if (packet.type == kEvent && ParseEvent(packet, &event)) {
            writer_.Event(event.code, last_transaction_, event.params);
            ++count_.events;
        }
    }

private:
    static void Data(const PacketView &packet, bool *has, std::vector<std::uint8_t> *bytes)
    {
        if (packet.type == kStartData) {
            *has = true;
            bytes->clear();
        } else if (packet.type == kData || packet.type == kEndData) {
            DataChunk chunk;
            if (*has && ParseDataChunk(packet, &chunk) && chunk.size <= packet.size) {
                bytes->insert(bytes->end(), packet.payload + packet.size - chunk.size,
                              packet.payload + packet.size);
            }
        }
    }

    // The transaction to the transcript, and what it tells of the camera's
    // datasets to their own lines.
    void Finish()
    {
        const bool cleaned = Redact(&current_);
        writer_.Transaction(current_);
        ++count_.transactions;
        last_transaction_ = current_.transaction_id;
        if (current_.response != kRcOk) {
            return;
        }
        const std::vector<std::uint8_t> &in = current_.data_in;
        const std::uint32_t first = current_.params.empty() ? 0 : current_.params[0];
        const auto code = static_cast<std::uint16_t>(first);
        switch (current_.code) {
        case kOpGetDeviceInfo:
            if (CheckDeviceInfo(in).empty()) {
                writer_.DeviceInfo(in);
            }
            break;
        case kOpGetDevicePropDesc:
            if (CheckPropDesc(code, in).empty()) {
                writer_.PropDesc(code, in);
                described_.insert(code);
            }
            break;
        case kOpGetDevicePropValue:
            if (described_.count(code) != 0) {
                writer_.PropValue(code, in);
            }
            break;
        case kOpSetDevicePropValue:
            if (described_.count(code) != 0) {
                writer_.PropValue(code, current_.data_out);
            }
            break;
        case kOpGetStorageIDs: {
            std::vector<std::uint32_t> ids;
            if (ReadU32Array(in, &ids)) {
                writer_.StorageIds(ids);
            }
            break;
        }
        case kOpGetStorageInfo:
            if (CheckStorageInfo(in).empty()) {
                writer_.StorageInfo(first, in);
            }
            break;
        case kOpGetObjectInfo:
            if (CheckObjectInfo(in).empty()) {
                writer_.ObjectInfo(first, ObjectInfoStorage(in), in);
                sizes_[first] = ObjectInfoSize(in);
                labels_[first] = ObjectLabel(first, in);
            }
            break;
        case kOpGetObject: {
            const auto found = sizes_.find(first);
            if (cleaned && found != sizes_.end() &&
                (found->second == 0xFFFFFFFF || found->second == in.size())) {
                writer_.ObjectFile(first, "object", in);
            }
            break;
        }
        case kOpGetThumb:
            if (cleaned && sizes_.count(first) != 0) {
                writer_.ObjectFile(first, "thumb", in);
            }
            break;
        default:
            break;
        }
    }

    // What the camera answered, redacted before it is written: false when
    // it held object bytes that could not be cleaned, now zeros.
    bool Redact(RecordedTransaction *t)
    {
        if (redactor_ == nullptr || t->response != kRcOk) {
            return true;
        }
        const std::uint32_t first = t->params.empty() ? 0 : t->params[0];
        const auto code = static_cast<std::uint16_t>(first);
        const auto label = [&]() {
            const auto found = labels_.find(first);
            return found != labels_.end() ? found->second : "object " + HexField(first, 8);
        };
        std::string object;
        switch (t->code) {
        case kOpGetDeviceInfo:
            redactor_->DeviceInfo(&t->data_in);
            return true;
        case kOpGetDevicePropDesc:
            redactor_->PropDesc(code, &t->data_in);
            return true;
        case kOpGetDevicePropValue:
            redactor_->PropValue(code, &t->data_in);
            return true;
        case kOpSetDevicePropValue:
            redactor_->PropValue(code, &t->data_out);
            return true;
        case kOpGetObject:
            object = label();
            break;
        case kOpGetThumb:
            object = "thumbnail of " + label();
            break;
        case kOpGetPartialObject:
            object = "part of " + label();
            break;
        default:
            return true;
        }
        if (redactor_->ObjectBytes(object, &t->data_in)) {
            return true;
        }
        std::fill(t->data_in.begin(), t->data_in.end(), std::uint8_t{0});
        return false;
    }

    RecordingWriter &writer_;
    ProxyCount &count_;
    Redactor *redactor_;
    bool identified_ = false;
    bool open_ = false;
    bool host_sends_data_ = false;
    RecordedTransaction current_;
    std::uint32_t last_transaction_ = 0;
    std::set<std::uint16_t> described_;
    std::map<std::uint32_t, std::uint32_t> sizes_;  // ObjectCompressedSize by handle
    std::map<std::uint32_t, std::string> labels_;   // what the recorder calls each
};

// One host connection and the camera connection made for it.
struct Pair {
    int host = -1;
    int camera = -1;
    PacketDecoder from_host;
    PacketDecoder from_camera;
    bool is_event = false;
    bool classified = false;

    ~Pair()
    {
        if (host >= 0) {
            ::close(host);
        }
        if (camera >= 0) {
            ::close(camera);
        }
    }
};

bool SendAll(int fd, const std::uint8_t *bytes, std::size_t size)
{
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool RunProxy(const ProxyOptions &options, RecordingWriter &writer, ProxyCount *count,
              std::string *error)
{
    *count = ProxyCount{};
    std::uint16_t port = options.listen_port;
    const int listener = ListenTcp(options.listen_host, &port, error);
    if (listener < 0) {
        return false;
    }
    if (options.listening) {
        options.listening(port);
    }
    Transcriber transcriber(writer, *count, options.redactor);
    std::vector<std::unique_ptr<Pair>> pairs;
    while (options.stop == nullptr || !options.stop->load()) {
        std::vector<pollfd> fds;
        fds.push_back({listener, POLLIN, 0});
        for (const auto &pair : pairs) {
            fds.push_back({pair->host, POLLIN, 0});
            fds.push_back({pair->camera, POLLIN, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), 100);
        if (ready <= 0) {
            continue;
        }
        // The pairs polled; a host accepted below is polled next time.
        const std::size_t polled = (fds.size() - 1) / 2;
        std::vector<bool> ended(polled, false);
        for (std::size_t i = 0; i < polled; ++i) {
            Pair &pair = *pairs[i];
            for (int side = 0; side < 2; ++side) {
                const pollfd &p = fds[1 + 2 * i + static_cast<std::size_t>(side)];
                if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                const bool from_host = side == 0;
                std::uint8_t buffer[65536];
                const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    ended[i] = true;
                    continue;
                }
                const auto size = static_cast<std::size_t>(n);
                // Passed on first, unchanged; read after.
                if (!SendAll(from_host ? pair.camera : pair.host, buffer, size)) {
                    ended[i] = true;
                    continue;
                }
                PacketDecoder &decoder = from_host ? pair.from_host : pair.from_camera;
                decoder.Feed(buffer, size);
                PacketView packet;
                while (decoder.Next(&packet) == PacketDecoder::Status::kPacket) {
                    if (from_host && !pair.classified) {
                        pair.classified = true;
                        pair.is_event = packet.type == kInitEventRequest;
                        if (!pair.is_event) {
                            ++count->hosts;
                        }
                    }
                    if (pair.is_event) {
                        if (!from_host) {
                            transcriber.EventFromCamera(packet);
                        }
                    } else if (from_host) {
                        transcriber.FromHost(packet);
                    } else {
                        transcriber.FromCamera(packet);
                    }
                }
            }
        }
        for (std::size_t i = polled; i-- > 0;) {
            if (ended[i]) {
                pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const int host = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (host >= 0) {
                auto pair = std::make_unique<Pair>();
                pair->host = host;
                std::string why;
                pair->camera = ConnectTcp(options.camera_host, options.camera_port, &why);
                if (pair->camera >= 0) {
                    pairs.push_back(std::move(pair));
                }
            }
        }
    }
    ::close(listener);
    return true;
}

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata
