#include "ptpcam/record/record_run.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "ptpcam/ptpip/host_port.h"
#include "ptpcam/record/camera_link.h"
#include "ptpcam/record/camera_probe.h"
#include "ptpcam/record/camera_proxy.h"
#include "ptpcam/recording/recording_writer.h"

namespace camdata::ptpcam::record {

namespace {

struct RecordOptions {
    std::string camera_host;
    std::uint16_t camera_port = 0;
    bool probe = false;
    bool listen = false;
    std::string listen_host;
    std::uint16_t listen_port = 0;
    std::string out;
    ProbeOptions probe_options;
    bool redact = false;
    bool help = false;
};

using OptionReader = bool (*)(const std::string &value, RecordOptions *options, std::string *error);

bool ReadCamera(const std::string &value, RecordOptions *o, std::string *error)
{
    if (!SplitHostPort(value, &o->camera_host, &o->camera_port) || o->camera_port == 0) {
        *error = "--camera takes HOST:PORT with a port from 1 to 65535, not '" + value + "'";
        return false;
    }
    return true;
}

bool ReadProbe(const std::string &, RecordOptions *o, std::string *)
{
    o->probe = true;
    return true;
}

bool ReadListen(const std::string &value, RecordOptions *o, std::string *error)
{
    if (!SplitHostPort(value, &o->listen_host, &o->listen_port)) {
        *error = "--listen takes HOST:PORT (port 0 picks a free one), not '" + value + "'";
        return false;
    }
    o->listen = true;
    return true;
}

bool ReadOut(const std::string &value, RecordOptions *o, std::string *error)
{
    if (value.empty()) {
        *error = "--out takes a file name";
        return false;
    }
    o->out = value;
    return true;
}

bool ReadObjects(const std::string &value, RecordOptions *o, std::string *error)
{
    struct Row {
        const char *name;
        ObjectContents contents;
    };
    static const Row kRows[] = {
        {"all",    ObjectContents::kAll},
        {"thumbs", ObjectContents::kThumbs},
        {"none",   ObjectContents::kNone},
    };
    for (const Row &row : kRows) {
        if (value == row.name) {
            o->probe_options.objects = row.contents;
            return true;
        }
    }
    *error = "--objects takes all, thumbs or none, not '" + value + "'";
    return false;
}

bool ReadWait(const std::string &value, RecordOptions *o, std::string *error)
{
    char *end = nullptr;
    const unsigned long ms = std::strtoul(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || ms > 60000 || value[0] == '-') {
        *error = "--event-wait takes milliseconds from 0 to 60000, not '" + value + "'";
        return false;
    }
    o->probe_options.event_wait = std::chrono::milliseconds(ms);
    return true;
}

bool ReadRedact(const std::string &, RecordOptions *o, std::string *)
{
    o->redact = true;
    return true;
}

bool ReadHelp(const std::string &, RecordOptions *o, std::string *)
{
    o->help = true;
    return true;
}

struct RecordOption {
    const char *name;   // without the dashes
    const char *value;  // the value's name; null for a flag
    OptionReader read;
    const char *help;
};

const RecordOption kOptions[] = {
    {"camera",     "HOST:PORT",        ReadCamera,  "the camera's PTP/IP address (required)"},
    {"probe",      nullptr,            ReadProbe,   "walk the camera: DeviceInfo, properties, storages, objects, events"},
    {"listen",     "HOST:PORT",        ReadListen,  "be a proxy for hosts on HOST:PORT, recording what the camera answers"},
    {"out",        "FILE",             ReadOut,     "the recording (its object files go to FILE.objects/)"},
    {"objects",    "all|thumbs|none",  ReadObjects, "which object contents to record (default thumbs)"},
    {"event-wait", "MS",               ReadWait,    "how long to wait for events at the end (default 1000)"},
    {"redact",     nullptr,            ReadRedact,  "replace the serial number and the owner's texts with stand-ins"},
    {"help",       nullptr,            ReadHelp,    "this text"},
};

void PrintUsage(std::FILE *to)
{
    std::fprintf(to, "usage: camdata record --camera HOST:PORT --probe --out FILE\n"
                     "                      [--objects all|thumbs|none] [--event-wait MS] [--redact]\n"
                     "       camdata record --camera HOST:PORT --listen HOST:PORT --out FILE\n");
    for (const RecordOption &option : kOptions) {
        const std::string words =
            std::string("--") + option.name + (option.value ? std::string(" ") + option.value : "");
        std::fprintf(to, "  %-28s %s\n", words.c_str(), option.help);
    }
}

int Usage(const std::string &error)
{
    std::fprintf(stderr, "camdata record: %s (see camdata record --help)\n", error.c_str());
    return 2;
}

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
    proxy.listening = [&](std::uint16_t port) {
        std::fprintf(stderr, "camdata record: recording %s:%u on %s:%u\n",
                     options.camera_host.c_str(), static_cast<unsigned>(options.camera_port),
                     options.listen_host.c_str(), static_cast<unsigned>(port));
    };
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
    return writer.ok() ? 0 : 1;
}

}  // namespace

int RunRecord(int argc, char **argv)
{
    RecordOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const RecordOption *found = nullptr;
        for (const RecordOption &option : kOptions) {
            if (word == std::string("--") + option.name) {
                found = &option;
            }
        }
        if (found == nullptr) {
            return Usage("unknown option '" + word + "'");
        }
        std::string value;
        if (found->value != nullptr) {
            if (i + 1 >= argc) {
                return Usage(word + " needs a value");
            }
            value = argv[++i];
        }
        std::string error;
        if (!found->read(value, &options, &error)) {
            return Usage(error);
        }
    }
    if (options.help) {
        PrintUsage(stdout);
        return 0;
    }
    if (options.camera_host.empty() || options.out.empty() || options.probe == options.listen) {
        return Usage("a recording needs --camera HOST:PORT, --probe or --listen HOST:PORT, and --out FILE");
    }
    // A proxy passes what the camera says on unchanged, and object bytes
    // may carry an EXIF location that is not cleaned: a redacted recording
    // is a probe's, with thumbnails at most.
    if (options.redact && options.listen) {
        return Usage("--redact is for --probe: a proxy records what passes unchanged");
    }
    if (options.redact && options.probe_options.objects == ObjectContents::kAll) {
        return Usage("--redact keeps no object bytes (their EXIF location is not cleaned): "
                     "give --objects thumbs or none");
    }
    if (options.listen) {
        return RunListen(options);
    }

    CameraLink link;
    std::string error;
    if (!link.Connect(options.camera_host, options.camera_port, &error)) {
        std::fprintf(stderr, "camdata record: %s\n", error.c_str());
        return 1;
    }
    RecordingWriter writer;
    if (!writer.Open(options.out, "probe", &error)) {
        std::fprintf(stderr, "camdata record: %s\n", error.c_str());
        return 1;
    }
    ProbeCount count;
    Redactor redactor;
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
        const std::string replaced = redactor.Summary();
        std::fprintf(stderr, "camdata record: redacted: %s\n",
                     replaced.empty() ? "nothing (no serial number or owner's text)" : replaced.c_str());
    }
    return 0;
}

}  // namespace camdata::ptpcam::record
