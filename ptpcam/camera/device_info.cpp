#include "ptpcam/camera/device_info.h"

#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {
namespace {

void WriteCodeArray(WireWriter &w, const std::vector<std::uint16_t> &codes)
{
    w.U32(static_cast<std::uint32_t>(codes.size()));
    for (std::uint16_t code : codes) {
        w.U16(code);
    }
}

void WriteText(WireWriter &w, const std::string &text)
{
    WritePtpString(w, TextToUtf16(text));
}

}  // namespace

std::vector<std::uint8_t> BuildDeviceInfo(const DeviceInfoFields &f)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &w) {
            w.U16(f.standard_version);
            w.U32(f.vendor_extension_id);
            w.U16(f.vendor_extension_version);
            WriteText(w, f.vendor_extension_desc);
            w.U16(f.functional_mode);
            WriteCodeArray(w, f.operations);
            WriteCodeArray(w, f.events);
            WriteCodeArray(w, f.properties);
            WriteCodeArray(w, f.capture_formats);
            WriteCodeArray(w, f.image_formats);
            WriteText(w, f.manufacturer);
            WriteText(w, f.model);
            WriteText(w, f.device_version);
            WriteText(w, f.serial_number);
            return true;
        },
        &bytes);
    return bytes;
}

}  // namespace ptpcam
}  // namespace camdata
