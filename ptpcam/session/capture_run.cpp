// A capture under way: started at once, its pictures made one capture time
// apart on the camera's timer, each added to the card and announced as it
// is made, CaptureComplete after the last (capture.h).
//
// The first picture is made when the capture starts, so that a card with
// no room for it refuses the capture (StoreFull) with nothing made; it is
// added to the card and announced when its capture time has passed. A card
// that has filled by the time a picture is made keeps the pictures made so
// far and announces StoreFull, then CaptureComplete (the capture was
// already answered).
#include <exception>
#include <utility>
#include <vector>

#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {
namespace {

// Ends the running capture: StoreFull (for `why`), then CaptureComplete,
// when `announce` says.
void Finish(CameraState &state, bool announce, std::uint16_t why)
{
    const RunningCapture done = std::move(*state.capture());
    state.capture().reset();
    if (state.timer() != nullptr) {
        state.timer()->Cancel();
    }
    if (!announce) {
        return;
    }
    if (why == kRcStoreFull) {
        StorageId storage = done.storage;
        if (storage == 0 && state.store() != nullptr && !state.store()->StorageIds().empty()) {
            storage = state.store()->StorageIds().front();
        }
        state.events().Post(CameraEvent{kEvStoreFull, done.transaction_id, {storage}});
    }
    state.events().Post(CameraEvent{kEvCaptureComplete, done.transaction_id, {}});
}

void Step(CameraState &state);

void Schedule(CameraState &state)
{
    CameraState *camera = &state;
    state.timer()->After(state.setup().capture_time, [camera] {
        try {
            Step(*camera);
        } catch (const std::exception &) {
            // Memory ran out, most likely: the capture ends where it is,
            // and the camera goes on.
            camera->capture().reset();
        }
    });
}

// Makes the capture's next picture, adds it to the card and announces it;
// ends the capture after the last, or when the card takes no more.
void Step(CameraState &state)
{
    std::optional<RunningCapture> &run = state.capture();
    if (!run) {
        return;
    }
    ObjectStore *store = state.store();
    if (store == nullptr) {
        return Finish(state, true, kRcOk);  // the card has gone
    }
    MadeImage image;
    std::uint16_t result = kRcOk;
    if (run->next) {
        image = std::move(*run->next);
        run->next.reset();
    } else {
        result = MakePicture(state, &image);
    }
    AddedObjects added;
    if (result == kRcOk) {
        result = store->Add(run->storage, std::move(image), &added);
    }
    if (result != kRcOk) {
        return Finish(state, true, result);
    }
    for (ObjectHandle folder : added.new_folders) {
        state.events().Post(CameraEvent{kEvObjectAdded, run->transaction_id, {folder}});
    }
    state.events().Post(CameraEvent{kEvObjectAdded, run->transaction_id, {added.image}});
    run->storage = added.storage;
    ++run->made;
    if (--run->left == 0) {
        return Finish(state, true, kRcOk);
    }
    if (state.timer() != nullptr) {
        Schedule(state);
    }
}

}  // namespace

bool CaptureBusy(CameraState &state)
{
    return state.capture().has_value() || state.open_capture().has_value();
}

Reply StartCapture(CameraState &state, std::uint32_t storage, std::uint32_t count,
                   std::uint32_t tid, std::uint32_t owner)
{
    if (CaptureBusy(state)) {
        return Respond(kRcDeviceBusy);
    }
    if (state.card() != nullptr && !state.card_present()) {
        return Respond(kRcStoreNotAvailable);
    }
    ObjectStore *store = state.store();
    if (store == nullptr || state.images() == nullptr) {
        return Respond(kRcOperationNotSupported);
    }
    MadeImage first;
    std::uint16_t result = MakePicture(state, &first);
    if (result == kRcOk) {
        result = store->Room(storage, first.jpeg.size());
    }
    if (result != kRcOk) {
        return Respond(result);
    }
    RunningCapture run;
    run.owner = owner;
    run.transaction_id = tid;
    run.storage = storage;
    run.left = count == 0 ? 1 : count;
    run.next = std::move(first);
    state.capture() = std::move(run);
    if (state.timer() == nullptr) {
        while (state.capture()) {
            Step(state);
        }
    } else {
        Schedule(state);
    }
    return Respond(kRcOk);
}

std::uint16_t CaptureImage(CameraState &state, std::uint32_t storage, std::uint32_t transaction_id)
{
    return StartCapture(state, storage, BurstSetting(state), transaction_id, 0).response;
}

void EndCapture(CameraState &state, bool announce)
{
    if (state.capture()) {
        Finish(state, announce, kRcOk);
    }
}

void EndCaptureOf(CameraState &state, std::uint32_t owner)
{
    if (owner != 0 && state.capture() && state.capture()->owner == owner) {
        Finish(state, true, kRcOk);
    }
}

}  // namespace ptpcam
}  // namespace camdata
