// --redact's replacements: the serial number at DeviceInfo's end, the
// owner's texts in their descriptions and values, nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/record/gps_picture.h"
#include "ptpcam/record/redaction.h"
#include "ptpcam/recording/dataset_checks.h"
#include "ptpcam/recording/recording_samples.h"

namespace {

using namespace camdata::ptpcam;
using namespace camdata::ptpcam::testing;
using camdata::ptpcam::record::Redactor;

// A DevicePropDesc of type 0xFFFF, a PTP string: settable (1), then the default and the current
// value, then form 0, meaning no range or list. The text stands in it twice, so a redactor that
// replaced just one of the two would fail the comparison.
std::vector<std::uint8_t> TextDesc(std::uint16_t code, const std::string &text)
{
    return Build([&](WireWriter &w) {
        w.U16(code);
        w.U16(0xFFFF);
        w.U8(1);
        WritePtpString(w, TextToUtf16(text));
        WritePtpString(w, TextToUtf16(text));
        w.U8(0);
    });
}

// A PTP string alone: a count byte, then the UTF-16LE units with a closing zero. "SN-0042" takes 1
// + 8 * 2 = 17 bytes and "redacted" 1 + 9 * 2 = 19.
std::vector<std::uint8_t> Text(const std::string &text)
{
    return Build([&](WireWriter &w) { WritePtpString(w, TextToUtf16(text)); });
}

// One redactor takes all the calls, so the summary at the end adds up what the separate steps
// replaced.
TEST(Redaction, ReplacesTheSerialAndTheOwnersTexts)
{
    Redactor redactor;
    std::vector<std::uint8_t> info = SampleDeviceInfo();
    redactor.DeviceInfo(&info);
    EXPECT_TRUE(CheckDeviceInfo(info).empty());
    // The replacement is longer than the serial (19 bytes against 17), so the dataset must grow by
    // two bytes and still parse.
    EXPECT_EQ(info.size(), SampleDeviceInfo().size() - Text("SN-0042").size() + Text("redacted").size());
    const std::vector<std::uint8_t> before = SampleDeviceInfo();
    EXPECT_EQ(std::vector<std::uint8_t>(info.end() - static_cast<std::ptrdiff_t>(Text("redacted").size()), info.end()),
              Text("redacted"));
    // All bytes before the serial, the last field, must be unchanged. The tail is cut by the new
    // length, 19, because it is `info` that is being measured.
    EXPECT_TRUE(std::equal(info.begin(), info.end() - static_cast<std::ptrdiff_t>(Text("redacted").size()),
                           before.begin()));

    std::vector<std::uint8_t> artist = TextDesc(0x501E, "A. Person");
    redactor.PropDesc(0x501E, &artist);
    EXPECT_EQ(artist, TextDesc(0x501E, "redacted"));
    std::vector<std::uint8_t> copyright = Text("(c) A. Person");
    redactor.PropValue(0x501F, &copyright);
    EXPECT_EQ(copyright, Text("redacted"));

    // Other properties, and a value that is no text, stay as they were.
    std::vector<std::uint8_t> battery = SampleBatteryDesc();
    redactor.PropDesc(0x5001, &battery);
    EXPECT_EQ(battery, SampleBatteryDesc());
    std::vector<std::uint8_t> odd = {1, 2, 3};
    redactor.PropValue(0x501E, &odd);
    EXPECT_EQ(odd, (std::vector<std::uint8_t>{1, 2, 3}));

    // Artist counts 1 from its description, although two strings in it were replaced; the value
    // that was no text added nothing.
    EXPECT_EQ(redactor.Summary(), "Artist (1), CopyrightInfo (1), serial number (1)");
}

// The identity: what an owner set or what names one camera goes (the
// PTP/IP GUID and friendly name, the USB serial); what names a model stays.
TEST(Redaction, ReplacesTheIdentitysOwnFields)
{
    // The two identities differ in what `name` holds: the owner's text over PTP/IP, the model over
    // USB. So the first must go and the second must stay.
    RecordedIdentity ptpip;
    ptpip.transport = "ptpip";
    ptpip.guid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ptpip.name = "A. Person's camera";
    RecordedIdentity usb;
    usb.transport = "usb";
    usb.vendor_id = 0x1209;
    usb.product_id = 0x0001;
    usb.manufacturer = "Maker";
    usb.product = "Model K10";
    usb.name = "Model K10";
    usb.serial = "SN-0042";

    Redactor redactor;
    redactor.Identity(&ptpip);
    redactor.Identity(&usb);
    EXPECT_EQ(ptpip.guid, decltype(ptpip.guid){});
    EXPECT_EQ(ptpip.name, "redacted");
    EXPECT_EQ(usb.serial, "redacted");
    EXPECT_EQ(usb.manufacturer, "Maker");
    EXPECT_EQ(usb.product, "Model K10");
    EXPECT_EQ(usb.name, "Model K10");
    EXPECT_EQ(usb.vendor_id, 0x1209);
    // One entry from each replaced field of both identities, in byte order, so "USB serial" comes
    // before "friendly name".
    EXPECT_EQ(redactor.Summary(), "GUID (1), USB serial (1), friendly name (1)");
}

// Each object whose location went is named once, however often it was
// asked for; bytes it cannot clean are refused as they were, and named.
TEST(Redaction, NamesTheObjectsItCleanedAndThoseItLeftOut)
{
    Redactor redactor;
    const std::vector<std::uint8_t> picture = GpsJpeg();
    // The same object is asked for twice. Each round starts from a fresh copy, because ObjectBytes
    // changes the bytes in place.
    for (int i = 0; i < 2; ++i) {
        std::vector<std::uint8_t> bytes = picture;
        EXPECT_TRUE(redactor.ObjectBytes("IMG_0001.JPG", &bytes));
        EXPECT_EQ(bytes.size(), picture.size());
        EXPECT_FALSE(HoldsCoordinates(bytes));
    }
    // A picture without coordinates is accepted unchanged and appears in neither list below.
    std::vector<std::uint8_t> plain = EncodeJpeg(16, 16, GreyRow, nullptr, JpegOptions{});
    const std::vector<std::uint8_t> plain_before = plain;
    EXPECT_TRUE(redactor.ObjectBytes("IMG_0002.JPG", &plain));
    EXPECT_EQ(plain, plain_before);
    // Cut off after 60 bytes, the picture cannot be cleaned. The false result tells the caller to
    // leave it out, as the bytes still hold what they held.
    std::vector<std::uint8_t> cut(picture.begin(), picture.begin() + 60);
    EXPECT_FALSE(redactor.ObjectBytes("IMG_0003.JPG", &cut));
    EXPECT_EQ(cut, std::vector<std::uint8_t>(picture.begin(), picture.begin() + 60));
    // Bytes that are no picture at all are refused in the same way as the cut one.
    std::vector<std::uint8_t> text = {'n', 'o', 't', 'e'};
    EXPECT_FALSE(redactor.ObjectBytes("NOTES.TXT", &text));

    // Two calls for IMG_0001.JPG count as one object, so the number is that of names, not of
    // calls.
    EXPECT_EQ(redactor.Summary(), "location (1: IMG_0001.JPG)");
    EXPECT_EQ(redactor.LeftOut(), "IMG_0003.JPG, NOTES.TXT");
}

}  // namespace
