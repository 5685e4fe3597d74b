// A hostile camera: every answer it gives (results, the identity, the
// version word, the table size, the DeviceInfoBlock, every Transact reply)
// comes from the fuzzer's bytes, in the order the library asks. The record
// is then read item by item.
//
// Input: for each call, one result byte (0: success; 0xFF: the connection
// throws; 0xFE: the next 4 bytes are the result; else that value), then the
// bytes the camera writes, as many as the area holds. Once the input runs
// out the camera succeeds and writes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "camdata/camdata.h"
#include "item_reader.h"

namespace {

class FuzzedCamera final : public DeviceConnection {
public:
    FuzzedCamera(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    std::uint32_t GetIdentity(std::uint32_t, void *identity) override
    {
        const std::uint32_t result = Result();
        Fill(identity, 68);
        return result;
    }

    std::uint32_t GetDeviceData(std::uint32_t, std::uint32_t code, void *area) override
    {
        const std::uint32_t result = Result();
        if (code == 7) {
            room_ = 44;
            Fill(area, 4);
        } else {
            // The block the library makes: 656 + 4n bytes, n as it decided.
            Fill(area, 656 + 4 * std::size_t{room_});
        }
        return result;
    }

    std::uint32_t Transact(std::uint32_t, std::uint32_t, std::uint32_t, const void *,
                           std::uint32_t replySize, void *reply) override
    {
        const std::uint32_t result = Result();
        Fill(reply, replySize);
        return result;
    }

    std::uint32_t GetTableSize(std::uint32_t, std::uint32_t *count) override
    {
        const std::uint32_t result = Result();
        Fill(count, 4);
        // Whatever the slot holds now is what the library sizes the block by.
        room_ = std::min<std::uint32_t>(*count, 0xFFFF);
        return result;
    }

private:
    std::uint32_t Result()
    {
        if (position_ >= size_) {
            return 0;
        }
        const std::uint8_t code = data_[position_++];
        if (code == 0xFF) {
            throw std::runtime_error("hostile camera");
        }
        if (code != 0xFE) {
            return code;
        }
        std::uint32_t result = 0;
        for (unsigned i = 0; i < 4 && position_ < size_; ++i) {
            result |= std::uint32_t{data_[position_++]} << (8 * i);
        }
        return result;
    }

    void Fill(void *area, std::size_t bytes)
    {
        const std::size_t count = std::min(bytes, size_ - position_);
        if (count != 0) {
            std::memcpy(area, data_ + position_, count);
            position_ += count;
        }
    }

    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
    std::uint32_t room_ = 44;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedCamera camera(data, size);
    CamData *const earlier = reinterpret_cast<CamData *>(0x5A5A);
    CamData *record = earlier;
    const std::uint32_t result = QsCamDataResetByConnection(&camera, 0x77, &record);
    if (result != RESULT_OK) {
        if (record != earlier) {
            __builtin_trap();  // a refused build hands nothing out
        }
        return 0;
    }
    camdata::fuzz::ReadEveryItem(record);
    QsCamDataRelease(record);
    return 0;
}
