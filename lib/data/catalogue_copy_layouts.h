// The layout of a copy of every catalogue row, made by the compiler: the
// row's texts laid end to end, and its two lists (items 8 and 19) as a
// read gives them, beside it, so that a copy measures nothing and a read of
// a list is one copy of bytes.
#ifndef CAMDATA_DATA_CATALOGUE_COPY_LAYOUTS_H
#define CAMDATA_DATA_CATALOGUE_COPY_LAYOUTS_H

#include <array>
#include <cstddef>
#include <utility>

#include "base/list_items.h"
#include "base/record.h"

namespace camdata {
namespace catalogue_detail {

// Row `Row` of `Catalogue::kRows`: its layout, with its texts and lists.
template <typename Catalogue, std::size_t Row>
struct RowCopy {
    static constexpr const CamData &kRow = *Catalogue::kRows[Row];
    static constexpr CopyLayout kMeasured = LayoutCopyOf(kRow);
    static constexpr CopiedTexts<kMeasured.allTextBytes> kTexts =
        LayTextsOf<kMeasured.allTextBytes>(kRow);
    static constexpr std::size_t kListBytes = ImageSizeListBytes(kRow) + QualityListBytes(kRow);
    static constexpr LaidLists<kListBytes> kLists = LayListsOf<kListBytes>(kRow);
    static constexpr CopyLayout Layout()
    {
        CopyLayout layout = kMeasured;
        layout.texts = kTexts.bytes;
        layout.lists = kLists.bytes;
        layout.imageSizeListBytes = ImageSizeListBytes(kRow);
        layout.qualityListBytes = QualityListBytes(kRow);
        return layout;
    }
};

template <typename Catalogue, std::size_t... Row>
constexpr std::array<CopyLayout, sizeof...(Row)> LayOutRows(std::index_sequence<Row...>)
{
    return {{RowCopy<Catalogue, Row>::Layout()...}};
}

}  // namespace catalogue_detail

// The layouts of the first `Count` rows of `Catalogue::kRows` (a list of
// rows, `static constexpr const CamData *const *kRows`), in row order.
template <std::size_t Count, typename Catalogue>
constexpr std::array<CopyLayout, Count> LayOutCatalogueCopies()
{
    return catalogue_detail::LayOutRows<Catalogue>(std::make_index_sequence<Count>());
}

}  // namespace camdata

#endif  // CAMDATA_DATA_CATALOGUE_COPY_LAYOUTS_H
