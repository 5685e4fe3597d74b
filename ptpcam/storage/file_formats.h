// The object format of a file, by its name's extension.
#ifndef CAMDATA_PTPCAM_STORAGE_FILE_FORMATS_H
#define CAMDATA_PTPCAM_STORAGE_FILE_FORMATS_H

#include <cstdint>
#include <string>

namespace camdata {
namespace ptpcam {

// The standard format of the extension after the name's last dot, compared
// without regard to ASCII case (".JPG" and ".jpeg" are EXIF/JPEG, ".tif"
// TIFF, ".txt" Text ...); Undefined (0x3000) for any other name.
std::uint16_t FormatOfFileName(const std::string &name);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_FILE_FORMATS_H
