// SHA-256 (FIPS 180-4), to name the files of a recording's object folder
// by their contents and to notice one that has changed.
#ifndef CAMDATA_PTPCAM_RECORDING_SHA256_H
#define CAMDATA_PTPCAM_RECORDING_SHA256_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace camdata {
namespace ptpcam {

// The digest of `size` bytes, as 64 lower-case hex digits.
std::string Sha256Hex(const std::uint8_t *bytes, std::size_t size);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_SHA256_H
