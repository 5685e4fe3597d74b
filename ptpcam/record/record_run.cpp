/*
 * Runs `camdata record` from its arguments to its exit code. RunRecord reads the words through the
 * option table, checks that they fit together, and then takes one of two paths. RunListen serves
 * as a proxy until a signal sets g_stop; otherwise a camera is connected over USB or TCP and
 * walked by ProbeCamera through the common PtpLink. Both paths write through a RecordingWriter,
 * lend a local Redactor when --redact is given, and report on standard error, which leaves
 * standard output to the help text.
 */
#include "ptpcam/record/record_run.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ptpcam/record/camera_link.h"
#include "ptpcam/record/camera_probe.h"
#include "ptpcam/record/camera_proxy.h"
#include "ptpcam/record/record_option_table.h"
#ifdef CAMDATA_RECORD_USB
#include "ptpcam/record/usb_link.h"
#endif
#include "ptpcam/recording/recording_writer.h"

namespace camdata::ptpcam::record {

namespace {

// What --redact replaced, and what it left out, on standard error.
void SayRedacted(const Redactor &redactor)
{
    // An empty summary is still reported, as "nothing", so that the user of --redact can tell that
    // it ran and found nothing to replace.
    const std::string replaced = redactor.Summary();
    std::fprintf(stderr, "camdata record: redacted: %s\n",
                 replaced.empty() ? "nothing (no serial number, owner's text or location)"
                                  : replaced.c_str());
    const std::string left_out = redactor.LeftOut();
    if (!left_out.empty()) {
        std::fprintf(stderr,
                     "camdata record: not recorded (not a JPEG or TIFF, or its EXIF cannot be "
                     "read, so its location cannot be removed): %s\n",
                     left_out.c_str());
    }
}

// Returns the exit code for a usage error, so that a caller can report and leave in one statement.
int Usage(const std::string &error)
{
    std::fprintf(stderr, "camdata record: %s (see camdata record --help)\n", error.c_str());
    return 2;
}

// Set by the signal handler and read by the proxy through ProxyOptions::stop. It is at file scope
// because a signal handler gets no argument of its own to reach it by.
std::atomic<bool> g_stop{false};

extern "C" void StopProxy(int) { g_stop.store(true); }

// The proxy, until SIGINT or SIGTERM.
int RunListen(const RecordOptions &options)
{
    RecordingWriter writer;
    std::string error;
    if (!writer.Open(options.out, "proxy", &error)) {
        std::fprintf(stderr, "camdata record: %s\n", error.c_str());
        return 1;
    }
    ProxyOptions proxy;
    proxy.listen_host = options.listen_host;
    proxy.listen_port = options.listen_port;
    proxy.camera_host = options.camera_host;
    proxy.camera_port = options.camera_port;
    proxy.stop = &g_stop;
    // Lives in this scope because the proxy gets only a pointer to it, and its counts are read
    // after RunProxy returns.
    Redactor redactor;
    if (options.redact) {
        proxy.redactor = &redactor;
    }
    // Prints the port it is passed, not options.listen_port, which may be the 0 that asks for a
    // free one.
    proxy.listening = [&](std::uint16_t port) {
        std::fprintf(stderr, "camdata record: recording %s:%u on %s:%u\n",
                     options.camera_host.c_str(), static_cast<unsigned>(options.camera_port),
                     options.listen_host.c_str(), static_cast<unsigned>(port));
    };
    // The empty braces leave sa_flags at 0, so SA_RESTART is not set: a blocking call such as
    // accept or poll can then return with EINTR on the signal instead of carrying on.
    struct sigaction stop {};
    stop.sa_handler = StopProxy;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    ProxyCount count;
    if (!RunProxy(proxy, writer, &count, &error)) {
        std::fprintf(stderr, "camdata record: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "camdata record: recorded to %s: %zu hosts, %zu transactions, %zu events\n",
                 options.out.c_str(), count.hosts, count.transactions, count.events);
    if (options.redact) {
        SayRedacted(redactor);
    }
    // The counts above are printed either way; a failure to write shows in the exit code.
    return writer.ok() ? 0 : 1;
}

}  // namespace

int RunRecord(int argc, char **argv)
{
    RecordOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const RecordOption *found = nullptr;
        // The whole word must match, so "--out=FILE" is an unknown option: a value is always a
        // word of its own.
        for (const RecordOption &option : RecordOptionTable()) {
            if (word == std::string("--") + option.name) {
                found = &option;
            }
        }
        if (found == nullptr) {
            return Usage("unknown option '" + word + "'");
        }
        std::string value;
        // The '[' that the usage shows also drives the parsing. In "--usb --probe" the next word
        // starts with '-', so --usb gets an empty value and --probe is read as an option; in
        // "--usb 1:4 --probe" the value is "1:4".
        const bool optional = found->value != nullptr && found->value[0] == '[';
        if (optional) {
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                value = argv[++i];
            }
        } else if (found->value != nullptr) {
            if (i + 1 >= argc) {
                return Usage(word + " needs a value");
            }
            // A required value is taken whatever it starts with, so "--out --probe" names a file
            // "--probe".
            value = argv[++i];
        }
        std::string error;
        if (!found->read(value, &options, &error)) {
            return Usage(error);
        }
    }
    // Tested after the loop but before the combination checks: --help needs no other option, yet a
    // bad word anywhere on the line is still a usage error.
    if (options.help) {
        std::fputs(RecordUsage().c_str(), stdout);
        return 0;
    }
    // The first test is true when --camera and --usb are both given or both missing: with both,
    // false == false; with neither, true == true. The last does the same for --probe and --listen.
    // Past this point there is one camera, one mode and an output name.
    if (options.camera_host.empty() == !options.usb || options.out.empty() ||
        options.probe == options.listen) {
        return Usage("a recording needs --camera HOST:PORT or --usb, --probe or --listen "
                     "HOST:PORT, and --out FILE");
    }
    if (options.usb && options.listen) {
        return Usage("--usb records by --probe: the proxy is for PTP/IP");
    }
    if (options.listen) {
        return RunListen(options);
    }

    std::string error;
    // Held by the base class so that the walk below is the same for both transports. Each branch
    // below either fills it or returns, so it is not null when it is dereferenced.
    std::unique_ptr<PtpLink> connected;
    if (options.usb) {
#ifdef CAMDATA_RECORD_USB
        auto usb = std::make_unique<UsbLink>();
        if (!usb->Open(options.usb_device, &error)) {
            std::fprintf(stderr, "camdata record: %s\n", error.c_str());
            return 1;
        }
        connected = std::move(usb);
#else
        std::fprintf(stderr, "camdata record: --usb: this camdata was built without libusb "
                             "(libusb-1.0-0-dev), so without USB\n");
        return 1;
#endif
    } else {
        auto tcp = std::make_unique<CameraLink>();
        if (!tcp->Connect(options.camera_host, options.camera_port, &error)) {
            std::fprintf(stderr, "camdata record: %s\n", error.c_str());
            return 1;
        }
        connected = std::move(tcp);
    }
    PtpLink &link = *connected;
    RecordingWriter writer;
    // Opened after the camera has answered, so a failed connection ends the run before the output
    // is touched.
    if (!writer.Open(options.out, "probe", &error)) {
        std::fprintf(stderr, "camdata record: %s\n", error.c_str());
        return 1;
    }
    ProbeCount count;
    Redactor redactor;
    // A copy, so that the redactor's address goes into the walk's options and not into the parsed
    // ones.
    ProbeOptions probe = options.probe_options;
    if (options.redact) {
        probe.redactor = &redactor;
    }
    if (!ProbeCamera(link, probe, writer, &count, &error)) {
        std::fprintf(stderr, "camdata record: %s (the recording holds what came before)\n",
                     error.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "camdata record: recorded \"%s\" to %s: %zu properties, %zu storages, "
                 "%zu objects, %zu files, %zu events\n",
                 link.identity().name.c_str(), options.out.c_str(), count.properties,
                 count.storages, count.objects, count.files, count.events);
    if (options.redact) {
        SayRedacted(redactor);
    }
    return 0;
}

}  // namespace camdata::ptpcam::record
