// `camdata record --redact`: what would name the camera's owner is
// replaced with stand-ins before it is written: DeviceInfo's SerialNumber,
// and the Artist (0x501E) and CopyrightInfo (0x501F) texts, in their
// descriptions and values. Each replacement is counted, so that the
// recorder says what it replaced. EXIF location inside object bytes is not
// cleaned here: a redacted recording keeps no object bytes (see
// record_run).
#ifndef CAMDATA_PTPCAM_RECORD_REDACTION_H
#define CAMDATA_PTPCAM_RECORD_REDACTION_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace camdata {
namespace ptpcam {
namespace record {

// The stand-in for every replaced text.
constexpr const char *kRedactedText = "redacted";

class Redactor {
public:
    // Each replaces in place; a dataset it cannot read is left as it was.
    void DeviceInfo(std::vector<std::uint8_t> *dataset);
    void PropDesc(std::uint16_t code, std::vector<std::uint8_t> *dataset);
    void PropValue(std::uint16_t code, std::vector<std::uint8_t> *value);

    // "serial number (1), Artist (2)": what was replaced, how often; "" for
    // nothing.
    std::string Summary() const;

private:
    std::map<std::string, std::size_t> replaced_;
};

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_REDACTION_H
