/*
 * Writes and reads EXIF through libexif. BuildExifBlock feeds the fields to a Writer, whose
 * setters each have Add make a zeroed entry and then fill its bytes; Save turns the whole into one
 * byte vector. ReadExifThumbnail goes the other way, parsing a JPEG and copying out the embedded
 * thumbnail. The Writer reports failed allocations of its own as std::bad_alloc, and smart
 * pointers drop the libexif references on every way out.
 */
#include "ptpcam/images/exif_block.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

namespace camdata {
namespace ptpcam {
namespace {

// The release types drop one libexif reference each; the object itself goes with its last
// reference.
struct MemRelease {
    void operator()(ExifMem *mem) const { exif_mem_unref(mem); }
};
struct DataRelease {
    void operator()(ExifData *data) const { exif_data_unref(data); }
};
struct EntryRelease {
    void operator()(ExifEntry *entry) const { exif_entry_unref(entry); }
};

class Writer {
public:
    Writer()
        : mem_(exif_mem_new_default()), data_(mem_ ? exif_data_new_mem(mem_.get()) : nullptr)
    {
        if (!data_) {
            throw std::bad_alloc();
        }
        // Only what is set here is written: no entries made up on save.
        exif_data_unset_option(data_.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_set_data_type(data_.get(), EXIF_DATA_TYPE_COMPRESSED);
        // Must agree with kOrder, in which the setters store their numbers: a SHORT of 2 is the
        // bytes 02 00. It is set before there are entries, since libexif converts existing ones
        // when the order changes.
        exif_data_set_byte_order(data_.get(), EXIF_BYTE_ORDER_INTEL);
    }

    void Ascii(ExifIfd ifd, ExifTag tag, const std::string &text)
    {
        // EXIF counts the terminating NUL as part of the text, so "camdata" has 8 components and
        // an empty string has 1.
        std::uint8_t *bytes = Add(ifd, tag, EXIF_FORMAT_ASCII, text.size() + 1);
        std::memcpy(bytes, text.c_str(), text.size() + 1);
    }
    void Undefined(ExifIfd ifd, ExifTag tag, const void *bytes, std::size_t count)
    {
        // The count is taken as given, with no terminator added: a version such as "0220" is
        // exactly its 4 characters.
        std::memcpy(Add(ifd, tag, EXIF_FORMAT_UNDEFINED, count), bytes, count);
    }
    void Short(ExifIfd ifd, ExifTag tag, std::uint16_t value)
    {
        exif_set_short(Add(ifd, tag, EXIF_FORMAT_SHORT, 1), kOrder, value);
    }
    void Long(ExifIfd ifd, ExifTag tag, std::uint32_t value)
    {
        exif_set_long(Add(ifd, tag, EXIF_FORMAT_LONG, 1), kOrder, value);
    }
    void Rational(ExifIfd ifd, ExifTag tag, std::uint32_t numerator, std::uint32_t denominator)
    {
        exif_set_rational(Add(ifd, tag, EXIF_FORMAT_RATIONAL, 1), kOrder,
                          ExifRational{numerator, denominator});
    }

    // Copies the JPEG, so the caller's vector need not outlive the call. The copy comes from mem_,
    // the allocator the ExifData frees it with. Call it at most once per Writer: it replaces the
    // pointer without freeing an earlier one.
    void Thumbnail(const std::vector<std::uint8_t> &jpeg)
    {
        auto *bytes = static_cast<unsigned char *>(exif_mem_alloc(mem_.get(), static_cast<ExifLong>(jpeg.size())));
        if (bytes == nullptr) {
            throw std::bad_alloc();
        }
        std::memcpy(bytes, jpeg.data(), jpeg.size());
        data_->data = bytes;  // freed with the ExifData
        data_->size = static_cast<unsigned int>(jpeg.size());
    }

    std::vector<std::uint8_t> Save()
    {
        // The save call returns no status, so a pointer still null afterwards is the sign of
        // failure.
        unsigned char *bytes = nullptr;
        unsigned int size = 0;
        exif_data_save_data(data_.get(), &bytes, &size);
        if (bytes == nullptr) {
            throw std::bad_alloc();
        }
        // The buffer belongs to the caller of the save and goes back to the allocator it came
        // from, once copied.
        std::vector<std::uint8_t> out(bytes, bytes + size);
        exif_mem_free(mem_.get(), bytes);
        return out;
    }

private:
    static constexpr ExifByteOrder kOrder = EXIF_BYTE_ORDER_INTEL;

    // A new entry of `components` values in `ifd`; its bytes, zeroed.
    std::uint8_t *Add(ExifIfd ifd, ExifTag tag, ExifFormat format, std::size_t components)
    {
        std::unique_ptr<ExifEntry, EntryRelease> entry(exif_entry_new_mem(mem_.get()));
        // Components are values, not bytes: one SHORT takes 2 bytes, one RATIONAL 8 (two 32-bit
        // numbers).
        const std::size_t size = exif_format_get_size(format) * components;
        void *bytes = entry ? exif_mem_alloc(mem_.get(), static_cast<ExifLong>(size)) : nullptr;
        if (bytes == nullptr) {
            throw std::bad_alloc();
        }
        std::memset(bytes, 0, size);
        entry->data = static_cast<unsigned char *>(bytes);  // freed with the entry
        entry->size = static_cast<unsigned int>(size);
        entry->tag = tag;
        entry->format = format;
        entry->components = components;
        // The IFD takes a reference of its own, so the entry outlives the local pointer, and the
        // address returned stays good for the setter to fill.
        exif_content_add_entry(data_->ifd[ifd], entry.get());
        return entry->data;
    }

    // Declared before data_ because data_ is created from it; members are initialised in this
    // order and destroyed in reverse.
    std::unique_ptr<ExifMem, MemRelease> mem_;
    std::unique_ptr<ExifData, DataRelease> data_;
};

}  // namespace

std::vector<std::uint8_t> BuildExifBlock(const ExifFields &fields)
{
    Writer w;
    const std::string when = ExifDateTime(fields.time);
    w.Ascii(EXIF_IFD_0, EXIF_TAG_MAKE, fields.make);
    w.Ascii(EXIF_IFD_0, EXIF_TAG_MODEL, fields.model);
    w.Rational(EXIF_IFD_0, EXIF_TAG_X_RESOLUTION, 72, 1);
    w.Rational(EXIF_IFD_0, EXIF_TAG_Y_RESOLUTION, 72, 1);
    w.Short(EXIF_IFD_0, EXIF_TAG_RESOLUTION_UNIT, 2);  // inches
    w.Ascii(EXIF_IFD_0, EXIF_TAG_DATE_TIME, when);
    w.Short(EXIF_IFD_0, EXIF_TAG_YCBCR_POSITIONING, 1);  // centred
    const Exposure &e = fields.exposure;
    // Without a known exposure, Orientation is left out as well. The denominators match the units
    // of Exposure: 80 time units give 80/10000 s, or 1/125 s, and an f_number of 560 gives
    // 560/100, or f/5.6.
    if (e.known) {
        w.Short(EXIF_IFD_0, EXIF_TAG_ORIENTATION, e.orientation);
        w.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, e.time_units, 10000);
        w.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, e.f_number, 100);
        w.Short(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_PROGRAM, e.program);
        w.Short(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, e.iso);
        w.Short(EXIF_IFD_EXIF, EXIF_TAG_WHITE_BALANCE, e.white_balance);
    }

    w.Undefined(EXIF_IFD_EXIF, EXIF_TAG_EXIF_VERSION, "0220", 4);
    w.Ascii(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, when);
    w.Ascii(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED, when);
    // The last value, 0, says that there is no fourth component.
    const std::uint8_t components[4] = {1, 2, 3, 0};  // Y Cb Cr
    w.Undefined(EXIF_IFD_EXIF, EXIF_TAG_COMPONENTS_CONFIGURATION, components, 4);
    w.Undefined(EXIF_IFD_EXIF, EXIF_TAG_FLASH_PIX_VERSION, "0100", 4);
    w.Short(EXIF_IFD_EXIF, EXIF_TAG_COLOR_SPACE, 1);  // sRGB
    w.Long(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, fields.width);
    w.Long(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, fields.height);

    // IFD1 gets entries only with a thumbnail to describe. The thumbnail's offset and length are
    // not set here, as libexif adds them when it saves.
    if (!fields.thumbnail.empty()) {
        w.Short(EXIF_IFD_1, EXIF_TAG_COMPRESSION, 6);  // JPEG
        w.Rational(EXIF_IFD_1, EXIF_TAG_X_RESOLUTION, 72, 1);
        w.Rational(EXIF_IFD_1, EXIF_TAG_Y_RESOLUTION, 72, 1);
        w.Short(EXIF_IFD_1, EXIF_TAG_RESOLUTION_UNIT, 2);
        w.Thumbnail(fields.thumbnail);
    }
    return w.Save();
}

// A parse that yields nothing, a file without EXIF and EXIF without a thumbnail all give an empty
// vector. The bytes are copied because the parsed data is released on return.
std::vector<std::uint8_t> ReadExifThumbnail(const std::uint8_t *jpeg, std::size_t size)
{
    // libexif takes an unsigned int of bytes; an EXIF block ends within the
    // first 64 KiB of a file anyway.
    const auto bounded = static_cast<unsigned int>(std::min<std::size_t>(size, 0x7FFFFFFF));
    const std::unique_ptr<ExifData, DataRelease> data(exif_data_new_from_data(jpeg, bounded));
    if (!data || data->data == nullptr || data->size == 0) {
        return {};
    }
    return std::vector<std::uint8_t>(data->data, data->data + data->size);
}

}  // namespace ptpcam
}  // namespace camdata
