#include "ptpcam/storage/file_formats.h"

#include <cstring>

#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

struct Extension {
    const char *name;  // lower case, without the dot
    std::uint16_t format;
};

// Only the name's side is lowered before the comparison, so a row with a capital letter would
// never match.
constexpr Extension kExtensions[] = {
    {"jpg",  kFormatExifJpeg},
    {"jpeg", kFormatExifJpeg},
    {"jpe",  kFormatExifJpeg},
    {"jfif", kFormatJfif},
    {"tif",  kFormatTiff},
    {"tiff", kFormatTiff},
    {"png",  kFormatPng},
    {"gif",  kFormatGif},
    {"bmp",  kFormatBmp},
    {"txt",  kFormatText},
    {"htm",  kFormatHtml},
    {"html", kFormatHtml},
    {"mrk",  kFormatDpof},  // DCF's print order, MISC/AUTPRINT.MRK
    {"wav",  kFormatWav},
    {"mp3",  kFormatMp3},
    {"avi",  kFormatAvi},
    {"mpg",  kFormatMpeg},
    {"mpeg", kFormatMpeg},
    {"asf",  kFormatAsf},
    {"aif",  kFormatAiff},
    {"aiff", kFormatAiff},
};

}  // namespace

std::uint16_t FormatOfFileName(const std::string &name)
{
    // "a.b.JPG" gives "jpg", and ".png" counts as a PNG; a name that ends in a dot gives an empty
    // extension, which matches no row.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return kFormatUndefined;
    }
    std::string extension = name.substr(dot + 1);
    for (char &c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (const Extension &row : kExtensions) {
        if (extension == row.name) {
            return row.format;
        }
    }
    return kFormatUndefined;
}

}  // namespace ptpcam
}  // namespace camdata
