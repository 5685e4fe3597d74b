// libFuzzer target for the EXIF location walker (ptpcam/record/), what
// `camdata record --redact` runs over every object and thumbnail a camera
// sends: the input is the object's bytes.
//
// Checked on every input: bytes it cannot read, or that hold no location,
// come back as they were; otherwise the only bytes changed are now zeros
// (GPS values) or spaces (an XMP packet).
// AddressSanitizer holds it to the bytes given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ptpcam/record/exif_location.h"

namespace {

using camdata::ptpcam::record::ExifLocation;
using camdata::ptpcam::record::RemoveExifLocation;

void Require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An exact-size copy, so that a read or write past the end is caught.
    std::vector<std::uint8_t> bytes(data, data + size);
    const ExifLocation result = RemoveExifLocation(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < size; ++i) {
        if (result == ExifLocation::kRemoved) {
            Require(bytes[i] == data[i] || bytes[i] == 0 || bytes[i] == ' ');
        } else {
            Require(bytes[i] == data[i]);
        }
    }
    return 0;
}
