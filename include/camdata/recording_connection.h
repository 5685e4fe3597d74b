/*
 * camdata::RecordingConnection: a DeviceConnection that wraps the host's own
 * camera object, forwards every call to it unchanged and keeps each call
 * with the camera's answer, so that the host can write them as a camera
 * description (.camera) that the simulated camera (camdata/sim.h,
 * `camdata connect FILE`) plays back.
 *
 *   MyCamera camera;                                   // the host's own object
 *   camdata::RecordingConnection recorder(camera);
 *   CamData *record = nullptr;
 *   QsCamDataResetByConnection(&recorder, handle, &record);   // and items 18, 19
 *   recorder.WriteDescription("customer.camera", {}, &error);
 *
 * Header only: a host compiles it itself (GCC, MinGW, clang, clang-cl,
 * MSVC) with C++17 and its own standard library; it needs nothing else.
 *
 * Forwarding. Each of the four operations calls the wrapped object's with
 *   the same arguments and returns its result unchanged. The recorder
 *   writes nothing into the areas; it reads them after the call, within the
 *   sizes the library gives them (the 68-byte identity, the 4-byte version
 *   word and count, the block of 656 + 4n bytes, n the count the camera
 *   answered since the last version query or 44, and the reply_size bytes
 *   of a Transact). It catches nothing: an exception of the camera leaves
 *   through the recorder as it would without it, and the call is kept as
 *   one that threw. When memory runs out while a call is kept, the call is
 *   still forwarded and complete() turns false.
 *
 * What is kept. Every call in order, with its data code, or its command and
 *   parameter bytes; its result; and the bytes of its area after the call,
 *   as bytes (no number is decoded, so a recording holds what the camera
 *   wrote in whatever byte order it wrote it); GetTableSize's count, a
 *   typed integer in the host's order, is kept as its 4 little-endian bytes. A failure is kept as that
 *   failure, with what the camera wrote before it failed.
 *
 * The description. One `answer` line per call, in order, then
 *   `end-of-recording`; the format is in sim/README.md ("Recordings"). The
 *   areas that the library clears before the call (all but GetTableSize's
 *   count) lose their trailing zero bytes. With RecordingOptions::redact
 *   the bytes that the library does not read are written as zeros (where a
 *   camera may keep its serial number or its owner's name): identity bytes
 *   0-3 and the name field after its NUL; block bytes 0-1, the name and
 *   image-size texts after their NUL, bytes 28-31 of each image-size entry,
 *   bytes 570-651 and the two after the capability table; the three unread
 *   bytes of each quality-table entry (Transact 28). The fields that held
 *   something other than zeros are named in a comment and in *redacted.
 *
 * Not thread-safe: one recorder serves the calls of one thread, as the
 * library makes them.
 */
#ifndef CAMDATA_RECORDING_CONNECTION_H
#define CAMDATA_RECORDING_CONNECTION_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "camdata/camdata.h"

#if defined(__cpp_exceptions) || defined(_CPPUNWIND) || defined(__EXCEPTIONS)
#define CAMDATA_RECORDER_TRY try
#define CAMDATA_RECORDER_CATCH_MEMORY(handler) catch (const std::bad_alloc &) { handler; }
#else
#define CAMDATA_RECORDER_TRY
#define CAMDATA_RECORDER_CATCH_MEMORY(handler)
#endif

namespace camdata {

struct RecordingOptions {
    // Where the recording came from, for its first comment ("customer 1187,
    // firmware 1.2"); one line, at most 200 bytes kept.
    std::string origin;
    // Write the bytes the library does not read as zeros (see above).
    bool redact = false;
};

class RecordingConnection final : public DeviceConnection {
public:
    // One call and its answer. `operation` is the position of the
    // operation (1, 20, 24 or 48); `code` the data code or the command.
    struct Answer {
        std::uint32_t operation = 0;
        std::uint32_t handle = 0;
        std::uint32_t code = 0;
        std::vector<std::uint8_t> parameter;  // Transact
        std::uint32_t replySize = 0;          // Transact
        std::uint32_t result = 0;
        bool threw = true;                    // until the camera returns
        std::vector<std::uint8_t> bytes;      // the area after the call
    };

    // `camera` is the host's object; it must outlive the recorder's use.
    explicit RecordingConnection(DeviceConnection &camera) : camera_(&camera) {}

    uint32_t GetIdentity(uint32_t handle, void *identity) override
    {
        const std::size_t at = Begin(kGetIdentity, handle, 0, 0, nullptr, 0);
        const uint32_t result = camera_->GetIdentity(handle, identity);
        End(at, result, identity, kIdentityBytes);
        return result;
    }

    uint32_t GetDeviceData(uint32_t handle, uint32_t code, void *area) override
    {
        std::size_t size = 0;
        if (code == kDataCodeVersion) {
            room_ = kDefaultRoom;  // the library starts a build here
            size = 4;
        } else if (code == kDataCodeBlock) {
            size = kBlockFixedBytes + 4 * std::size_t{room_};
        }
        const std::size_t at = Begin(kGetDeviceData, handle, code, 0, nullptr, 0);
        const uint32_t result = camera_->GetDeviceData(handle, code, area);
        End(at, result, area, size);
        return result;
    }

    uint32_t Transact(uint32_t handle, uint32_t command, uint32_t param_size, const void *param,
                      uint32_t reply_size, void *reply) override
    {
        const std::size_t at = Begin(kTransact, handle, command, param_size, param, reply_size);
        const uint32_t result =
            camera_->Transact(handle, command, param_size, param, reply_size, reply);
        End(at, result, reply, reply_size);
        return result;
    }

    uint32_t GetTableSize(uint32_t handle, uint32_t *count) override
    {
        const std::size_t at = Begin(kGetTableSize, handle, 0, 0, nullptr, 0);
        const uint32_t result = camera_->GetTableSize(handle, count);
        // The count is the host's own integer; the recording keeps it
        // little-endian, as the areas' numbers are, so that it replays the
        // same on a host of the other byte order.
        std::uint8_t kept[4];
        for (unsigned i = 0; i < 4; ++i) {
            kept[i] = static_cast<std::uint8_t>(*count >> (8 * i));
        }
        End(at, result, kept, sizeof kept);
        // The library reads the count whatever the result, capped at 16 bits.
        room_ = *count > kMaxRoom ? kMaxRoom : *count;
        return result;
    }

    // Every call so far, in order.
    const std::vector<Answer> &answers() const { return answers_; }
    // False when memory ran out while a call was kept.
    bool complete() const { return complete_; }
    // Forgets the calls kept so far.
    void Clear()
    {
        answers_.clear();
        complete_ = true;
    }

    // The recording as a camera description. *redacted (may be null)
    // receives the names of the fields replaced by zeros.
    std::string Description(const RecordingOptions &options = RecordingOptions(),
                            std::vector<std::string> *redacted = nullptr) const
    {
        std::vector<std::string> replaced;
        std::string body;
        for (const Answer &answer : answers_) {
            body += AnswerLine(answer, options.redact, &replaced);
        }
        std::string text = "# A recording of a camera's answers, made by camdata's RecordingConnection ";
        text += std::to_string(CAMDATA_VERSION_MAJOR) + "." + std::to_string(CAMDATA_VERSION_MINOR) +
                "." + std::to_string(CAMDATA_VERSION_PATCH) + "; " +
                std::to_string(answers_.size()) + " calls.\n";
        if (!options.origin.empty()) {
            text += "# origin: " + OneLine(options.origin) + "\n";
        }
        if (!complete_) {
            text += "# incomplete: memory ran out while calls were kept\n";
        }
        for (const std::string &field : replaced) {
            text += "# redacted (written as zeros): " + field + "\n";
        }
        text += body + "end-of-recording\n";
        if (redacted != nullptr) {
            *redacted = replaced;
        }
        return text;
    }

    // Writes Description(options, redacted) to `path`. On failure returns
    // false with "PATH: cannot be written: REASON" in *error.
    bool WriteDescription(const std::string &path, const RecordingOptions &options,
                          std::string *error, std::vector<std::string> *redacted = nullptr) const
    {
        const std::string text = Description(options, redacted);
        std::FILE *file = std::fopen(path.c_str(), "wb");
        bool written = file != nullptr;
        if (written) {
            written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
            written = std::fclose(file) == 0 && written;
        }
        if (!written && error != nullptr) {
            *error = path + ": cannot be written";
        }
        return written;
    }

private:
    static constexpr std::uint32_t kGetIdentity = 1;
    static constexpr std::uint32_t kGetDeviceData = 20;
    static constexpr std::uint32_t kTransact = 24;
    static constexpr std::uint32_t kGetTableSize = 48;
    static constexpr std::uint32_t kDataCodeVersion = 7;
    static constexpr std::uint32_t kDataCodeBlock = 9;
    static constexpr std::uint32_t kCommandTable = 28;
    static constexpr std::uint32_t kDefaultRoom = 44;
    static constexpr std::uint32_t kMaxRoom = 0xFFFF;
    static constexpr std::size_t kIdentityBytes = 68;
    static constexpr std::size_t kBlockFixedBytes = 656;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Keeps the call before it is made, as one that threw until End.
    std::size_t Begin(std::uint32_t operation, std::uint32_t handle, std::uint32_t code,
                      std::uint32_t paramSize, const void *param, std::uint32_t replySize)
    {
        CAMDATA_RECORDER_TRY
        {
            Answer answer;
            answer.operation = operation;
            answer.handle = handle;
            answer.code = code;
            answer.replySize = replySize;
            if (param != nullptr && paramSize != 0) {
                const auto *bytes = static_cast<const std::uint8_t *>(param);
                answer.parameter.assign(bytes, bytes + paramSize);
            }
            answers_.push_back(answer);
            return answers_.size() - 1;
        }
        CAMDATA_RECORDER_CATCH_MEMORY(complete_ = false)
        return kNone;
    }

    void End(std::size_t at, std::uint32_t result, const void *area, std::size_t size)
    {
        if (at == kNone) {
            return;
        }
        Answer &answer = answers_[at];
        answer.threw = false;
        answer.result = result;
        CAMDATA_RECORDER_TRY
        {
            const auto *bytes = static_cast<const std::uint8_t *>(area);
            if (bytes != nullptr && size != 0) {
                answer.bytes.assign(bytes, bytes + size);
            }
        }
        CAMDATA_RECORDER_CATCH_MEMORY(complete_ = false)
    }

    static std::string OneLine(const std::string &text)
    {
        std::string line;
        for (const char c : text) {
            if (line.size() == 200) {
                break;
            }
            const auto byte = static_cast<unsigned char>(c);
            line += byte < 0x20 || byte == 0x7F ? ' ' : c;
        }
        return line;
    }

    // Zeros bytes [from, to) of `bytes`; names the field when one was not 0.
    static void Redact(std::vector<std::uint8_t> *bytes, std::size_t from, std::size_t to,
                       const std::string &field, std::vector<std::string> *replaced)
    {
        bool changed = false;
        for (std::size_t i = from; i < to && i < bytes->size(); ++i) {
            changed = changed || (*bytes)[i] != 0;
            (*bytes)[i] = 0;
        }
        if (!changed) {
            return;
        }
        for (const std::string &earlier : *replaced) {
            if (earlier == field) {
                return;
            }
        }
        replaced->push_back(field);
    }

    // Zeros a text field's bytes after its first NUL.
    static void RedactTextTail(std::vector<std::uint8_t> *bytes, std::size_t from,
                               std::size_t width, const std::string &field,
                               std::vector<std::string> *replaced)
    {
        for (std::size_t i = from; i < from + width && i < bytes->size(); ++i) {
            if ((*bytes)[i] == 0) {
                Redact(bytes, i + 1, from + width, field, replaced);
                return;
            }
        }
    }

    static void RedactAnswer(const Answer &answer, std::vector<std::uint8_t> *bytes,
                             std::vector<std::string> *replaced)
    {
        if (answer.operation == kGetIdentity) {
            Redact(bytes, 0, 4, "GetIdentity bytes 0-3", replaced);
            RedactTextTail(bytes, 4, 64, "GetIdentity name field after its NUL", replaced);
        } else if (answer.operation == kGetDeviceData && answer.code == kDataCodeBlock) {
            Redact(bytes, 0, 2, "GetDeviceData 9 bytes 0-1", replaced);
            RedactTextTail(bytes, 6, 32, "GetDeviceData 9 model name after its NUL", replaced);
            for (std::size_t entry = 0; entry < 16; ++entry) {
                const std::size_t at = 42 + 32 * entry;
                RedactTextTail(bytes, at, 20,
                               "GetDeviceData 9 image-size texts after their NUL", replaced);
                Redact(bytes, at + 28, at + 32, "GetDeviceData 9 image-size entry bytes 28-31",
                       replaced);
            }
            Redact(bytes, 570, 652, "GetDeviceData 9 bytes 570-651", replaced);
            if (bytes->size() >= kBlockFixedBytes) {
                Redact(bytes, bytes->size() - 2, bytes->size(),
                       "GetDeviceData 9 the two bytes after the capability table", replaced);
            }
        } else if (answer.operation == kTransact && answer.code == kCommandTable) {
            for (std::size_t at = 8; at + 6 <= bytes->size(); at += 6) {
                Redact(bytes, at + 3, at + 6, "Transact 28 entry bytes 3-5", replaced);
            }
        }
    }

    static void AppendHex(std::string *line, const std::vector<std::uint8_t> &bytes,
                          std::size_t count)
    {
        static const char kHex[] = "0123456789abcdef";
        for (std::size_t i = 0; i < count; ++i) {
            if (i % 4 == 0) {
                *line += ' ';
            }
            *line += kHex[bytes[i] >> 4];
            *line += kHex[bytes[i] & 0xF];
        }
    }

    static std::string AnswerLine(const Answer &answer, bool redact,
                                  std::vector<std::string> *replaced)
    {
        std::string line = "answer ";
        switch (answer.operation) {
        case kGetIdentity: line += "GetIdentity"; break;
        case kGetDeviceData: line += "GetDeviceData " + std::to_string(answer.code); break;
        case kTransact:
            line += "Transact " + std::to_string(answer.code) + " ";
            if (answer.parameter.empty()) {
                line += "-";
            } else {
                std::string parameter;
                AppendHex(&parameter, answer.parameter, answer.parameter.size());
                for (const char c : parameter) {
                    if (c != ' ') {
                        line += c;
                    }
                }
            }
            break;
        default: line += "GetTableSize"; break;
        }
        if (answer.threw) {
            return line + " throw\n";
        }
        char result[16];
        std::snprintf(result, sizeof result, answer.result == 0 ? "%u" : "0x%X",
                      static_cast<unsigned>(answer.result));
        line += std::string(" ") + result;
        std::vector<std::uint8_t> bytes = answer.bytes;
        if (redact) {
            RedactAnswer(answer, &bytes, replaced);
        }
        // The library clears every area but the table count before the call.
        std::size_t count = bytes.size();
        if (answer.operation != kGetTableSize) {
            while (count > 0 && bytes[count - 1] == 0) {
                --count;
            }
        }
        AppendHex(&line, bytes, count);
        return line + "\n";
    }

    DeviceConnection *camera_;
    std::vector<Answer> answers_;
    bool complete_ = true;
    // The capability room of the block the library will hand over.
    std::uint32_t room_ = kDefaultRoom;
};

}  // namespace camdata

#undef CAMDATA_RECORDER_TRY
#undef CAMDATA_RECORDER_CATCH_MEMORY

#endif  // CAMDATA_RECORDING_CONNECTION_H
