/*
 * Explains in one line why images are made at sizes other than the catalogue's, testing the causes
 * in order: a name not answered to, no usable size listed, then some sizes left out.
 */
#include "ptpcam/serve/serve_sizes.h"

#include <cstddef>
#include <cstdint>

#include "tools/answers/refusal_text.h"
#include "tools/text/text_quote.h"

namespace camdata::ptpcam::serve {
namespace {

std::string SizeText(std::uint32_t width, std::uint32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::string SizesDifference(const std::string &model, const ptpcam::ModelSizes &sizes)
{
    // The first size is read before any case is chosen, so sizes.sizes must hold at least one
    // entry, even when the defaults apply.
    const std::string made = "images made at " +
                             SizeText(sizes.sizes[0].width, sizes.sizes[0].height) +
                             ", thumbnails at " + SizeText(sizes.thumb_width, sizes.thumb_height);
    if (!sizes.named) {
        return made + ", the defaults: " + camdata::tool::CatalogueNameRefusal(model);
    }
    if (!sizes.from_catalogue) {
        return made + ", the defaults: the catalogue record of " + camdata::tool::Quoted(model) +
               " lists no image size with two sides";
    }
    // With 3 sizes listed and 2 kept, the text names both kept sizes and then reports 1 of the 3.
    if (sizes.sizes.size() != sizes.listed) {
        std::string text = "images made at ";
        for (std::size_t i = 0; i < sizes.sizes.size(); ++i) {
            text += (i > 0 ? ", " : "") + SizeText(sizes.sizes[i].width, sizes.sizes[i].height);
        }
        return text + ": " + std::to_string(sizes.listed - sizes.sizes.size()) + " of the " +
               std::to_string(sizes.listed) + " sizes that 'camdata show' lists have a side of 0";
    }
    return "";
}

}  // namespace camdata::ptpcam::serve
