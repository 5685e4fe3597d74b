// The camera's storage: one or more storages, each holding a tree of
// objects (folders as associations, files), addressed by object handles.
//
// Two kinds of store:
// - a memory card (the constructor): empty DCF storages that images are
//   added to, as DCIM/100CAMDT/IMG_0001.JPG, DCIM/100CAMDT/IMG_0002.JPG ...
//   with the folders made as needed;
// - a folder (FromFolder): one storage holding a folder's regular files as
//   they are, read from disk when asked for and never written.
//
// Handles count up from 1 and are never reused in a run, a deleted object's
// included; 0 and 0xFFFFFFFF are never handles. Deletion is for the run
// only: nothing on disk changes.
//
// Every query answers a PTP response code: kRcOk, or the standard failure
// (InvalidStorageID, InvalidObjectHandle, InvalidParentObject,
// InvalidCodeFormat, NoThumbnailPresent, StoreFull, StoreReadOnly ...), in
// which case nothing is stored in the out argument and the store is as it
// was. Object bytes are shared and immutable: a caller may keep and send
// them after the object is deleted.
//
// A store is not safe for concurrent use; its owner (the camera's state)
// serialises the calls.
#ifndef CAMDATA_PTPCAM_STORAGE_OBJECT_STORE_H
#define CAMDATA_PTPCAM_STORAGE_OBJECT_STORE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ptpcam/images/image_maker.h"
#include "ptpcam/storage/datasets.h"
#include "ptpcam/ptp/data_source.h"

namespace camdata {
namespace ptpcam {

using ObjectHandle = std::uint32_t;
using StorageId = std::uint32_t;
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Query arguments with a meaning of their own, as PTP gives them.
constexpr StorageId kAllStorages = 0xFFFFFFFF;      // Handles: every storage
constexpr std::uint16_t kAllFormats = 0x0000;       // Handles, Delete: every format
constexpr ObjectHandle kAnyParent = 0x00000000;     // Handles: every object, at any depth
constexpr ObjectHandle kRootParent = 0xFFFFFFFF;    // Handles: the objects at a storage's root
constexpr ObjectHandle kAllObjects = 0xFFFFFFFF;    // Delete: every object (of a format)

// What a memory card holds at most, as a card's file system and DCF bound
// it; past each, the refusal a camera gives. The folder depth counts the
// folders above an object (DCIM/100CAMDT/IMG_0001.JPG stands at depth 2).
constexpr std::uint64_t kMostObjectsPerCard = 65535;   // StoreFull
constexpr std::uint64_t kMostEntriesPerFolder = 9999;  // StoreFull
constexpr std::uint32_t kMostFolderDepth = 16;         // AccessDenied

// The bounds a folder's tree is read within (FromFolder): a card's, unless a
// test asks for smaller ones.
struct FolderBounds {
    std::uint32_t depth = kMostFolderDepth;        // folders above an object
    std::uint64_t entries = kMostEntriesPerFolder; // entries taken in a folder
    std::uint64_t objects = kMostObjectsPerCard;   // objects in all
};

struct StoreOptions {
    // Memory-card storages, ids 0x00010001, 0x00020001, ... (1 to 4).
    std::uint32_t storage_count = 1;
    // MaxCapacity of each memory-card storage.
    std::uint64_t capacity_bytes = 256ull * 1024 * 1024;
};

// What Add made: the image's handle and, parents first, the folders made
// for it (for ObjectAdded events).
struct AddedObjects {
    StorageId storage = 0;
    ObjectHandle image = 0;
    std::vector<ObjectHandle> new_folders;
};

// An object's bytes as a reply sends them: `bytes` in memory, or else
// `file`, read as the bytes go out; `size` bytes either way.
struct ObjectContent {
    SharedBytes bytes;
    std::shared_ptr<DataSource> file;
    std::uint64_t size = 0;
};

// ProtectionStatus of an object: none, or read-only (it refuses deletion
// and moving).
constexpr std::uint16_t kProtectionNone = 0x0000;
constexpr std::uint16_t kProtectionReadOnly = 0x0001;

// Where an object a host sends goes, settled by PlanUpload before its
// bytes come: the storage, the folder (0: the storage's root), the handle
// it will have, and its ObjectInfo as the host sent it. A folder is made
// at once (`made`), and takes no bytes.
struct UploadPlan {
    StorageId storage = 0;
    ObjectHandle parent = 0;
    ObjectHandle handle = 0;
    ObjectInfoFields info;
    bool made = false;
};

class ObjectStore {
public:
    // A memory card of options.storage_count empty storages (the count is
    // clamped to 1 to 4).
    explicit ObjectStore(const StoreOptions &options = StoreOptions());

    // One storage holding the regular files under `folder`, recursively,
    // sub-folders as associations. Symbolic links are followed only to
    // regular files inside `folder`; linked folders are not entered. The
    // tree is read within `bounds`: a folder's entries in name order up to
    // bounds.entries, no folder entered whose contents would stand below
    // bounds.depth folders, and nothing more once bounds.objects are listed.
    // What was left out is said in *left_out (if given), one line a folder
    // and bound, naming the folder. Null, with a message in *error, when
    // `folder` cannot be read as a folder.
    static std::unique_ptr<ObjectStore> FromFolder(const std::string &folder, std::string *error,
                                                   std::vector<std::string> *left_out = nullptr,
                                                   const FolderBounds &bounds = FolderBounds());

    ObjectStore(ObjectStore &&) noexcept;
    ObjectStore &operator=(ObjectStore &&) noexcept;
    ~ObjectStore();

    // The storage ids, ascending.
    std::vector<StorageId> StorageIds() const;

    // The StorageInfo dataset of `storage`. InvalidStorageID.
    std::uint16_t StorageInfo(StorageId storage, std::vector<std::uint8_t> *dataset) const;

    // The handles, ascending, of the objects on `storage` (kAllStorages:
    // every storage) of `format` (kAllFormats: every format) under `parent`
    // (kAnyParent: anywhere; kRootParent: at the root; else the folder's
    // direct children). InvalidStorageID, InvalidCodeFormat (a format that
    // is not an object format code), InvalidObjectHandle (no such parent),
    // InvalidParentObject (the parent is not a folder).
    std::uint16_t Handles(StorageId storage, std::uint16_t format, ObjectHandle parent,
                          std::vector<ObjectHandle> *handles) const;

    // The ObjectInfo dataset of `handle`. InvalidObjectHandle.
    std::uint16_t Info(ObjectHandle handle, std::vector<std::uint8_t> *dataset) const;

    // The storage the object stands on; 0 for an unknown handle.
    StorageId StorageOf(ObjectHandle handle) const;

    // The object's bytes (a folder's: none). InvalidObjectHandle;
    // GeneralError when a file cannot be read or no longer has the size it
    // had when it was listed.
    std::uint16_t Bytes(ObjectHandle handle, SharedBytes *bytes) const;

    // The object's bytes without reading a file into memory: a file on
    // disk is opened (and checked, as for Bytes) and read only as its
    // bytes are sent; its size may be more than ObjectInfo states (4 GiB
    // or more). InvalidObjectHandle, GeneralError.
    std::uint16_t Content(ObjectHandle handle, ObjectContent *content) const;

    // The object's thumbnail. InvalidObjectHandle, NoThumbnailPresent.
    std::uint16_t Thumb(ObjectHandle handle, SharedBytes *bytes) const;

    // The number the next added image gets, from 1; it names the file
    // (image n is IMG_nnnn.JPG in folder 100CAMDT, image 10000 starts
    // 101CAMDT) and is the number to draw on it.
    std::uint32_t NextImageNumber() const;

    // Adds `image` as the next image file of `storage` (0: the first
    // storage). InvalidStorageID, StoreReadOnly (a folder store),
    // StoreFull (not enough free space, or the DCF numbers are used up).
    std::uint16_t Add(StorageId storage, MadeImage image, AddedObjects *added);
    // Whether Add would take an image of `bytes` bytes on `storage` now:
    // kRcOk, or the refusal Add would answer.
    std::uint16_t Room(StorageId storage, std::uint64_t bytes) const;

    // Deletes `handle` (a folder with everything under it), or with
    // kAllObjects every object of `format` (kAllFormats: every object; a
    // format names what to delete only with kAllObjects, as in PTP's
    // DeleteObject). *removed gets the handles removed, children before
    // their folder. InvalidObjectHandle, InvalidCodeFormat;
    // ObjectWriteProtected when the one object named is protected.
    // Protected objects, and the folders that hold them, stay: when some
    // stay and others went, the answer is PartialDeletion, with *removed
    // set as for kRcOk.
    std::uint16_t Delete(ObjectHandle handle, std::uint16_t format, std::vector<ObjectHandle> *removed);

    // The writes a host makes to a memory card (card_edits.cpp). A folder
    // store refuses each with StoreReadOnly. A destination is a storage (0:
    // the parent's, or the first) and a folder on it (0 or kRootParent: the
    // root): InvalidStorageID, InvalidParentObject (no such object, not a
    // folder, on another storage).

    // Settles where an object described by `info` goes (SendObjectInfo) and
    // reserves its handle; a folder (format Association) is made at once.
    // InvalidObjectFormatCode (no object format code), InvalidParameter (a
    // file name that is empty, ".", "..", or holds '/', '\\' or a control
    // character), StoreFull (more than the free space).
    std::uint16_t PlanUpload(StorageId storage, ObjectHandle parent, const ObjectInfoFields &info,
                             UploadPlan *plan);
    // What PlanUpload would answer now, changing nothing.
    std::uint16_t CheckUpload(StorageId storage, ObjectHandle parent,
                              const ObjectInfoFields &info) const;
    // Adds the object of `plan` with `bytes` (SendObject). IncompleteTransfer
    // (not the size the plan announced), InvalidParentObject (its folder
    // went meanwhile), StoreFull, InvalidObjectHandle (the plan was used).
    std::uint16_t AddUpload(const UploadPlan &plan, std::vector<std::uint8_t> bytes);

    // Empties `storage`, protected objects included; *removed as for
    // Delete. InvalidStorageID.
    std::uint16_t Format(StorageId storage, std::vector<ObjectHandle> *removed);

    // Leaves `free` bytes free on `storage` by taking the rest of what its
    // objects leave with bytes that belong to no object (as pictures from
    // another camera would), until a format; objects removed later free
    // their own bytes. InvalidStorageID, StoreReadOnly (a folder store),
    // InvalidParameter when `free` is more than the objects leave (*most
    // says how much they leave).
    std::uint16_t Fill(StorageId storage, std::uint64_t free, std::uint64_t *most);

    // Sets the object's ProtectionStatus (kProtectionNone,
    // kProtectionReadOnly). InvalidObjectHandle, InvalidParameter.
    std::uint16_t Protect(ObjectHandle handle, std::uint16_t status);

    // Moves `handle` (a folder with everything under it) to the
    // destination. InvalidObjectHandle, ObjectWriteProtected, StoreFull
    // (onto another storage without room), InvalidParentObject (also a
    // folder into itself or below itself).
    std::uint16_t Move(ObjectHandle handle, StorageId storage, ObjectHandle parent);

    // Copies `handle` (a folder with everything under it) to the
    // destination. *made gets the new handles, parents first: the copy of
    // `handle` is the first. InvalidObjectHandle, StoreFull,
    // InvalidParentObject (also a folder into itself or below itself).
    std::uint16_t Copy(ObjectHandle handle, StorageId storage, ObjectHandle parent,
                       std::vector<ObjectHandle> *made);

    // What the store holds (store_state.h, for the store's own files).
    struct State;

private:
    explicit ObjectStore(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_OBJECT_STORE_H
