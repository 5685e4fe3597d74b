// `camdata record --redact`: what would name the camera's owner is
// replaced with stand-ins before it is written: the identity's serial,
// GUID and friendly name, DeviceInfo's SerialNumber, and the Artist (0x501E) and CopyrightInfo (0x501F) texts, in their
// descriptions and values, and the EXIF location in object bytes and
// thumbnails (exif_location.h). Each replacement is counted, so that the
// recorder says what it replaced, and each object whose location was
// removed or whose bytes could not be cleaned is named.
#ifndef CAMDATA_PTPCAM_RECORD_REDACTION_H
#define CAMDATA_PTPCAM_RECORD_REDACTION_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ptpcam/recording/recording.h"

namespace camdata {
namespace ptpcam {
namespace record {

// The stand-in for every replaced text.
constexpr const char *kRedactedText = "redacted";

// How the recorder names an object in what it says: its ObjectInfo's
// Filename, else its handle.
std::string ObjectLabel(std::uint32_t handle, const std::vector<std::uint8_t> &info);

class Redactor {
public:
    // Each replaces in place; a dataset it cannot read is left as it was.
    // The identity: on PTP/IP the camera's GUID (zeros, as on USB) and its
    // friendly name, which owners often set to their own; on USB the
    // serial string. The ids, manufacturer and product name a model, not
    // an owner, and stay.
    void Identity(RecordedIdentity *identity);
    void DeviceInfo(std::vector<std::uint8_t> *dataset);
    void PropDesc(std::uint16_t code, std::vector<std::uint8_t> *dataset);
    void PropValue(std::uint16_t code, std::vector<std::uint8_t> *value);
    // An object's bytes or thumbnail, `label` naming it ("IMG_0001.JPG",
    // "thumbnail of IMG_0001.JPG"): its EXIF location overwritten in place,
    // every length kept. False, with the bytes as they were, for bytes it
    // cannot clean (not a JPEG or TIFF, or an EXIF block that does not fit
    // its bytes): those must not be written.
    bool ObjectBytes(const std::string &label, std::vector<std::uint8_t> *bytes);

    // "serial number (1), Artist (2)": what was replaced, how often; "" for
    // nothing.
    // "..., location (2: IMG_0001.JPG, thumbnail of IMG_0001.JPG)".
    std::string Summary() const;
    // "IMG_0003.JPG, notes.txt": what ObjectBytes refused; "" for nothing.
    std::string LeftOut() const;

private:
    static void Name(const std::string &label, std::vector<std::string> *names);

    std::map<std::string, std::size_t> replaced_;
    std::vector<std::string> located_;
    std::vector<std::string> left_out_;
};

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_REDACTION_H
