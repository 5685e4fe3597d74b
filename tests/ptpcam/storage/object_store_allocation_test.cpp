// Add and Delete when memory runs out: with the n-th allocation of the call
// failing, for n from 1 until the call succeeds, a failed call leaves the
// store as it was (its handles, every ObjectInfo and StorageInfo, the next
// handle and image number) and keeps no memory; the call that finally
// succeeds answers what it answers on a store that never ran out.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "ptpcam/images/capture_time.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

using allocations::FailNthAllocation;
using allocations::LiveAllocations;
using allocations::TakeAllocationFailure;

constexpr StorageId kCard = 0x00010001;
constexpr StorageId kSecondCard = 0x00020001;
constexpr std::uint32_t kUntouched = 0xBAD;

// An image of a few bytes: the store keeps what it is given and reads none of it.
MadeImage SmallImage()
{
    MadeImage image;
    image.jpeg.assign(64, 0xA5);
    image.thumb_jpeg.assign(16, 0x5A);
    image.width = 64;
    image.height = 48;
    image.thumb_width = 16;
    image.thumb_height = 12;
    image.capture_time = CaptureTimeFromUnix(1798761599);
    return image;
}

// Everything a client can learn of the store, less the object bytes.
struct Snapshot {
    std::vector<ObjectHandle> handles;
    std::vector<std::vector<std::uint8_t>> object_infos;  // in handle order
    std::vector<std::vector<std::uint8_t>> storage_infos;
    std::uint32_t next_image = 0;

    bool operator==(const Snapshot &other) const
    {
        return handles == other.handles && object_infos == other.object_infos &&
               storage_infos == other.storage_infos && next_image == other.next_image;
    }
};

Snapshot Take(const ObjectStore &store)
{
    Snapshot snapshot;
    EXPECT_EQ(store.Handles(kAllStorages, kAllFormats, kAnyParent, &snapshot.handles), kRcOk);
    for (ObjectHandle handle : snapshot.handles) {
        snapshot.object_infos.emplace_back();
        EXPECT_EQ(store.Info(handle, &snapshot.object_infos.back()), kRcOk);
    }
    for (StorageId id : store.StorageIds()) {
        snapshot.storage_infos.emplace_back();
        EXPECT_EQ(store.StorageInfo(id, &snapshot.storage_infos.back()), kRcOk);
    }
    snapshot.next_image = store.NextImageNumber();
    return snapshot;
}

// What one call did. Fixed in size, so that reading the out argument keeps
// no memory of its own.
struct Outcome {
    bool ran_out = false;  // the failing allocation happened
    bool threw = false;    // std::bad_alloc left the call
    std::uint16_t code = 0;
    bool out_untouched = false;
    std::array<std::uint32_t, 8> out{};  // the out argument, flattened

    bool Succeeded() const { return !threw && code == kRcOk; }
};

// Runs `call` with the n-th allocation from now failing (0: none fails).
template <typename Call>
void FailingAt(std::size_t n, Outcome *outcome, Call call)
{
    FailNthAllocation(n);
    try {
        outcome->code = call();
    } catch (const std::bad_alloc &) {
        outcome->threw = true;
    }
    outcome->ran_out = TakeAllocationFailure();
}

Outcome AddTo(ObjectStore &store, StorageId storage, std::size_t n)
{
    MadeImage image = SmallImage();
    AddedObjects added;
    added.storage = kUntouched;
    added.image = kUntouched;
    Outcome outcome;
    FailingAt(n, &outcome, [&] { return store.Add(storage, std::move(image), &added); });
    outcome.out_untouched =
        added.storage == kUntouched && added.image == kUntouched && added.new_folders.empty();
    outcome.out[0] = added.storage;
    outcome.out[1] = added.image;
    outcome.out[2] = static_cast<std::uint32_t>(added.new_folders.size());
    for (std::size_t i = 0; i < added.new_folders.size() && i + 3 < outcome.out.size(); ++i) {
        outcome.out[i + 3] = added.new_folders[i];
    }
    return outcome;
}

Outcome DeleteFrom(ObjectStore &store, ObjectHandle handle, std::uint16_t format, std::size_t n)
{
    std::vector<ObjectHandle> removed = {kUntouched};
    Outcome outcome;
    FailingAt(n, &outcome, [&] { return store.Delete(handle, format, &removed); });
    outcome.out_untouched = removed.size() == 1 && removed[0] == kUntouched;
    outcome.out[0] = static_cast<std::uint32_t>(removed.size());
    for (std::size_t i = 0; i < removed.size() && i + 1 < outcome.out.size(); ++i) {
        outcome.out[i + 1] = removed[i];
    }
    return outcome;
}

// The stores the calls start from.
ObjectStore EmptyCard()
{
    return ObjectStore();
}

// DCIM (1) / 100CAMDT (2) / IMG_0001.JPG .. IMG_0003.JPG (3 .. 5).
ObjectStore CardWithImages()
{
    ObjectStore store;
    for (int i = 0; i < 3; ++i) {
        AddedObjects added;
        EXPECT_EQ(store.Add(kCard, SmallImage(), &added), kRcOk);
    }
    return store;
}

// Two cards, an image on the first: the second has no DCIM yet.
ObjectStore TwoCards()
{
    StoreOptions options;
    options.storage_count = 2;
    ObjectStore store(options);
    AddedObjects added;
    EXPECT_EQ(store.Add(kCard, SmallImage(), &added), kRcOk);
    return store;
}

// 100CAMDT used up: the next image starts 101CAMDT. Each image is deleted
// as soon as it is added, which keeps the store small on the way.
ObjectStore FullFirstFolder()
{
    ObjectStore store;
    while (store.NextImageNumber() < 10000) {
        AddedObjects added;
        std::vector<ObjectHandle> removed;
        if (store.Add(kCard, SmallImage(), &added) != kRcOk ||
            store.Delete(added.image, kAllFormats, &removed) != kRcOk) {
            ADD_FAILURE() << "setting up at image " << store.NextImageNumber();
            break;
        }
    }
    return store;
}

struct Case {
    const char *name;
    std::function<ObjectStore()> start;
    std::function<Outcome(ObjectStore &, std::size_t n)> call;
};

const Case kCases[] = {
    {"AddToAnEmptyCardMakesTheFolders", EmptyCard,
     [](ObjectStore &store, std::size_t n) { return AddTo(store, 0, n); }},
    {"AddBesideImages", CardWithImages,
     [](ObjectStore &store, std::size_t n) { return AddTo(store, kCard, n); }},
    {"AddToASecondCard", TwoCards,
     [](ObjectStore &store, std::size_t n) { return AddTo(store, kSecondCard, n); }},
    {"AddStartingTheNextFolder", FullFirstFolder,
     [](ObjectStore &store, std::size_t n) { return AddTo(store, kCard, n); }},
    {"DeleteAnImage", CardWithImages,
     [](ObjectStore &store, std::size_t n) { return DeleteFrom(store, 4, kAllFormats, n); }},
    {"DeleteAFolderWithItsImages", CardWithImages,
     [](ObjectStore &store, std::size_t n) { return DeleteFrom(store, 2, kAllFormats, n); }},
    {"DeleteEveryImage", CardWithImages,
     [](ObjectStore &store, std::size_t n) {
         return DeleteFrom(store, kAllObjects, kFormatExifJpeg, n);
     }},
    {"DeleteEverything", CardWithImages,
     [](ObjectStore &store, std::size_t n) { return DeleteFrom(store, kAllObjects, kAllFormats, n); }},
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class RunningOut : public ::testing::TestWithParam<Case> {};

TEST_P(RunningOut, AFailedCallChangesNothingAndKeepsNoMemory)
{
    const Case &c = GetParam();
    // What the call does when memory does not run out.
    ObjectStore reference = c.start();
    const Outcome expected = c.call(reference, 0);
    ASSERT_TRUE(expected.Succeeded());
    ASSERT_FALSE(expected.ran_out);
    const Snapshot after = Take(reference);

    ObjectStore store = c.start();
    const Snapshot before = Take(store);
    ASSERT_FALSE(before == after);
    std::size_t n = 1;
    for (;; ++n) {
        ASSERT_LT(n, 1000u) << "the call never succeeds";
        const std::size_t live = LiveAllocations();
        const Outcome outcome = c.call(store, n);
        const std::size_t kept = LiveAllocations() - live;
        if (outcome.Succeeded()) {
            // The failures before left no trace: the store answers as the
            // reference did, handles and image number included.
            EXPECT_EQ(outcome.out, expected.out);
            EXPECT_TRUE(Take(store) == after);
            break;
        }
        SCOPED_TRACE("allocation " + std::to_string(n) + " failing");
        ASSERT_TRUE(outcome.ran_out) << "the call failed with " << outcome.code;
        EXPECT_TRUE(outcome.out_untouched);
        EXPECT_TRUE(Take(store) == before);
        EXPECT_EQ(kept, 0u);
    }
    // The call allocates, so some failure was tried.
    EXPECT_GT(n, 1u);
}

INSTANTIATE_TEST_SUITE_P(ObjectStore, RunningOut, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &param) {
                             return std::string(param.param.name);
                         });

// The counter itself: the failure comes where it was asked for, once, in
// the throwing, nothrow and aligned forms alike, and frees are counted.
TEST(AllocationCounter, FailsTheNthAllocationOnceInEveryForm)
{
    const std::size_t live = LiveAllocations();
    FailNthAllocation(2);
    void *first = operator new(8);
    EXPECT_EQ(operator new[](8, std::nothrow), nullptr);
    void *aligned = operator new(8, std::align_val_t{64});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    EXPECT_TRUE(TakeAllocationFailure());
    EXPECT_EQ(LiveAllocations() - live, 2u);

    FailNthAllocation(1);
    EXPECT_THROW(operator delete(operator new(8, std::align_val_t{32}), std::align_val_t{32}),
                 std::bad_alloc);
    EXPECT_TRUE(TakeAllocationFailure());
    FailNthAllocation(5);
    EXPECT_FALSE(TakeAllocationFailure());
    void *after = operator new(8);  // the countdown was called off
    operator delete(after);
    operator delete(aligned, std::align_val_t{64});
    operator delete(first);
    EXPECT_EQ(LiveAllocations(), live);
}

}  // namespace
}  // namespace ptpcam
}  // namespace camdata
