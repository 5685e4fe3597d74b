#include "ptpcam/usb/umockdev_bus.h"

#include <sys/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "ptpcam/usb/usbdevfs_host.h"

namespace camdata {
namespace ptpcam {

namespace {

// What the node says it can do: one URB per transfer whatever its length,
// zero-length packets on request, and URBs reaped after a disconnect.
constexpr std::uint32_t kCapabilities = USBDEVFS_CAP_BULK_SCATTER_GATHER |
                                        USBDEVFS_CAP_ZERO_PACKET |
                                        USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                        USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
// The wait before the answer "nothing to reap", from the second empty reap
// in a row on.
constexpr std::chrono::milliseconds kIdleReapWait{3};
// A first empty reap this soon after a visit to the camera's thread is
// answered without another: the visit took every completion there was, and
// what comes since (an event) waits for the next reap, as long at most as
// an idle host waits anyway.
constexpr std::chrono::microseconds kFreshVisit{1000};
// The kernel's speed numbers (USBDEVFS_GET_SPEED).
constexpr int kSpeedHigh = 3;
constexpr int kSpeedSuper = 5;

// ---- usbdevfs's structures, read and written field by field at their
// native offsets (the host runs on this machine).

template <typename T>
T ReadField(const UMockdevIoctlData *data, std::size_t offset)
{
    T value{};
    if (data != nullptr && data->data != nullptr && data->data_len >= 0 &&
        offset + sizeof value <= static_cast<std::size_t>(data->data_len)) {
        std::memcpy(&value, data->data + offset, sizeof value);
    }
    return value;
}

template <typename T>
void WriteField(UMockdevIoctlData *data, std::size_t offset, T value)
{
    std::uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    umockdev_ioctl_data_update(data, offset, bytes, static_cast<gint>(sizeof value));
}

UMockdevIoctlData *Resolve(UMockdevIoctlData *data, std::size_t offset, std::size_t size)
{
    GError *error = nullptr;
    UMockdevIoctlData *resolved = umockdev_ioctl_data_resolve(data, offset, size, &error);
    if (error != nullptr) {
        g_error_free(error);
        return nullptr;
    }
    return resolved;
}

void Unref(UMockdevIoctlData *data)
{
    if (data != nullptr) {
        g_object_unref(data);
    }
}

std::size_t IoctlSize(unsigned long request) { return _IOC_SIZE(request); }

std::string Hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
    return text;
}

// A URB in flight: the host's structure and its buffer, held until reaped.
struct HeldUrb {
    UMockdevIoctlData *urb = nullptr;
    UMockdevIoctlData *buffer = nullptr;
};

// One open of the node. Only the thread that answers the node's calls
// touches urbs, ready and empty_reaps; host lives on the camera's thread.
// One open of the node. Shared between the map of opens and an ioctl being
// answered, so that a host that closes (or a bus that goes) while another
// of its threads is in an ioctl frees nothing that ioctl still reads.
struct Client {
    Client() = default;
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    ~Client()
    {
        for (auto &held : urbs) {
            Unref(held.second.urb);
            Unref(held.second.buffer);
        }
    }

    std::unique_ptr<UsbdevfsHost> host;
    std::map<std::uint64_t, HeldUrb> urbs;
    // URBs the host has completed and not yet handed out: each visit to the
    // camera's thread takes every completion there is, so that the reaps
    // after it are answered here.
    std::deque<Urb> ready;
    std::chrono::steady_clock::time_point last_visit;
    int empty_reaps = 0;
    // Buffers of reaped URBs, kept for the next ones: a URB's bytes are
    // then not taken from the system (and zeroed by it) each time.
    std::vector<std::vector<std::uint8_t>> spare_buffers;
};
// The buffers an open keeps for its next URBs.
constexpr std::size_t kSpareBuffers = 4;

// Moves every URB the host can complete now onto the open's ready ones
// (camera's thread).
void TakeCompleted(UsbdevfsHost &host, Client *state)
{
    Urb done;
    while (host.Reap(&done)) {
        state->ready.push_back(std::move(done));
    }
    state->last_visit = std::chrono::steady_clock::now();
}

}  // namespace

struct UmockdevBus::Impl {
    struct Camera {
        Impl *bus = nullptr;
        UsbDeviceIdentity identity;
        SessionFactory sessions;
        int device_number = 0;
        std::string syspath;
        std::string node;
        UMockdevIoctlBase *handler = nullptr;
        std::uint32_t next_client = 0;
        // Changed on the camera's thread, looked up on the node's: hence
        // the lock; an ioctl holds its Client while it answers.
        std::mutex clients_lock;
        std::map<UMockdevIoctlClient *, std::shared_ptr<Client>> clients;
        bool plugged = true;
    };

    // The camera's sysfs device, its descriptors and its node; false with
    // the reason.
    bool Present(Camera &camera, std::string *error);

    CameraRunner run;
    UMockdevTestbed *testbed = nullptr;
    std::string root;
    std::vector<std::unique_ptr<Camera>> cameras;
    GMainLoop *loop = nullptr;
    std::thread loop_thread;

    static void Connected(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data);
    static void Vanished(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data);
    static gboolean HandleIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data);
    static void Answer(Camera &camera, Client &state, UMockdevIoctlClient *client);
};

namespace {

void Complete(UMockdevIoctlClient *client, long result, int error)
{
    umockdev_ioctl_client_complete(client, result, error);
}

}  // namespace

// No exception leaves a callback into umockdev: a failed call answers EIO.
void UmockdevBus::Impl::Connected(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    Camera &camera = *static_cast<Camera *>(data);
    try {
        camera.bus->run([&camera, client] {
            std::lock_guard<std::mutex> hold(camera.clients_lock);
            std::shared_ptr<Client> &slot = camera.clients[client];
            slot = std::make_shared<Client>();
            Client &state = *slot;
            state.host = std::make_unique<UsbdevfsHost>(camera.identity, camera.sessions,
                                                        ++camera.next_client);
            if (!camera.plugged) {
                state.host->Unplug();
            }
        });
    } catch (...) {
        // The host finds no session: its calls answer ENODEV.
    }
}

void UmockdevBus::Impl::Vanished(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    Camera &camera = *static_cast<Camera *>(data);
    try {
        camera.bus->run([&camera, client] {
            std::lock_guard<std::mutex> hold(camera.clients_lock);
            camera.clients.erase(client);
        });
    } catch (...) {
        // What the host held goes with the bus.
    }
}

gboolean UmockdevBus::Impl::HandleIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client,
                                        gpointer data)
{
    Camera &camera = *static_cast<Camera *>(data);
    try {
        std::shared_ptr<Client> state;
        {
            std::lock_guard<std::mutex> hold(camera.clients_lock);
            auto found = camera.clients.find(client);
            if (found != camera.clients.end()) {
                state = found->second;
            }
        }
        if (state == nullptr) {
            Complete(client, -1, ENODEV);
            return TRUE;
        }
        Answer(camera, *state, client);
    } catch (...) {
        Complete(client, -1, EIO);
    }
    return TRUE;
}

void UmockdevBus::Impl::Answer(Camera &camera, Client &state, UMockdevIoctlClient *client)
{
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    const CameraRunner &run = camera.bus->run;
    UsbdevfsHost &host = *state.host;

    if (request == USBDEVFS_SUBMITURB) {
        state.empty_reaps = 0;
        UMockdevIoctlData *urb = Resolve(arg, 0, sizeof(usbdevfs_urb));
        if (urb == nullptr) {
            Complete(client, -1, EFAULT);
            return;
        }
        const int length = ReadField<int>(urb, offsetof(usbdevfs_urb, buffer_length));
        if (length < 0 || static_cast<std::size_t>(length) > kMaxUrbBytes) {
            Unref(urb);
            Complete(client, -1, length < 0 ? EINVAL : ENOMEM);
            return;
        }
        Urb submitted;
        if (!state.spare_buffers.empty()) {
            submitted.buffer = std::move(state.spare_buffers.back());
            state.spare_buffers.pop_back();
        }
        submitted.id = urb->client_addr;
        submitted.type = ReadField<unsigned char>(urb, offsetof(usbdevfs_urb, type));
        submitted.endpoint = ReadField<unsigned char>(urb, offsetof(usbdevfs_urb, endpoint));
        submitted.flags = ReadField<unsigned int>(urb, offsetof(usbdevfs_urb, flags));
        // What the host sends is fetched now; an IN buffer only when its
        // URB completes, and only as much of it as came (a control URB's
        // setup packet is always fetched).
        const bool in = submitted.type == kUrbControl ? false : (submitted.endpoint & 0x80) != 0;
        UMockdevIoctlData *buffer = nullptr;
        if (length != 0 && !in) {
            buffer =
                Resolve(urb, offsetof(usbdevfs_urb, buffer), static_cast<std::size_t>(length));
            if (buffer == nullptr || buffer->data_len != length) {
                Unref(buffer);
                Unref(urb);
                Complete(client, -1, EFAULT);
                return;
            }
            submitted.buffer.assign(buffer->data, buffer->data + length);
        } else {
            // Zeroed, so that no byte of an earlier URB stays in it.
            submitted.buffer.assign(static_cast<std::size_t>(length), 0);
        }
        int result = 0;
        run([&] {
            result = host.Submit(std::move(submitted));
            if (result == 0) {
                TakeCompleted(host, &state);
            }
        });
        if (result != 0) {
            Unref(buffer);
            Unref(urb);
            Complete(client, -1, -result);
            return;
        }
        state.urbs[urb->client_addr] = HeldUrb{urb, buffer};
        Complete(client, 0, 0);
        return;
    }

    if (request == USBDEVFS_REAPURB || request == USBDEVFS_REAPURBNDELAY) {
        // Nothing is fetched from the host before there is a URB to give,
        // and the camera's thread is only visited when none is ready here.
        bool unplugged = false;
        const bool fresh = state.empty_reaps == 0 &&
                           std::chrono::steady_clock::now() - state.last_visit < kFreshVisit;
        if (state.ready.empty() && !fresh) {
            run([&] {
                TakeCompleted(host, &state);
                unplugged = host.unplugged();
            });
        }
        if (state.ready.empty() && ++state.empty_reaps >= 2) {
            std::this_thread::sleep_for(kIdleReapWait);
            run([&] {
                TakeCompleted(host, &state);
                unplugged = host.unplugged();
            });
        }
        if (state.ready.empty()) {
            Complete(client, -1, unplugged && state.urbs.empty() ? ENODEV : EAGAIN);
            return;
        }
        Urb reaped = std::move(state.ready.front());
        state.ready.pop_front();
        auto held = state.urbs.find(reaped.id);
        if (held == state.urbs.end()) {
            // Not a URB of this open's (cannot happen: every one was held).
            Complete(client, -1, EAGAIN);
            return;
        }
        state.empty_reaps = 0;
        HeldUrb urb = held->second;
        state.urbs.erase(held);
        UMockdevIoctlData *pointer = Resolve(arg, 0, sizeof(void *));
        const bool bulk_in = reaped.type != kUrbControl && (reaped.endpoint & 0x80) != 0;
        if (pointer != nullptr && bulk_in && reaped.actual > 0) {
            urb.buffer = Resolve(urb.urb, offsetof(usbdevfs_urb, buffer), reaped.actual);
        }
        if (pointer == nullptr || (bulk_in && reaped.actual > 0 && urb.buffer == nullptr)) {
            Unref(pointer);
            Unref(urb.buffer);
            Unref(urb.urb);
            Complete(client, -1, EFAULT);
            return;
        }
        WriteField<int>(urb.urb, offsetof(usbdevfs_urb, status), reaped.status);
        WriteField<int>(urb.urb, offsetof(usbdevfs_urb, actual_length),
                        static_cast<int>(reaped.actual));
        const bool in = (reaped.endpoint & 0x80) != 0 ||
                        (reaped.type == kUrbControl && reaped.buffer.size() >= 1 &&
                         (reaped.buffer[0] & 0x80) != 0);
        const std::size_t at = reaped.type == kUrbControl ? 8 : 0;
        if (in && reaped.actual > 0 && urb.buffer != nullptr &&
            at + reaped.actual <= reaped.buffer.size() &&
            static_cast<std::size_t>(urb.buffer->data_len) >= at + reaped.actual) {
            umockdev_ioctl_data_update(urb.buffer, at, reaped.buffer.data() + at,
                                       static_cast<gint>(reaped.actual));
        }
        GError *error = nullptr;
        umockdev_ioctl_data_set_ptr(pointer, 0, urb.urb);
        if (error != nullptr) {
            g_error_free(error);
        }
        Complete(client, 0, 0);
        Unref(urb.buffer);
        Unref(urb.urb);
        Unref(pointer);
        if (state.spare_buffers.size() < kSpareBuffers) {
            state.spare_buffers.push_back(std::move(reaped.buffer));
        }
        return;
    }

    if (request == USBDEVFS_DISCARDURB) {
        const std::uint64_t id = ReadField<std::uint64_t>(arg, 0);
        int result = 0;
        run([&] { result = host.Discard(id); });
        Complete(client, result == 0 ? 0 : -1, -result);
        return;
    }

    if (request == USBDEVFS_GET_SPEED) {
        Complete(client, camera.identity.speed == UsbSpeed::kSuper ? kSpeedSuper : kSpeedHigh, 0);
        return;
    }
    if (request == USBDEVFS_RESET) {
        run([&] { host.function().Reset(); });
        Complete(client, 0, 0);
        return;
    }
    if (request == USBDEVFS_GETDRIVER || request == USBDEVFS_IOCTL) {
        // No kernel driver holds the interface.
        Complete(client, -1, ENODATA);
        return;
    }

    // The rest take a fixed-size argument.
    UMockdevIoctlData *data = nullptr;
    if (IoctlSize(request) != 0) {
        data = Resolve(arg, 0, IoctlSize(request));
        if (data == nullptr) {
            Complete(client, -1, EFAULT);
            return;
        }
    }
    long result = 0;
    int error = 0;
    if (request == USBDEVFS_GET_CAPABILITIES) {
        WriteField<std::uint32_t>(data, 0, kCapabilities);
    } else if (request == USBDEVFS_CLAIMINTERFACE || request == USBDEVFS_RELEASEINTERFACE) {
        if (ReadField<unsigned int>(data, 0) != kInterfaceNumber) {
            result = -1;
            error = EINVAL;
        }
    } else if (request == USBDEVFS_SETCONFIGURATION) {
        const int value = ReadField<int>(data, 0);
        if (value != kConfigurationValue && value != 0 && value != -1) {
            result = -1;
            error = EINVAL;
        }
    } else if (request == USBDEVFS_SETINTERFACE) {
        if (ReadField<unsigned int>(data, offsetof(usbdevfs_setinterface, interface)) != 0 ||
            ReadField<unsigned int>(data, offsetof(usbdevfs_setinterface, altsetting)) != 0) {
            result = -1;
            error = EINVAL;
        }
    } else if (request == USBDEVFS_CLEAR_HALT) {
        const unsigned int endpoint = ReadField<unsigned int>(data, 0);
        bool known = false;
        run([&] {
            known = endpoint <= 0xFF &&
                    host.function().ClearHalt(static_cast<std::uint8_t>(endpoint));
        });
        if (!known) {
            result = -1;
            error = ENOENT;
        }
    } else if (request == USBDEVFS_RESETEP) {
        // Nothing to do: the device's side of a pipe has no toggle here.
    } else if (request == USBDEVFS_CONNECTINFO) {
        WriteField<unsigned int>(data, offsetof(usbdevfs_connectinfo, devnum),
                                 static_cast<unsigned int>(camera.device_number));
        WriteField<unsigned char>(data, offsetof(usbdevfs_connectinfo, slow), 0);
    } else {
        result = -1;
        error = ENOTTY;
    }
    Complete(client, result, error);
    Unref(data);
}

UmockdevBus::UmockdevBus(CameraRunner run) : impl_(new Impl)
{
    impl_->run = std::move(run);
    impl_->testbed = umockdev_testbed_new();
    gchar *root = umockdev_testbed_get_root_dir(impl_->testbed);
    impl_->root = root;
    g_free(root);
    // Handlers attached from here run on the default main context, which
    // this thread runs.
    impl_->loop = g_main_loop_new(nullptr, FALSE);
    GMainLoop *loop = impl_->loop;
    impl_->loop_thread = std::thread([loop] { g_main_loop_run(loop); });
}

UmockdevBus::~UmockdevBus()
{
    for (auto &camera : impl_->cameras) {
        if (camera->handler != nullptr) {
            umockdev_testbed_detach_ioctl(impl_->testbed, camera->node.c_str(), nullptr);
        }
    }
    // Quit from inside the loop: a quit before the loop thread has begun to
    // run it would be undone by g_main_loop_run, and the join would wait
    // for ever (a bus torn down at once, when its command cannot start).
    GSource *quit = g_idle_source_new();
    g_source_set_callback(
        quit,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop *>(loop));
            return G_SOURCE_REMOVE;
        },
        impl_->loop, nullptr);
    g_source_attach(quit, g_main_loop_get_context(impl_->loop));
    g_source_unref(quit);
    impl_->loop_thread.join();
    g_main_loop_unref(impl_->loop);
    for (auto &camera : impl_->cameras) {
        Impl::Camera &c = *camera;
        impl_->run([&c] {
            std::lock_guard<std::mutex> hold(c.clients_lock);
            c.clients.clear();
        });
        if (c.handler != nullptr) {
            g_object_unref(c.handler);
        }
    }
    g_object_unref(impl_->testbed);
}

bool UmockdevBus::Impl::Present(Camera &camera, std::string *error)
{
    const UsbDeviceIdentity &identity = camera.identity;
    const char *node = camera.node.c_str();
    const std::string name = "1-" + std::to_string(camera.device_number - 1);
    const std::string devnum = std::to_string(camera.device_number);
    // usb_device nodes: major 189, minor (bus - 1) * 128 + device - 1. With
    // it the testbed makes the node.
    const std::string major_minor = "189:" + std::to_string(camera.device_number - 1);
    char busnum_property[8];
    std::snprintf(busnum_property, sizeof busnum_property, "%03d", 1);
    char devnum_property[8];
    std::snprintf(devnum_property, sizeof devnum_property, "%03d", camera.device_number);
    const std::string vendor = Hex4(identity.vendor_id);
    const std::string product = Hex4(identity.product_id);
    const std::string speed = identity.speed == UsbSpeed::kSuper ? "5000" : "480";
    const std::string product_key = std::to_string(identity.vendor_id) + "/" +
                                    std::to_string(identity.product_id) + "/" +
                                    std::to_string(identity.device_release);
    gchar *syspath = umockdev_testbed_add_device(
        testbed, "usb", name.c_str(), nullptr,
        // attributes
        "dev", major_minor.c_str(), "busnum", "1", "devnum", devnum.c_str(), "speed", speed.c_str(),
        "bConfigurationValue", "1", "bNumConfigurations", "1", "bNumInterfaces", " 1",
        "bDeviceClass", "00", "idVendor", vendor.c_str(), "idProduct", product.c_str(),
        "manufacturer", identity.manufacturer.c_str(), "product", identity.product.c_str(),
        "serial", identity.serial.c_str(), nullptr,
        // properties
        "DEVNAME", node, "DEVTYPE", "usb_device", "DRIVER", "usb", "BUSNUM", busnum_property,
        "DEVNUM", devnum_property, "PRODUCT", product_key.c_str(), "ID_VENDOR_ID", vendor.c_str(),
        "ID_MODEL_ID", product.c_str(), nullptr);
    if (syspath == nullptr) {
        *error = "the emulated USB device could not be added";
        return false;
    }
    camera.syspath = syspath;
    g_free(syspath);
    std::vector<std::uint8_t> descriptors = SysfsDescriptors(identity);
    umockdev_testbed_set_attribute_binary(testbed, camera.syspath.c_str(), "descriptors",
                                          descriptors.data(),
                                          static_cast<gint>(descriptors.size()));

    // The node itself: a plain file in the testbed's /dev, as the testbed
    // makes for USB devices it reads from a description.
    const std::string node_file = root + camera.node;
    const std::string node_folder = node_file.substr(0, node_file.rfind('/'));
    if (g_mkdir_with_parents(node_folder.c_str(), 0755) != 0 ||
        !g_file_set_contents(node_file.c_str(), "", 0, nullptr)) {
        *error = "the emulated USB device node could not be made under " + root;
        return false;
    }

    return true;
}

bool UmockdevBus::AddCamera(const UsbDeviceIdentity &identity, SessionFactory sessions,
                            std::string *error)
{
    auto camera = std::make_unique<Impl::Camera>();
    camera->bus = impl_.get();
    camera->identity = identity;
    camera->sessions = std::move(sessions);
    camera->device_number = static_cast<int>(impl_->cameras.size()) + 2;
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/001/%03d", camera->device_number);
    camera->node = node;
    if (!impl_->Present(*camera, error)) {
        return false;
    }

    camera->handler = umockdev_ioctl_base_new();
    Impl::Camera *raw = camera.get();
    g_signal_connect_data(camera->handler, "client-connected",
                          reinterpret_cast<GCallback>(&Impl::Connected), raw, nullptr,
                          static_cast<GConnectFlags>(0));
    g_signal_connect_data(camera->handler, "client-vanished",
                          reinterpret_cast<GCallback>(&Impl::Vanished), raw, nullptr,
                          static_cast<GConnectFlags>(0));
    g_signal_connect_data(camera->handler, "handle-ioctl",
                          reinterpret_cast<GCallback>(&Impl::HandleIoctl), raw, nullptr,
                          static_cast<GConnectFlags>(0));
    GError *attach_error = nullptr;
    if (!umockdev_testbed_attach_ioctl(impl_->testbed, camera->node.c_str(), camera->handler,
                                       &attach_error)) {
        *error = std::string("the emulated USB device node could not be served: ") +
                 (attach_error != nullptr ? attach_error->message : "unknown error");
        if (attach_error != nullptr) {
            g_error_free(attach_error);
        }
        g_object_unref(camera->handler);
        camera->handler = nullptr;
        return false;
    }
    impl_->cameras.push_back(std::move(camera));
    return true;
}

bool UmockdevBus::Unplug(std::size_t index)
{
    if (index >= impl_->cameras.size() || !impl_->cameras[index]->plugged) {
        return false;
    }
    Impl::Camera &camera = *impl_->cameras[index];
    impl_->run([&camera] {
        camera.plugged = false;
        for (auto &client : camera.clients) {
            client.second->host->Unplug();
        }
    });
    // The testbed announces the removal ("remove") itself.
    umockdev_testbed_remove_device(impl_->testbed, camera.syspath.c_str());
    return true;
}

bool UmockdevBus::Plug(std::size_t index, std::string *error)
{
    if (index >= impl_->cameras.size() || impl_->cameras[index]->plugged) {
        *error = index >= impl_->cameras.size() ? "no such camera on the bus"
                                                : "the camera is plugged in already";
        return false;
    }
    Impl::Camera &camera = *impl_->cameras[index];
    if (!impl_->Present(camera, error)) {
        return false;
    }
    // Present's new device was announced ("add") by the testbed.
    impl_->run([&camera] { camera.plugged = true; });
    return true;
}

std::vector<std::pair<std::string, std::string>> UmockdevBus::Environment() const
{
    std::string preload = "libumockdev-preload.so.0";
    const char *existing = std::getenv("LD_PRELOAD");
    if (existing != nullptr && *existing != '\0') {
        preload += std::string(":") + existing;
    }
    return {{"UMOCKDEV_DIR", impl_->root}, {"LD_PRELOAD", preload}};
}

std::string UmockdevBus::DeviceNode(std::size_t index) const
{
    return index < impl_->cameras.size() ? impl_->cameras[index]->node : std::string();
}

}  // namespace ptpcam
}  // namespace camdata
