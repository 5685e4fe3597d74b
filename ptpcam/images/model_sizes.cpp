/*
 * Builds the list of picture sizes and the thumbnail size for one camera model. ReadModelSizes
 * obtains the model's record from the library, and the item readers copy its items into byte
 * buffers only when their length is exactly the expected one. ImageSizesFromItem8 then turns the
 * record bytes into a sorted list. Whatever cannot be read leaves a default in place, so the
 * caller gets something to draw in every case.
 */
#include "ptpcam/images/model_sizes.h"

#include <algorithm>
#include <memory>

#include "camdata/camdata.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/ptp/wire_reader.h"

namespace camdata {
namespace ptpcam {
namespace {

// Item 8's records: a 64-byte label field, then width and height.
constexpr std::uint32_t kImageSizeRecordBytes = 72;
constexpr std::size_t kLabelFieldBytes = 64;
constexpr std::uint32_t kMostImageSizes = 16;  // far above the four a record holds

struct RecordRelease {
    void operator()(CamData *record) const { QsCamDataRelease(record); }
};
using Record = std::unique_ptr<CamData, RecordRelease>;

// One item by the size-query convention; false when the library refuses or
// the item is not `expected` bytes long.
bool ReadItem(CamData *record, std::uint32_t item, std::uint32_t expected,
              std::vector<std::uint8_t> *bytes)
{
    std::uint32_t size = 0;
    // The call with a null buffer asks only for the length. Comparing it before allocating keeps
    // the buffer at the size the caller expects.
    if (QsGetCamData(record, item, &size, nullptr) != RESULT_OK || size != expected) {
        return false;
    }
    bytes->assign(size, 0);
    std::uint32_t filled = 0;
    // An empty item is a success without a second call, so a count of 0 reads as an empty list.
    return size == 0 ||
           (QsGetCamData(record, item, &filled, bytes->data()) == RESULT_OK && filled == size);
}

bool ReadU32Item(CamData *record, std::uint32_t item, std::uint32_t *value)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadItem(record, item, 4, &bytes)) {
        return false;
    }
    WireReader reader(bytes.data(), bytes.size());
    return reader.U32(value);
}

std::vector<ImageSize> ReadImageSizes(CamData *record, std::uint32_t *listed)
{
    std::uint32_t count = 0;
    std::vector<std::uint8_t> bytes;
    if (!ReadU32Item(record, 7, &count)) {
        return {};
    }
    *listed = count;
    // The limit is tested before the multiplication: 16 * 72 is 1152, while a huge count could
    // wrap in 32 bits. The count is already in `listed`, so it is reported even when the list is
    // refused.
    if (count > kMostImageSizes ||
        !ReadItem(record, 8, count * kImageSizeRecordBytes, &bytes)) {
        return {};
    }
    return ImageSizesFromItem8(bytes);
}

}  // namespace

const ImageSize kDefaultImageSize = {"Default", 1600, 1200};

std::vector<ImageSize> ImageSizesFromItem8(const std::vector<std::uint8_t> &item8)
{
    std::vector<ImageSize> sizes;
    WireReader reader(item8.data(), item8.size());
    const std::uint8_t *label = nullptr;
    ImageSize size;
    while (reader.Take(kLabelFieldBytes, &label) && reader.U32(&size.width) &&
           reader.U32(&size.height)) {
        const auto *end = std::find(label, label + kLabelFieldBytes, std::uint8_t{0});
        size.label.assign(label, end);
        if (size.width != 0 && size.height != 0) {
            // The move may leave `size.label` in any valid state; the next pass assigns it afresh.
            sizes.push_back(std::move(size));
        }
    }
    // Widened to 64 bits because 70000 * 70000 passes the 32-bit range. Sizes with equal pixel
    // counts keep the catalogue's order.
    std::stable_sort(sizes.begin(), sizes.end(), [](const ImageSize &a, const ImageSize &b) {
        return std::uint64_t{a.width} * a.height > std::uint64_t{b.width} * b.height;
    });
    return sizes;
}

ModelSizes ReadModelSizes(const std::string &model_name)
{
    ModelSizes result;
    result.thumb_width = kDefaultThumbWidth;
    result.thumb_height = kDefaultThumbHeight;
    CamData *made = nullptr;
    if (QsCamDataResetByModelName(model_name.c_str(), &made) == RESULT_OK && made != nullptr) {
        const Record record(made);
        result.named = true;
        result.sizes = ReadImageSizes(record.get(), &result.listed);
        std::vector<std::uint8_t> thumb;
        if (ReadItem(record.get(), 16, 8, &thumb)) {
            WireReader reader(thumb.data(), thumb.size());
            std::uint32_t width = 0;
            std::uint32_t height = 0;
            if (reader.U32(&width) && reader.U32(&height) && width != 0 && height != 0) {
                result.thumb_width = width;
                result.thumb_height = height;
            }
        }
        // Must be set before the default is added below, which would make the list look
        // catalogued.
        result.from_catalogue = !result.sizes.empty();
    }
    if (result.sizes.empty()) {
        result.sizes.push_back(kDefaultImageSize);
    }
    return result;
}

}  // namespace ptpcam
}  // namespace camdata
