// A camera in this process on an emulated USB bus, for the tests that run
// real hosts against it: a card of two images, the camera's state touched
// only under one lock (the bus's runner takes it), and the environment a
// host is started with to find it.
#ifndef CAMDATA_TESTS_PTPCAM_USB_USB_CAMERA_H
#define CAMDATA_TESTS_PTPCAM_USB_USB_CAMERA_H

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ptpcam/camera/camera.h"
#include "ptpcam/child_process.h"
#include "ptpcam/fake_property_source.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/capture.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/usb/umockdev_bus.h"

namespace camdata {
namespace ptpcam {
namespace testing {

class UsbCamera {
public:
    // `cameras` devices on the bus, all views of the one camera (0: none,
    // for a camera served otherwise).
    explicit UsbCamera(const std::string &model = "Model K10", int cameras = 1,
                       const std::vector<std::string> &faults = {})
        : source_(FakePropertySource::EveryShape(model)),
          camera_(source_, model, "USB-0001"),
          bus_([this](const std::function<void()> &work) {
              std::lock_guard<std::mutex> hold(lock_);
              work();
          })
    {
        ModelSizes sizes;
        sizes.sizes = {ImageSize{"Small", 640, 480}};
        sizes.thumb_width = 160;
        sizes.thumb_height = 120;
        for (std::uint32_t number = 1; number <= 2; ++number) {
            ImageRequest wanted;
            wanted.model_name = model;
            wanted.width = 640;
            wanted.height = 480;
            wanted.image_number = number;
            wanted.thumb_width = 160;
            wanted.thumb_height = 120;
            AddedObjects added;
            store_.Add(0, maker_.Make(wanted), &added);
        }
        CameraSetup setup;
        for (const std::string &rule : faults) {
            std::string why;
            added_ = setup.faults.Add(rule, &why) && added_;
            error_ += why;
        }
        setup.store = &store_;
        setup.images = &maker_;
        setup.sizes = sizes;
        state_ = std::make_unique<CameraState>(camera_, std::move(setup));
        identity_.product = model;
        identity_.serial = "USB-0001";
        for (int i = 0; i < cameras; ++i) {
            std::string error;
            added_ = bus_.AddCamera(identity_, Session::Factory(*state_), &error) && added_;
            error_ += error;
        }
    }

    bool ready() const { return added_; }
    bool Unplug() { return bus_.Unplug(0); }
    bool Plug()
    {
        std::string error;
        return bus_.Plug(0, &error);
    }
    CameraState &state() { return *state_; }
    const EmulatedCamera &camera() const { return camera_; }
    // A picture taken on the body, as the control channel's press-shutter.
    std::uint16_t PressShutter()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return CaptureImage(*state_, 0, 0);
    }
    const std::string &error() const { return error_; }
    ObjectStore &store() { return store_; }
    std::mutex &lock() { return lock_; }

    // The test's environment with the bus's.
    std::vector<std::string> Environment() const
    {
        std::vector<std::string> env = testing::Environment();
        for (const auto &entry : bus_.Environment()) {
            env.push_back(entry.first + "=" + entry.second);
        }
        return env;
    }

    // Runs `args` under the bus: its exit code and what it printed.
    int Run(const std::vector<std::string> &args, std::string *output,
            std::chrono::seconds timeout = std::chrono::seconds(60), const std::string &cwd = {})
    {
        Child child = Spawn(args, Environment(), false, cwd, true);
        if (child.pid < 0) {
            return -1;
        }
        *output = ReadUntil(child.out, Clock::now() + timeout, [](const std::string &) {
            return false;
        });
        ::close(child.out);
        return Reap(child.pid, std::chrono::seconds(5));
    }

private:
    FakePropertySource source_;
    EmulatedCamera camera_;
    ImageMaker maker_;
    ObjectStore store_;
    std::unique_ptr<CameraState> state_;
    std::mutex lock_;
    UsbDeviceIdentity identity_;
    UmockdevBus bus_;
    bool added_ = true;
    std::string error_;
};

}  // namespace testing
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_TESTS_PTPCAM_USB_USB_CAMERA_H
