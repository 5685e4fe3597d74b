// The location a camera writes into its pictures: the GPS IFD of an EXIF
// block (in a JPEG's APP1 segment, or a TIFF-based file's own IFD0), and
// an XMP packet that repeats it.
//
// RemoveExifLocation overwrites the values of every GPS IFD entry with
// zeros, in place: no byte moves and no length changes, so an object keeps
// the size its ObjectInfo gives. The entries themselves (tag, type, count)
// and GPSVersionID stay, so that the block still reads as EXIF. An XMP
// packet that names a GPS property (a JPEG's XMP segments, a TIFF's
// XMLPacket) is overwritten whole with spaces, XMP's own padding: a
// packet holds too many forms of a coordinate to pick them out.
//
// Every offset and count is checked against the bytes given; nothing is
// read or written outside them. The whole block is walked before anything
// is written: bytes that cannot be read whole are left as they were.
#ifndef CAMDATA_PTPCAM_RECORD_EXIF_LOCATION_H
#define CAMDATA_PTPCAM_RECORD_EXIF_LOCATION_H

#include <cstddef>
#include <cstdint>

namespace camdata {
namespace ptpcam {
namespace record {

enum class ExifLocation {
    kNone,        // a JPEG or TIFF with no location: nothing changed
    kRemoved,     // its GPS values are now zeros (and its XMP spaces)
    kUnreadable,  // not a JPEG or TIFF, or one whose segments or EXIF do not
                  // fit their bytes: nothing changed
};

ExifLocation RemoveExifLocation(std::uint8_t *bytes, std::size_t size);

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_EXIF_LOCATION_H
