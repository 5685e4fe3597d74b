/*
 * Finds a PTP camera on USB, claims its still-image interface and runs transactions on it with
 * libusb's blocking transfers. Open turns the caller's text into a filter, picks the first
 * matching device with usable endpoints, and stores the handle, endpoint addresses and packet size
 * that the other methods depend on, so it must succeed before Transact or Events is called.
 * Transact sends a command and an optional data container through Send, then reads containers
 * through Receive until the response arrives. Events reads the interrupt pipe on its own. The
 * destructor undoes whatever part of Open was reached.
 */
#include "ptpcam/record/usb_link.h"

#include <libusb.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ptpcam/ptp/wire_reader.h"
#include "ptpcam/usb/usb_container.h"

namespace camdata {
namespace ptpcam {
namespace record {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The USB class code for still imaging, which PTP cameras declare on an interface, not necessarily
// on the whole device.
constexpr std::uint8_t kStillImageClass = 6;
// One bulk-in transfer's buffer: a whole number of packets at any speed.
constexpr std::size_t kTransferBytes = std::size_t{64} << 10;
// The most a data phase may hold: what a 32-bit length field says.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFu;

// Zero-padded lower-case hex, so 0x1209 and 1 give "1209:0001": nine characters and the
// terminator, within the 16 bytes.
std::string Ids(std::uint16_t vendor, std::uint16_t product)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", vendor, product);
    return text;
}

// Needs no open handle, so a device that is refused or cannot be opened can still be named in a
// message.
std::string Where(libusb_device *device, std::uint16_t vendor, std::uint16_t product)
{
    char text[64];
    std::snprintf(text, sizeof text, "usb:%03u,%03u (%s)", libusb_get_bus_number(device),
                  libusb_get_device_address(device), Ids(vendor, product).c_str());
    return text;
}

// `which` as VID:PID (four hex digits each) or BUS:DEV (decimal).
struct Wanted {
    // While true, there is no filter and the other fields are not looked at.
    bool any = true;
    // True: `first` and `second` are vendor and product ids. False: they are bus number and device
    // address.
    bool by_ids = false;
    unsigned first = 0;
    unsigned second = 0;
};

// Tells the two forms apart by length before content: "1209:0001" has four hex digits on each side
// and is a pair of ids, while "1:2" or "001:002" falls through to bus and address. "0001:0002"
// therefore counts as ids, although its digits are all decimal.
bool ParseWanted(const std::string &which, Wanted *out, std::string *error)
{
    *out = Wanted{};
    if (which.empty()) {
        return true;
    }
    const std::size_t colon = which.find(':');
    // Without a colon both halves stay empty, which fails both tests below. With two colons the
    // second lands in `b` and fails as a non-digit.
    const std::string a = colon == std::string::npos ? std::string() : which.substr(0, colon);
    const std::string b = colon == std::string::npos ? std::string() : which.substr(colon + 1);
    // The limit of four characters, with the digit check, also means std::stoul below cannot
    // throw: there is always a number, and it is small.
    const auto all = [](const std::string &text, const char *digits) {
        return !text.empty() && text.size() <= 4 &&
               text.find_first_not_of(digits) == std::string::npos;
    };
    out->any = false;
    if (a.size() == 4 && b.size() == 4 && all(a, "0123456789abcdefABCDEF") &&
        all(b, "0123456789abcdefABCDEF")) {
        out->by_ids = true;
        out->first = static_cast<unsigned>(std::stoul(a, nullptr, 16));
        out->second = static_cast<unsigned>(std::stoul(b, nullptr, 16));
        return true;
    }
    if (all(a, "0123456789") && all(b, "0123456789")) {
        out->first = static_cast<unsigned>(std::stoul(a));
        out->second = static_cast<unsigned>(std::stoul(b));
        return true;
    }
    *error = "--usb takes VID:PID (hex, such as 1209:0001) or BUS:DEV (such as 1:2), not '" +
             which + "'";
    return false;
}

// The still-image interface of `device` and its endpoints; false when it
// has none.
struct StillImage {
    // Endpoint addresses of 0 mean "not found": address 0 is the control endpoint, so it cannot be
    // a bulk or interrupt one.
    int interface = -1;
    std::uint8_t bulk_in = 0;
    std::uint8_t bulk_out = 0;
    std::uint8_t interrupt_in = 0;
    std::size_t packet_bytes = 512;
};

// Looks at the first setting of each interface in the active configuration and stops at the first
// still-image one with both bulk pipes. *out may be written even when the result is false, so its
// content counts only on true.
bool FindStillImage(libusb_device *device, StillImage *out)
{
    libusb_config_descriptor *config = nullptr;
    // A device that is not configured has no active descriptor; its first configuration is read
    // instead.
    if (libusb_get_active_config_descriptor(device, &config) != 0 &&
        libusb_get_config_descriptor(device, 0, &config) != 0) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < config->bNumInterfaces && !found; ++i) {
        const libusb_interface &interface = config->interface[i];
        if (interface.num_altsetting < 1 ||
            interface.altsetting[0].bInterfaceClass != kStillImageClass) {
            continue;
        }
        const libusb_interface_descriptor &setting = interface.altsetting[0];
        StillImage image;
        image.interface = setting.bInterfaceNumber;
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor &endpoint = setting.endpoint[e];
            const bool in = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0;
            const int type = endpoint.bmAttributes & 0x03;
            if (type == LIBUSB_TRANSFER_TYPE_BULK && in) {
                image.bulk_in = endpoint.bEndpointAddress;
                // Send needs this size to know when a container ends on a packet boundary. It
                // varies with bus speed, so it is read and not assumed.
                image.packet_bytes = endpoint.wMaxPacketSize;
            } else if (type == LIBUSB_TRANSFER_TYPE_BULK) {
                image.bulk_out = endpoint.bEndpointAddress;
            } else if (type == LIBUSB_TRANSFER_TYPE_INTERRUPT && in) {
                image.interrupt_in = endpoint.bEndpointAddress;
            }
        }
        // The interrupt endpoint is not required: without one the camera can still be used, and
        // Events returns an empty list.
        found = image.bulk_in != 0 && image.bulk_out != 0 && image.packet_bytes != 0;
        *out = image;
    }
    libusb_free_config_descriptor(config);
    return found;
}

// The kernel driver bound to `interface` of `device`, as sysfs names it;
// "" when it cannot be read.
std::string KernelDriver(libusb_device *device, int interface)
{
    // Builds the interface's sysfs name from its place in the bus tree. Bus 1, ports 2 then 3,
    // interface 0 give "1-2.3:1.0", where the 1 after the colon is the configuration number.
    std::uint8_t ports[8];
    const int count = libusb_get_port_numbers(device, ports, sizeof ports);
    if (count <= 0) {
        return "";
    }
    std::string name = std::to_string(libusb_get_bus_number(device)) + "-";
    for (int i = 0; i < count; ++i) {
        name += (i == 0 ? "" : ".") + std::to_string(ports[i]);
    }
    name += ":1." + std::to_string(interface);
    std::error_code ignored;
    // The "driver" link points into the directory of drivers, so the last part of its target is
    // the driver's name. On an error the path is empty and so is the result.
    const fs::path driver = fs::read_symlink("/sys/bus/usb/devices/" + name + "/driver", ignored);
    return driver.empty() ? "" : driver.filename().string();
}

// The programs that hold the device's node open (but this one), as
// "NAME (pid N)"; "" when none can be seen.
std::string Holders(libusb_device *device)
{
    // Compares each process's open descriptors in /proc with the device's usbfs node, for example
    // "/dev/bus/usb/001/002". The three-digit padding matters, because the link targets are
    // compared as whole paths.
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/%03u/%03u", libusb_get_bus_number(device),
                  libusb_get_device_address(device));
    const std::string self = std::to_string(::getpid());
    std::string holders;
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end;
         process.increment(error)) {
        const std::string pid = process->path().filename().string();
        // Entries of /proc that are not all digits are not processes. This process is left out
        // because Open already holds the node when it calls here.
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) {
            continue;
        }
        // A separate error code for each process: a descriptor directory this user may not read
        // skips that process, whereas `error` would end the whole scan.
        std::error_code skip;
        for (fs::directory_iterator fd(process->path() / "fd", skip), fd_end; !skip && fd != fd_end;
             fd.increment(skip)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd->path(), unreadable) == node) {
                std::string name;
                std::getline(std::ifstream(process->path() / "comm"), name);
                holders += (holders.empty() ? "" : ", ") + name + " (pid " + pid + ")";
                // One match is enough; without this a program with the node open twice would be
                // listed twice.
                break;
            }
        }
    }
    return holders;
}

// Index 0 is how a USB descriptor says it has no such string. A failed read gives the same empty
// result, so a missing name never makes Open fail.
std::string Ascii(libusb_device_handle *handle, std::uint8_t index)
{
    unsigned char text[256];
    if (index == 0) {
        return "";
    }
    const int length = libusb_get_string_descriptor_ascii(handle, index, text, sizeof text);
    return length > 0 ? std::string(reinterpret_cast<const char *>(text), static_cast<std::size_t>(length))
                      : std::string();
}

// libusb takes a timeout of 0 as "wait forever", so zero and negative waits become 1 ms.
unsigned int Millis(std::chrono::milliseconds wait)
{
    return wait.count() <= 0 ? 1u : static_cast<unsigned int>(wait.count());
}

}  // namespace

// The order matters: the interface is released through the handle, and the handle must be closed
// before its context goes. interface_ stays -1 until a claim succeeds, so a link whose Open failed
// midway releases only what it got.
UsbLink::~UsbLink()
{
    if (handle_ != nullptr) {
        if (interface_ >= 0) {
            libusb_release_interface(handle_, interface_);
        }
        libusb_close(handle_);
    }
    if (context_ != nullptr) {
        libusb_exit(context_);
    }
}

// Call once per link. On a failure after libusb_open the handle stays in handle_ for the
// destructor to close, while each path past the listing frees the device list itself.
bool UsbLink::Open(const std::string &which, std::string *error)
{
    Wanted wanted;
    if (!ParseWanted(which, &wanted, error)) {
        return false;
    }
    if (libusb_init(&context_) != 0) {
        // Keeps the destructor from calling libusb_exit on a context that was never made.
        context_ = nullptr;
        *error = "libusb cannot start";
        return false;
    }
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0) {
        *error = "libusb cannot list the USB devices";
        return false;
    }
    libusb_device *chosen = nullptr;
    libusb_device_descriptor chosen_descriptor{};
    StillImage image;
    std::string refused;
    for (ssize_t i = 0; i < count && chosen == nullptr; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0) {
            continue;
        }
        // With ids, the first match in libusb's order wins if two equal cameras are connected; bus
        // and address tell them apart.
        const bool named =
            wanted.any ||
            (wanted.by_ids ? descriptor.idVendor == wanted.first && descriptor.idProduct == wanted.second
                           : libusb_get_bus_number(list[i]) == wanted.first &&
                                 libusb_get_device_address(list[i]) == wanted.second);
        if (!named) {
            continue;
        }
        if (!FindStillImage(list[i], &image)) {
            refused = Where(list[i], descriptor.idVendor, descriptor.idProduct) +
                      " has no still-image interface";
            continue;
        }
        chosen = list[i];
        chosen_descriptor = descriptor;
    }
    if (chosen == nullptr) {
        libusb_free_device_list(list, 1);
        *error = !refused.empty() ? refused
                 : wanted.any     ? "no USB camera (a device with a still-image interface) is connected"
                                  : "no USB device is " + which;
        return false;
    }
    device_ = Where(chosen, chosen_descriptor.idVendor, chosen_descriptor.idProduct);
    const int opened = libusb_open(chosen, &handle_);
    if (opened != 0) {
        handle_ = nullptr;
        *error = "cannot open " + device_ + ": " + libusb_strerror(static_cast<libusb_error>(opened)) +
                 (opened == LIBUSB_ERROR_ACCESS ? " (its node's permissions refuse this user)" : "");
        libusb_free_device_list(list, 1);
        return false;
    }
    // Only 1 means a driver is bound. 0 and error codes go on to the claim below, which reports
    // its own failure. The driver is not detached here; the user is asked to do it.
    if (libusb_kernel_driver_active(handle_, image.interface) == 1) {
        const std::string driver = KernelDriver(chosen, image.interface);
        *error = device_ + " is held by the kernel driver " +
                 (driver.empty() ? std::string("bound to it") : "\"" + driver + "\"") +
                 " on its still-image interface " + std::to_string(image.interface) +
                 "; unbind it (or unload its module) and record again";
        libusb_free_device_list(list, 1);
        return false;
    }
    const int claimed = libusb_claim_interface(handle_, image.interface);
    if (claimed != 0) {
        // Scanning /proc helps only when the interface is busy; for other errors libusb's text
        // says more.
        const std::string holders = claimed == LIBUSB_ERROR_BUSY ? Holders(chosen) : "";
        *error = claimed == LIBUSB_ERROR_BUSY
                     ? device_ + " is in use by another program" +
                           (holders.empty() ? std::string() : ": " + holders) +
                           "; close it (a desktop's camera monitor often holds cameras) and "
                           "record again"
                     : "cannot claim the still-image interface of " + device_ + ": " +
                           libusb_strerror(static_cast<libusb_error>(claimed));
        libusb_free_device_list(list, 1);
        return false;
    }
    // Freed this late because `chosen` belongs to the list and KernelDriver and Holders still use
    // it. From here the open handle keeps its own reference to the device.
    libusb_free_device_list(list, 1);
    // Set only after the claim, since the destructor takes a value of 0 or more to mean the
    // interface must be released.
    interface_ = image.interface;
    bulk_in_ = image.bulk_in;
    bulk_out_ = image.bulk_out;
    interrupt_in_ = image.interrupt_in;
    packet_bytes_ = image.packet_bytes;
    identity_.transport = "usb";
    identity_.vendor_id = chosen_descriptor.idVendor;
    identity_.product_id = chosen_descriptor.idProduct;
    // String descriptors are requested from the device itself, so they need the open handle,
    // unlike the ids above.
    identity_.manufacturer = Ascii(handle_, chosen_descriptor.iManufacturer);
    identity_.product = Ascii(handle_, chosen_descriptor.iProduct);
    identity_.serial = Ascii(handle_, chosen_descriptor.iSerialNumber);
    identity_.name = identity_.product;
    return true;
}

// Sends one whole container per call, split into transfers of at most kTransferBytes. Each full
// chunk is a whole number of packets, so the camera sees no short packet, and hence no end, before
// the last one.
bool UsbLink::Send(const std::vector<std::uint8_t> &bytes, std::string *error)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::size_t chunk = std::min(bytes.size() - sent, kTransferBytes);
        int done = 0;
        // libusb uses one function for both directions, so it takes a non-const pointer; on an out
        // endpoint the bytes are only read. `deadline` applies to each transfer, not to the whole
        // container.
        const int result = libusb_bulk_transfer(handle_, bulk_out_, const_cast<std::uint8_t *>(bytes.data() + sent),
                                                static_cast<int>(chunk), &done, Millis(deadline));
        if (result != 0) {
            *error = "sending to " + device_ + " failed: " + libusb_strerror(static_cast<libusb_error>(result));
            return false;
        }
        sent += static_cast<std::size_t>(done);
    }
    // A container of whole packets ends with a zero-length one.
    if (bytes.size() % packet_bytes_ == 0) {
        int done = 0;
        std::uint8_t none = 0;
        const int result = libusb_bulk_transfer(handle_, bulk_out_, &none, 0, &done, Millis(deadline));
        if (result != 0) {
            *error = "sending to " + device_ + " failed: " + libusb_strerror(static_cast<libusb_error>(result));
            return false;
        }
    }
    return true;
}

bool UsbLink::Receive(std::size_t most, std::vector<std::uint8_t> *bytes, std::string *error)
{
    // The buffer is given its full size first, because libusb writes straight into it, and is then
    // cut to the count that came. A count of 0 is a success: Transact meets it as the zero-length
    // end of a data phase.
    bytes->assign(most, 0);
    int done = 0;
    const int result = libusb_bulk_transfer(handle_, bulk_in_, bytes->data(), static_cast<int>(most),
                                            &done, Millis(deadline));
    if (result != 0) {
        *error = result == LIBUSB_ERROR_TIMEOUT
                     ? device_ + " did not answer within " + std::to_string(deadline.count()) + " ms"
                     : "reading from " + device_ + " failed: " +
                           libusb_strerror(static_cast<libusb_error>(result));
        return false;
    }
    bytes->resize(static_cast<std::size_t>(done));
    return true;
}

// Returns true once a well-formed response is in, whatever its code; the caller must look at
// out->response to learn if the camera accepted the operation. False means the exchange itself
// broke, with *out perhaps partly filled.
bool UsbLink::Transact(std::uint16_t code, const std::vector<std::uint32_t> &params,
                       const std::vector<std::uint8_t> *data_out, RecordedTransaction *out,
                       std::string *error)
{
    *out = NextTransaction(code, params);
    const std::uint32_t tid = out->transaction_id;
    OperationRequest request;
    request.code = code;
    request.transaction_id = tid;
    // Bounds the copy below to kMaxOperationParams; parameters past that are not sent.
    request.param_count = std::min(params.size(), kMaxOperationParams);
    std::copy(params.begin(), params.begin() + static_cast<std::ptrdiff_t>(request.param_count),
              request.params);
    std::vector<std::uint8_t> command;
    AppendCommandContainer(&command, request);
    if (!Send(command, error)) {
        return false;
    }
    // Null means the operation has no data phase. A pointer to an empty vector still sends one, a
    // container of just the header.
    if (data_out != nullptr) {
        out->has_data_out = true;
        out->data_out = *data_out;
        std::vector<std::uint8_t> data;
        AppendDataContainerHeader(&data, code, tid, data_out->size());
        // Header and payload go out as one buffer, so Send judges the need for a zero-length end
        // by the length of the whole container.
        data.insert(data.end(), data_out->begin(), data_out->end());
        if (!Send(data, error)) {
            return false;
        }
    }
    // Takes at most one data container and then the response. Each pass starts on a new transfer,
    // so a data phase must be read to its end before `continue`, or its remaining bytes would be
    // parsed as a header.
    for (;;) {
        std::vector<std::uint8_t> bytes;
        if (!Receive(kTransferBytes, &bytes, error)) {
            return false;
        }
        ContainerHeader header;
        if (bytes.empty()) {
            continue;  // the zero-length end of a data phase
        }
        if (!ParseContainerHeader(bytes.data(), bytes.size(), &header) || header.transaction_id != tid) {
            *error = device_ + " sent a malformed container, or one of another transaction";
            return false;
        }
        if (header.type == kContainerData) {
            bool unknown = false;
            if (out->has_data_in || !ParseDataHeader(bytes.data(), bytes.size(), &header, &unknown)) {
                *error = device_ + " sent a malformed or second data container";
                return false;
            }
            // With no stated length the total is only an upper bound, and a short transfer is what
            // ends the phase.
            const std::uint64_t total = unknown ? kMaxDataBytes : header.length - kContainerHeaderBytes;
            out->has_data_in = true;
            out->data_in.assign(bytes.begin() + kContainerHeaderBytes, bytes.end());
            // A transfer shorter than the buffer ends the phase. For 100000 bytes of data the
            // container is 100012: the first transfer brings 65536, of which 65524 are data, and
            // the second brings the other 34476 and is short.
            bool short_packet = bytes.size() < kTransferBytes;
            while (!short_packet && out->data_in.size() < total) {
                if (!Receive(kTransferBytes, &bytes, error)) {
                    return false;
                }
                out->data_in.insert(out->data_in.end(), bytes.begin(), bytes.end());
                short_packet = bytes.size() < kTransferBytes;
            }
            // Catches both too few bytes, after an early short transfer, and too many, since the
            // last transfer is added whole.
            if (!unknown && out->data_in.size() != total) {
                *error = device_ + " sent " + std::to_string(out->data_in.size()) +
                         " bytes of data where its container said " + std::to_string(total);
                return false;
            }
            continue;
        }
        // A response must fit one transfer exactly: the stated length equals what came, and after
        // the header there are only whole 32-bit parameters, up to the maximum.
        if (header.type != kContainerResponse || header.length != bytes.size() ||
            (bytes.size() - kContainerHeaderBytes) % 4 != 0 ||
            bytes.size() > kContainerHeaderBytes + 4 * kMaxOperationParams) {
            *error = device_ + " sent container type " + std::to_string(header.type) +
                     " where a response belongs";
            return false;
        }
        WireReader reader(bytes.data() + kContainerHeaderBytes, bytes.size() - kContainerHeaderBytes);
        std::uint32_t param = 0;
        while (reader.U32(&param)) {
            out->response_params.push_back(param);
        }
        out->response = header.code;
        return true;
    }
}

// Collects events until a transfer fails, which is normally the timeout when `wait` has run out.
// Other failures end it the same way without a message, and events gathered so far are returned.
std::vector<RecordedEvent> UsbLink::Events(std::chrono::milliseconds wait)
{
    std::vector<RecordedEvent> events;
    if (interrupt_in_ == 0) {
        return events;
    }
    const Clock::time_point until = Clock::now() + wait;
    for (;;) {
        // The time left shrinks with each event, so a run of events does not restart the wait. At
        // zero or below, Millis makes it 1 ms, so even a wait of 0 polls the pipe once.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        // The 8 spare bytes let a container slightly over the maximum arrive, to be turned away by
        // the size check below.
        std::uint8_t bytes[kMaxEventContainerBytes + 8];
        int done = 0;
        if (libusb_interrupt_transfer(handle_, interrupt_in_, bytes, sizeof bytes, &done, Millis(left)) != 0) {
            return events;
        }
        ContainerHeader header;
        const auto size = static_cast<std::size_t>(done);
        // A malformed event is dropped and reading goes on, unlike in Transact, where a malformed
        // container ends the exchange.
        if (!ParseContainerHeader(bytes, size, &header) || header.type != kContainerEvent ||
            header.length != size || size > kMaxEventContainerBytes) {
            continue;
        }
        RecordedEvent recorded;
        recorded.code = header.code;
        // The transaction id in the event's header, kept so that the event can be placed relative
        // to the transactions.
        recorded.after = header.transaction_id;
        WireReader reader(bytes + kContainerHeaderBytes, size - kContainerHeaderBytes);
        std::uint32_t param = 0;
        while (reader.U32(&param)) {
            recorded.params.push_back(param);
        }
        events.push_back(std::move(recorded));
    }
}

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata
