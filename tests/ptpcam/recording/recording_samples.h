// Small datasets in PTP's wire form for the recording tests, and a
// recording written from them.
#ifndef CAMDATA_TESTS_PTPCAM_RECORDING_RECORDING_SAMPLES_H
#define CAMDATA_TESTS_PTPCAM_RECORDING_RECORDING_SAMPLES_H

#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {
namespace testing {

// Lays out PTP datasets field by field so that a test can put them in a recording without a
// camera. A sample function passes Build a lambda that writes the fields in wire order through a
// WireWriter, and Build returns the bytes. Position alone tells a reader of the bytes which field
// is which, so moving or resizing one write shifts everything after it.
template <typename Layout>
std::vector<std::uint8_t> Build(Layout layout)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &w) {
            layout(w);
            return true;
        },
        &bytes);
    return bytes;
}

// Writes a PTP array: a 32-bit count, then the elements. An empty list still takes its four count
// bytes.
inline void Codes(WireWriter &w, const std::vector<std::uint16_t> &codes)
{
    w.U32(static_cast<std::uint32_t>(codes.size()));
    for (const std::uint16_t code : codes) {
        w.U16(code);
    }
}

inline std::vector<std::uint8_t> SampleDeviceInfo(const std::string &model = "Model R1")
{
    return Build([&](WireWriter &w) {
        w.U16(100);
        w.U32(6);
        w.U16(100);
        WritePtpString(w, TextToUtf16("vendor"));
        w.U16(0);
        // The five arrays are told apart by position: operations, events, properties, capture
        // formats, image formats. The empty fourth must therefore still be written.
        Codes(w, {0x1001, 0x1002, 0x1003, 0x1015, 0x1016, 0x9001});
        Codes(w, {0x4002});
        Codes(w, {0x5001, 0x5007});
        Codes(w, {});
        Codes(w, {0x3801});
        WritePtpString(w, TextToUtf16("Maker"));
        WritePtpString(w, TextToUtf16(model));
        WritePtpString(w, TextToUtf16("1.0"));
        WritePtpString(w, TextToUtf16("SN-0042"));
    });
}

// BatteryLevel (UINT8) as an enumeration of 0, 50 and 100, now 50.
inline std::vector<std::uint8_t> SampleBatteryDesc(std::uint8_t current = 50)
{
    return Build([&](WireWriter &w) {
        w.U16(0x5001);
        w.U16(0x0002);
        w.U8(0);
        w.U8(100);
        w.U8(current);
        w.U8(2);
        w.U16(3);
        w.U8(0);
        w.U8(50);
        w.U8(100);
    });
}

// FNumber (UINT16) as a range from 280 to 2200 in steps of 10.
inline std::vector<std::uint8_t> SampleFNumberDesc()
{
    return Build([&](WireWriter &w) {
        w.U16(0x5007);
        w.U16(0x0004);
        w.U8(1);
        // 560 is 280 + 28 × 10, so it lies on a step of the range.
        w.U16(560);
        w.U16(560);
        w.U8(1);
        w.U16(280);
        w.U16(2200);
        w.U16(10);
    });
}

inline std::vector<std::uint8_t> SampleStorageInfo()
{
    return Build([&](WireWriter &w) {
        w.U16(4);
        w.U16(2);
        w.U16(0);
        w.U64(1u << 28);
        w.U64(1u << 27);
        w.U32(100);
        WritePtpString(w, TextToUtf16("card"));
        WritePtpString(w, TextToUtf16(""));
    });
}

// The sizes are just what the dataset announces. A caller that also stores the file must keep them
// equal, as Sample does with 6 and six bytes.
inline std::vector<std::uint8_t> SampleObjectInfo(std::uint32_t size, std::uint32_t thumb_size)
{
    return Build([&](WireWriter &w) {
        w.U32(0x00010001);
        w.U16(0x3801);
        w.U16(0);
        w.U32(size);
        w.U16(0x3808);
        w.U32(thumb_size);
        w.U32(160);
        w.U32(120);
        w.U32(640);
        w.U32(480);
        w.U32(24);
        w.U32(0);
        w.U16(0);
        w.U32(0);
        w.U32(0);
        WritePtpString(w, TextToUtf16("IMG_0001.JPG"));
        WritePtpString(w, TextToUtf16("20270102T120000"));
        WritePtpString(w, TextToUtf16(""));
        WritePtpString(w, TextToUtf16(""));
    });
}

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_RECORDING_RECORDING_SAMPLES_H
