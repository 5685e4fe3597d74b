// usb_floor COUNT BYTES in|out: the least that an emulated USB node costs
// per URB through umockdev's C API, with no camera behind it. A handler
// that answers usbdevfs's SUBMITURB and REAPURBNDELAY and nothing else (the
// URB and, for OUT, its buffer fetched at submit; the URB, for IN its
// buffer, and the reaped pointer written back at reap) serves a host, this
// program again under umockdev's preload, that submits and reaps COUNT bulk
// URBs of BYTES each way, one at a time as gphoto2 does, and reaps each
// until the node has none (EAGAIN), as libusb does. Prints the host's time,
// URBs per second and MiB per second.
//
// Built and run by bench/usb.sh; Linux only.
#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <umockdev.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char *kNode = "/dev/bus/usb/001/002";

// ---- The host: plain usbdevfs calls, as libusb makes them.

int Host(long count, std::size_t bytes, bool in)
{
    const int fd = open(kNode, O_RDWR);
    if (fd < 0) {
        std::perror("usb_floor: open");
        return 1;
    }
    std::vector<unsigned char> buffer(bytes, 0x5A);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        usbdevfs_urb urb{};
        urb.type = USBDEVFS_URB_TYPE_BULK;
        urb.endpoint = in ? 0x81 : 0x02;
        urb.buffer = buffer.data();
        urb.buffer_length = static_cast<int>(bytes);
        if (ioctl(fd, USBDEVFS_SUBMITURB, &urb) != 0) {
            std::perror("usb_floor: SUBMITURB");
            return 1;
        }
        void *reaped = nullptr;
        while (ioctl(fd, USBDEVFS_REAPURBNDELAY, &reaped) != 0) {
        }
        if (reaped != &urb || urb.actual_length != static_cast<int>(bytes)) {
            std::fprintf(stderr, "usb_floor: the reap gave another URB\n");
            return 1;
        }
        if (ioctl(fd, USBDEVFS_REAPURBNDELAY, &reaped) == 0 || errno != EAGAIN) {
            std::fprintf(stderr, "usb_floor: a reap gave a URB that was not submitted\n");
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld %s URBs of %zu bytes: %.3f s, %.0f URBs/s, %.0f MiB/s\n", count,
                in ? "IN" : "OUT", bytes, seconds, static_cast<double>(count) / seconds,
                static_cast<double>(count) * static_cast<double>(bytes) / seconds / 1048576.0);
    close(fd);
    return 0;
}

// ---- The node: the fewest umockdev calls that answer a URB.

struct Node {
    UMockdevIoctlData *urb = nullptr;  // the one in flight
    bool in = false;
};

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

gboolean HandleIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    Node &node = *static_cast<Node *>(data);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    if (request == USBDEVFS_SUBMITURB) {
        UMockdevIoctlData *urb = Resolve(arg, 0, sizeof(usbdevfs_urb));
        usbdevfs_urb fields{};
        std::memcpy(&fields, urb->data, sizeof fields);
        node.in = (fields.endpoint & 0x80) != 0;
        if (!node.in) {
            g_object_unref(Resolve(urb, offsetof(usbdevfs_urb, buffer),
                                   static_cast<std::size_t>(fields.buffer_length)));
        }
        node.urb = urb;
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    if (request == USBDEVFS_REAPURBNDELAY && node.urb != nullptr) {
        UMockdevIoctlData *pointer = Resolve(arg, 0, sizeof(void *));
        usbdevfs_urb fields{};
        std::memcpy(&fields, node.urb->data, sizeof fields);
        UMockdevIoctlData *buffer = nullptr;
        if (node.in) {
            // umockdev's C API fetches the host's buffer before it can be
            // written: the IN floor pays that too.
            buffer = Resolve(node.urb, offsetof(usbdevfs_urb, buffer),
                             static_cast<std::size_t>(fields.buffer_length));
            std::vector<guint8> answer(static_cast<std::size_t>(fields.buffer_length), 0xA5);
            umockdev_ioctl_data_update(buffer, 0, answer.data(), fields.buffer_length);
        }
        int actual = fields.buffer_length;
        guint8 bytes[sizeof actual];
        std::memcpy(bytes, &actual, sizeof actual);
        umockdev_ioctl_data_update(node.urb, offsetof(usbdevfs_urb, actual_length), bytes,
                                   sizeof bytes);
        umockdev_ioctl_data_set_ptr(pointer, 0, node.urb);
        umockdev_ioctl_client_complete(client, 0, 0);
        if (buffer != nullptr) {
            g_object_unref(buffer);
        }
        g_object_unref(node.urb);
        g_object_unref(pointer);
        node.urb = nullptr;
        return TRUE;
    }
    umockdev_ioctl_client_complete(client, -1, request == USBDEVFS_REAPURBNDELAY ? EAGAIN : ENOTTY);
    return TRUE;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--host") == 0) {
        return Host(std::atol(argv[2]), std::strtoul(argv[3], nullptr, 10),
                    std::strcmp(argv[4], "in") == 0);
    }
    if (argc != 4 || (std::strcmp(argv[3], "in") != 0 && std::strcmp(argv[3], "out") != 0)) {
        std::fprintf(stderr, "usage: usb_floor COUNT BYTES in|out\n");
        return 2;
    }
    UMockdevTestbed *testbed = umockdev_testbed_new();
    gchar *root = umockdev_testbed_get_root_dir(testbed);
    gchar *syspath = umockdev_testbed_add_device(testbed, "usb", "1-1", nullptr, "dev", "189:1",
                                                 "busnum", "1", "devnum", "2", nullptr, "DEVNAME",
                                                 kNode, "DEVTYPE", "usb_device", nullptr);
    const std::string node_file = std::string(root) + kNode;
    g_mkdir_with_parents(node_file.substr(0, node_file.rfind('/')).c_str(), 0755);
    g_file_set_contents(node_file.c_str(), "", 0, nullptr);
    Node node;
    UMockdevIoctlBase *handler = umockdev_ioctl_base_new();
    g_signal_connect_data(handler, "handle-ioctl", reinterpret_cast<GCallback>(&HandleIoctl), &node,
                          nullptr, static_cast<GConnectFlags>(0));
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    std::thread loop_thread([loop] { g_main_loop_run(loop); });
    if (syspath == nullptr || !umockdev_testbed_attach_ioctl(testbed, kNode, handler, nullptr)) {
        std::fprintf(stderr, "usb_floor: the emulated node could not be made\n");
        return 1;
    }

    int status = 1;
    const pid_t child = fork();
    if (child == 0) {
        setenv("UMOCKDEV_DIR", root, 1);
        setenv("LD_PRELOAD", "libumockdev-preload.so.0", 1);
        execl("/proc/self/exe", argv[0], "--host", argv[1], argv[2], argv[3],
              static_cast<char *>(nullptr));
        _exit(127);
    }
    waitpid(child, &status, 0);

    umockdev_testbed_detach_ioctl(testbed, kNode, nullptr);
    g_main_loop_quit(loop);
    loop_thread.join();
    g_main_loop_unref(loop);
    g_object_unref(handler);
    g_free(syspath);
    g_free(root);
    g_object_unref(testbed);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
