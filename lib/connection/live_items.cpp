#include "connection/live_items.h"

#include <cstring>

#include "bytes/byte_writer.h"
#include "base/allocation.h"
#include "connection/camera_bytes.h"
#include "connection/host_call_guard.h"

namespace camdata {
namespace {

constexpr std::uint32_t kCommandTableLength = 27;
constexpr std::uint32_t kCommandTable = 28;
constexpr std::uint32_t kCommandByteCount = 29;
constexpr std::uint32_t kTableSelector = 39;

constexpr std::size_t kTableHeadBytes = 8;
constexpr std::size_t kTableEntryBytes = 6;
constexpr std::size_t kQualityEntryBytes = CAMDATA_QUALITY_ENTRY_BYTES;
constexpr std::uint32_t kCountBytes = 4;

// A scratch area that is freed on every path out of the query.
class Scratch {
public:
    explicit Scratch(std::size_t bytes)
        : bytes_(bytes), data_(static_cast<std::uint8_t *>(AllocateZeroed(bytes)))
    {
    }
    ~Scratch() { Free(); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    bool made() const { return data_ != nullptr; }
    std::uint8_t *data() { return data_; }
    std::size_t size() const { return bytes_; }
    void Free()
    {
        Release(data_);
        data_ = nullptr;
    }

private:
    std::size_t bytes_;
    std::uint8_t *data_;
};

// The scratch areas a query holds while it asks the camera. Its cleanup
// frees them when the system unwinds the query past its destructors (a
// structured exception that the host handles below the library); the
// destructors then find nothing left to free.
class HeldScratch {
public:
    explicit HeldScratch(Scratch *first = nullptr, Scratch *second = nullptr)
        : areas_{first, second}
    {
    }
    HeldScratch(const HeldScratch &) = delete;
    HeldScratch &operator=(const HeldScratch &) = delete;

    UnwindCleanup Cleanup() { return UnwindCleanup{&FreeAll, this}; }

private:
    static void FreeAll(void *held)
    {
        for (Scratch *area : static_cast<HeldScratch *>(held)->areas_) {
            if (area != nullptr) {
                area->Free();
            }
        }
    }

    Scratch *areas_[2];
};

// Command 27 or 28: the parameter is the table selector, 4 bytes.
std::uint32_t AskTable(const CamData &record, std::uint32_t command, std::uint32_t replySize,
                       void *reply, const UnwindCleanup &cleanup = UnwindCleanup{})
{
    std::uint8_t parameter[4];
    ByteWriter writer(parameter, sizeof parameter);
    writer.U32(kTableSelector);
    return CallHost(
        [&] {
            return record.connection->Transact(record.deviceHandle, command, sizeof parameter,
                                               parameter, replySize, reply);
        },
        cleanup);
}

// Command 27: the number of quality entries, from the table length L.
// The reply area is cleared first, so a camera that writes nothing reports
// L = 0. A length below the 8-byte head gives no entries.
std::uint32_t AskEntryCount(const CamData &record, std::uint32_t *count)
{
    std::uint8_t reply[2] = {};
    const std::uint32_t result = AskTable(record, kCommandTableLength, sizeof reply, reply);
    if (result != RESULT_OK) {
        return result;
    }
    const std::uint16_t length = CameraBytes(reply, sizeof reply).U16(0);
    *count = length < kTableHeadBytes ? 0 : (length - std::uint32_t{kTableHeadBytes}) / kTableEntryBytes;
    return RESULT_OK;
}

// The table area of command 28 for `count` entries. A count comes from a
// 16-bit length, so the area stays below 64 KiB.
std::size_t TableBytes(std::uint32_t count)
{
    return kTableHeadBytes + kTableEntryBytes * std::size_t{count};
}

std::uint32_t QualityCount(const CamData &record, std::uint32_t *size, void *buffer)
{
    *size = kCountBytes;
    if (buffer == nullptr) {
        return RESULT_OK;
    }
    std::uint32_t count = 0;
    const std::uint32_t lengthResult = AskEntryCount(record, &count);
    if (lengthResult != RESULT_OK) {
        return lengthResult;
    }
    Scratch table(TableBytes(count));
    if (!table.made()) {
        return RESULT_INVALID_PARAMETER;
    }
    // The table itself is not used; the camera is asked for it all the same.
    // The count is written once command 28 has returned, whatever it
    // returned, so an operation stopped by an exception leaves the buffer
    // as it was.
    HeldScratch held(&table);
    const std::uint32_t tableResult = AskTable(record, kCommandTable,
                                               static_cast<std::uint32_t>(table.size()),
                                               table.data(), held.Cleanup());
    ByteWriter out(buffer, kCountBytes);
    out.U32(count);
    return tableResult;
}

std::uint32_t QualityEntries(const CamData &record, std::uint32_t *size, void *buffer)
{
    std::uint32_t count = 0;
    const std::uint32_t lengthResult = AskEntryCount(record, &count);
    if (lengthResult != RESULT_OK) {
        return lengthResult;
    }
    const std::size_t outputBytes = kQualityEntryBytes * std::size_t{count};
    *size = static_cast<std::uint32_t>(outputBytes);
    if (buffer == nullptr) {
        return RESULT_OK;
    }
    Scratch table(TableBytes(count));
    Scratch entries(outputBytes);
    if (!table.made() || !entries.made()) {
        return RESULT_INVALID_PARAMETER;
    }
    HeldScratch held(&table, &entries);
    const UnwindCleanup cleanup = held.Cleanup();
    const std::uint32_t tableResult = AskTable(
        record, kCommandTable, static_cast<std::uint32_t>(table.size()), table.data(), cleanup);
    if (tableResult != RESULT_OK) {
        return tableResult;
    }
    const CameraBytes tableBytes(table.data(), table.size());
    ByteWriter collected(entries.data(), entries.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = kTableHeadBytes + kTableEntryBytes * std::size_t{i};
        const std::uint8_t kind = tableBytes.U8(at);
        const std::uint8_t sizeCode = tableBytes.U8(at + 1);
        const std::uint8_t quality = tableBytes.U8(at + 2);
        const std::uint8_t parameter[3] = {sizeCode, kind, quality};
        std::uint8_t reply[4] = {};
        const std::uint32_t result = CallHost(
            [&] {
                return record.connection->Transact(record.deviceHandle, kCommandByteCount,
                                                   sizeof parameter, parameter, sizeof reply,
                                                   reply);
            },
            cleanup);
        if (result != RESULT_OK) {
            return result;
        }
        collected.U8(quality);
        collected.U8(kind);
        collected.U8(sizeCode);
        collected.U32(CameraBytes(reply, sizeof reply).U32(0));
    }
    std::memcpy(buffer, entries.data(), outputBytes);
    return RESULT_OK;
}

// An exception the caller's connection let out, stopped by CallHost, ends
// here; the scratch areas have been freed on the way.
template <typename Query>
std::uint32_t Guarded(Query query) noexcept
{
    try {
        return query();
    } catch (...) {
        return RESULT_INVALID_PARAMETER;
    }
}

}  // namespace

std::uint32_t QueryLiveQualityCount(const CamData &record, std::uint32_t *size,
                                    void *buffer) noexcept
{
    return Guarded([&] { return QualityCount(record, size, buffer); });
}

std::uint32_t QueryLiveQualityEntries(const CamData &record, std::uint32_t *size,
                                      void *buffer) noexcept
{
    return Guarded([&] { return QualityEntries(record, size, buffer); });
}

}  // namespace camdata
