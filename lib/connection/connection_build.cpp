#include "connection/connection_build.h"

#include <cstring>

#include "base/allocation.h"
#include "connection/camera_bytes.h"
#include "connection/capability_fields.h"
#include "catalogue/catalogue_lookup.h"
#include "connection/device_info_block.h"
#include "connection/host_call_guard.h"
#include "connection/image_size_tokens.h"

namespace camdata {
namespace {

constexpr std::uint32_t kDataCodeVersion = 7;
constexpr std::uint32_t kDataCodeDeviceInfo = 9;
constexpr std::uint32_t kVersionMask = 0xFFFF;
constexpr std::uint32_t kTableSizeFromVersion = 0x600;

constexpr std::size_t kIdentityBytes = 68;
constexpr std::size_t kIdentityNameOffset = 4;
constexpr std::size_t kIdentityNameField = 64;

constexpr std::uint32_t kDeviceItem4Code = 2;
constexpr std::uint32_t kDeviceItem9Flag = 1;
constexpr std::uint32_t kDeviceItem13Flags = 0x11111;

// A record built from a device is one block: the record, then its texts
// (model name 32 bytes, alias list 256, the two reserved texts just
// "dummy" and its NUL), then room for the names of four image sizes (a
// token has at most 19 characters and its NUL). The block is zero-filled,
// so the alias list is the empty text and every text is NUL-padded. No
// call reads a reserved text, so they take no room beyond their text: the
// block stays under 1 KiB, which the allocator serves from its per-thread
// cache without a lock.
constexpr char kReservedText[] = "dummy";
constexpr std::size_t kModelNameTextBytes = kModelNameField;
constexpr std::size_t kAliasListTextBytes = 256;
constexpr std::size_t kReservedTextBytes = sizeof kReservedText;
constexpr std::size_t kImageNameBytes = kImageSizeTextField;

constexpr std::size_t kModelNameAt = sizeof(CamData);
constexpr std::size_t kAliasListAt = kModelNameAt + kModelNameTextBytes;
constexpr std::size_t kReservedText1At = kAliasListAt + kAliasListTextBytes;
constexpr std::size_t kReservedText2At = kReservedText1At + kReservedTextBytes;
constexpr std::size_t kImageNamesAt = kReservedText2At + kReservedTextBytes;
constexpr std::size_t kDeviceRecordBytes = kImageNamesAt + kMaxImageSizes * kImageNameBytes;

static_assert(sizeof(ImageSizeToken::text) <= kImageNameBytes, "a token fits its name's room");
static_assert(kDeviceRecordBytes <= 1024, "the block stays within the allocator's small sizes");

// What the build has made so far, and the out slot it may have written.
// Whatever path the build leaves by, the block is freed; the record is
// handed out only on RESULT_OK. Each call into the host hands the guard
// this, so that an unwind the library does not stop (a structured
// exception that the host handles below the library) puts it back too.
struct Build {
    CamData **out = nullptr;
    CamData *earlier = nullptr;  // what *out held before the call
    CamData *record = nullptr;
    std::uint8_t *block = nullptr;

    // Frees the block, and unless kept the record, whose slot gets its
    // earlier content back. Leaves nothing to free a second time.
    void PutBack(bool keepRecord)
    {
        Release(block);
        block = nullptr;
        if (!keepRecord && record != nullptr) {
            DestroyRecord(record);
            record = nullptr;
            *out = earlier;
        }
    }

    static void PutBackUnwound(void *build) { static_cast<Build *>(build)->PutBack(false); }
    UnwindCleanup Cleanup() { return UnwindCleanup{&PutBackUnwound, this}; }
};

char *RecordBytesAt(CamData &record, std::size_t offset)
{
    return reinterpret_cast<char *>(&record) + offset;
}

// Step 3's record with its texts in place: the reserved texts hold
// "dummy"; the model name and the image-size names are filled later.
CamData *MakeDeviceRecord()
{
    CamData *record = MakeEmptyRecord(kDeviceRecordBytes);
    if (record != nullptr) {
        char *reserved1 = RecordBytesAt(*record, kReservedText1At);
        char *reserved2 = RecordBytesAt(*record, kReservedText2At);
        std::memcpy(reserved1, kReservedText, sizeof kReservedText);
        std::memcpy(reserved2, kReservedText, sizeof kReservedText);
        record->reservedText1 = reserved1;
        record->reservedText2 = reserved2;
        record->aliasList = RecordBytesAt(*record, kAliasListAt);
        record->modelName = RecordBytesAt(*record, kModelNameAt);
    }
    return record;
}

// Steps 10.1 to 10.6: the image sizes, at most the four that the record
// holds; entries past a fourth taken one are dropped.
void TakeImageSizes(const DeviceInfoBlock &info, CamData &record)
{
    RememberedTokens remembered;
    const std::uint32_t entries = info.ImageSizeCount();
    for (std::uint32_t i = 0; i < entries && record.imageSizeCount < kMaxImageSizes; ++i) {
        const DeviceImageSize entry = info.ImageSize(i);
        ImageSizeToken token;
        if (!CutImageSizeToken(entry.text, &token) || !remembered.Take(token)) {
            continue;
        }
        char *name = RecordBytesAt(record, kImageNamesAt + kImageNameBytes * record.imageSizeCount);
        std::memcpy(name, token.text, token.length + 1);
        ImageSizeEntry &taken = record.imageSizes[record.imageSizeCount];
        taken.name = name;
        taken.width = entry.width;
        taken.height = entry.height;
        ++record.imageSizeCount;
    }
}

// Steps 7 to 14, from a block that the camera filled.
void FillFromBlock(const DeviceInfoBlock &info, CamData &record)
{
    record.modelId = info.ModelId();

    // The name field is read up to its NUL or its first 31 bytes; the
    // text's NUL is already there.
    const CameraBytes nameField = info.ModelNameField();
    nameField.Copy(0, nameField.TextLength(0, kModelNameField),
                   RecordBytesAt(record, kModelNameAt));
    TakeImageSizes(info, record);
    record.thumbnailArea = info.Thumbnail();
    record.item4Code = kDeviceItem4Code;
    record.item9Flag = kDeviceItem9Flag;
    record.item13Flags = kDeviceItem13Flags;
    ApplyCapabilityFields(info.Capabilities(), record);
    // For a record with a device link, items 18 and 19 ask the camera.
    record.qualityEntryCount = 0;
    record.qualityEntries = nullptr;
}

std::uint32_t BuildFromConnection(DeviceConnection &connection, std::uint32_t handle,
                                  CamData **out, Build &build)
{
    const UnwindCleanup cleanup = build.Cleanup();
    // 1. The identity, cleared first: a camera that writes nothing reads
    //    as an empty name.
    std::uint8_t identity[kIdentityBytes] = {};
    const std::uint32_t identityResult =
        CallHost([&] { return connection.GetIdentity(handle, identity); }, cleanup);
    if (identityResult != RESULT_OK) {
        return identityResult;
    }
    const CameraBytes identityBytes(identity, sizeof identity);
    const CameraBytes nameField = identityBytes.Slice(kIdentityNameOffset, kIdentityNameField);
    char name[kIdentityNameField] = {};
    nameField.Copy(0, nameField.TextLength(0, kIdentityNameField), name);

    // 2. The catalogue shortcut. A name that no row answers to is no
    //    failure; a row that answers but cannot be copied is exhausted
    //    memory.
    const std::size_t row = FindRowNumberByName(name);
    if (row != CatalogueSize()) {
        return CamDataResetByRowNumber(row, out);
    }

    // 3. The record, in the out slot at once, with its device link.
    if ((build.record = MakeDeviceRecord()) == nullptr) {
        return RESULT_INVALID_PARAMETER;
    }
    *out = build.record;
    build.record->connection = &connection;
    build.record->deviceHandle = handle;

    // 4. The version word, four bytes that the camera fills like its
    //    blocks: little-endian on every host. The result is not examined.
    std::uint8_t versionArea[4] = {};
    CallHost([&] { return connection.GetDeviceData(handle, kDataCodeVersion, versionArea); },
             cleanup);
    const std::uint32_t version =
        CameraBytes(versionArea, sizeof versionArea).U32(0) & kVersionMask;

    // 5. The room for the capability table. The count is a typed
    //    out-parameter, so the camera stores it in the host's own byte
    //    order. The result of GetTableSize is not examined; the count holds
    //    44 before the call, so a camera that stores nothing gets the room
    //    of an older camera. A count of at most 65535 stored in the other
    //    byte order reads as 0x10000 or more (unless it is 0) and gets the
    //    largest room, never a smaller one than the camera meant.
    std::uint32_t reportedCount = kDefaultCapabilityRoom;
    if (version >= kTableSizeFromVersion) {
        CallHost([&] { return connection.GetTableSize(handle, &reportedCount); }, cleanup);
    }
    const std::uint32_t room = CapabilityRoom(reportedCount);

    // 6. The block, zero-filled, so every byte the camera does not write
    //    reads as 0.
    const std::size_t blockBytes = DeviceInfoBlockBytes(room);
    if ((build.block = static_cast<std::uint8_t *>(AllocateZeroed(blockBytes))) == nullptr) {
        return RESULT_INVALID_PARAMETER;
    }
    const std::uint32_t blockResult = CallHost(
        [&] { return connection.GetDeviceData(handle, kDataCodeDeviceInfo, build.block); },
        cleanup);
    if (blockResult != RESULT_OK) {
        return blockResult;
    }

    // 7 to 14.
    const DeviceInfoBlock info(CameraBytes(build.block, blockBytes), room);
    FillFromBlock(info, *build.record);
    return RESULT_OK;
}

}  // namespace

std::uint32_t CamDataResetByConnection(DeviceConnection *connection, std::uint32_t handle,
                                       CamData **out)
{
    Build build;
    build.out = out;
    build.earlier = *out;
    std::uint32_t result = RESULT_INVALID_PARAMETER;
    try {
        result = BuildFromConnection(*connection, handle, out, build);
    } catch (...) {
        // An exception the connection let out, stopped by CallHost (or the
        // library's own, for exhausted memory): it ends here.
        result = RESULT_INVALID_PARAMETER;
    }
    // 15. The block lives only for the call. A record that is not handed
    //     out is freed and the out slot gets its earlier content back.
    build.PutBack(result == RESULT_OK);
    return result;
}

}  // namespace camdata
