#include "ptpcam/storage/datasets.h"

#include <utility>

#include "ptpcam/ptp/ptp_string.h"
#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/ptp/wire_writer.h"

namespace camdata {
namespace ptpcam {
namespace {

void Text(WireWriter &w, const std::string &text)
{
    WritePtpString(w, TextToUtf16(text));
}

}  // namespace

std::vector<std::uint8_t> BuildStorageInfo(const StorageInfoFields &f)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &w) {
            w.U16(f.storage_type);
            w.U16(f.filesystem_type);
            w.U16(f.access_capability);
            w.U64(f.max_capacity);
            w.U64(f.free_space_in_bytes);
            w.U32(f.free_space_in_images);
            Text(w, f.storage_description);
            Text(w, f.volume_label);
            return true;
        },
        &bytes);
    return bytes;
}

std::vector<std::uint8_t> BuildObjectInfo(const ObjectInfoFields &f)
{
    std::vector<std::uint8_t> bytes;
    BuildBytes(
        [&](WireWriter &w) {
            // The numbers come to eleven U32 and four U16, 44 + 8 = 52 bytes, which is the fixed
            // part of kMaxObjectInfoBytes; adding or widening a field changes that sum too.
            w.U32(f.storage_id);
            w.U16(f.object_format);
            w.U16(f.protection_status);
            w.U32(f.object_compressed_size);
            w.U16(f.thumb_format);
            w.U32(f.thumb_compressed_size);
            w.U32(f.thumb_pix_width);
            w.U32(f.thumb_pix_height);
            w.U32(f.image_pix_width);
            w.U32(f.image_pix_height);
            w.U32(f.image_bit_depth);
            w.U32(f.parent_object);
            w.U16(f.association_type);
            w.U32(f.association_desc);
            w.U32(f.sequence_number);
            Text(w, f.filename);
            Text(w, f.capture_date);
            Text(w, f.modification_date);
            Text(w, f.keywords);
            return true;
        },
        &bytes);
    return bytes;
}

bool ParseObjectInfo(const std::vector<std::uint8_t> &bytes, ObjectInfoFields *fields)
{
    WireReader r(bytes.data(), bytes.size());
    ObjectInfoFields f;
    // The chain stops at the first read that fails, and everything lands in the local f, so a
    // dataset cut short halfway never leaves a half-filled struct with the caller.
    const bool read =
        r.U32(&f.storage_id) && r.U16(&f.object_format) && r.U16(&f.protection_status) &&
        r.U32(&f.object_compressed_size) && r.U16(&f.thumb_format) &&
        r.U32(&f.thumb_compressed_size) && r.U32(&f.thumb_pix_width) &&
        r.U32(&f.thumb_pix_height) && r.U32(&f.image_pix_width) &&
        r.U32(&f.image_pix_height) && r.U32(&f.image_bit_depth) && r.U32(&f.parent_object) &&
        r.U16(&f.association_type) && r.U32(&f.association_desc) &&
        r.U32(&f.sequence_number) && ReadPtpString(r, &f.filename) &&
        ReadPtpString(r, &f.capture_date) && ReadPtpString(r, &f.modification_date) &&
        ReadPtpString(r, &f.keywords);
    if (!read || !r.at_end()) {
        return false;
    }
    *fields = std::move(f);
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
