// GetObject from the test camera over loopback, against the same bytes sent
// over a plain loopback TCP connection. The camera serves one image made at
// the largest size any catalogue model lists; the client asks for it and
// reads every byte (Start Data, the Data packets, End Data, the response)
// into one buffer. The limit is a server thread that answers a one-byte
// request with the same bytes in one send, read the same way.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "against_limit.h"
#include "bench_registry.h"
#include "known_names.h"
#include "ptpcam/camera/camera.h"
#include "ptpcam/images/image_maker.h"
#include "ptpcam/images/model_sizes.h"
#include "ptpcam/camera/library_property_source.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/storage/object_store.h"
#include "ptpcam/ptpip/packet.h"
#include "ptpcam/ptpip/server.h"

namespace camdata::bench {

namespace {

using namespace camdata::ptpcam;

// The most GetObject may cost against the plain connection: a median ratio of exactly 2 still
// meets the goal.
constexpr double kGoalTwice = 2.0;

// Ends the whole program, from whichever thread calls it. Because it does not return, callers go
// on without checking a result, and Transact needs no value after its loop.
[[noreturn]] void Fail(const std::string &why)
{
    std::fprintf(stderr, "bench: ptpcam: %s\n", why.c_str());
    std::exit(1);
}

// Gives a connected blocking socket that the caller owns and closes. The result needs no check,
// since a failure ends the program here.
int Connect(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        Fail("cannot connect to the loopback port");
    }
    // Requests are small. Without TCP_NODELAY the kernel may hold a small segment back until
    // earlier data is acknowledged, and that wait would count as transfer time.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return fd;
}

void SendAll(int fd, const std::uint8_t *data, std::size_t size)
{
    // send may take only part of the bytes, so the pointer and the rest move on by what it took.
    while (size != 0) {
        // With MSG_NOSIGNAL a closed peer shows up as an error return that Fail can report, where
        // SIGPIPE would end the program with no message.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            Fail("send failed");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Fills exactly `size` bytes however TCP splits the stream, so every caller must know the length
// beforehand. A size of 0 returns at once, which lets an empty packet body pass. A recv of 0 means
// that the peer closed.
void ReadAll(int fd, std::uint8_t *data, std::size_t size)
{
    while (size != 0) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n <= 0) {
            Fail("the connection closed early");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Builds the value from single bytes, low byte first, so `p` needs no alignment and the host's
// byte order does not matter: 16 00 00 00 gives 22. The casts come before the shifts because a
// byte of 128 or more shifted by 24 would not fit an int.
std::uint32_t U32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Puts length and type, four bytes each and low byte first, before the payload. The length counts
// these 8 bytes too: a payload of 14 bytes makes a packet of length 22, and readers take 8 off
// again to find the body.
std::vector<std::uint8_t> Packet(std::uint32_t type, const std::vector<std::uint8_t> &payload)
{
    std::vector<std::uint8_t> p;
    const std::uint32_t length = static_cast<std::uint32_t>(8 + payload.size());
    for (std::uint32_t v : {length, type}) {
        for (int i = 0; i < 4; ++i) {
            p.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

std::vector<std::uint8_t> Request(std::uint16_t code, std::uint32_t tid,
                                  std::vector<std::uint32_t> params)
{
    // The fixed part is 6 bytes: the value 1 in four, then the operation code in two. With the
    // transaction id and one parameter the payload comes to 6 + 4 + 4 = 14 bytes.
    std::vector<std::uint8_t> payload = {1, 0, 0, 0, static_cast<std::uint8_t>(code),
                                         static_cast<std::uint8_t>(code >> 8)};
    // The id goes in front of the parameters so that one loop writes them all. `params` is the
    // function's own copy, so the caller's list stays as it was.
    params.insert(params.begin(), tid);
    for (std::uint32_t v : params) {
        for (int i = 0; i < 4; ++i) {
            payload.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    return Packet(kOperationRequest, payload);
}

// One transaction as a client reads it: the data phase's bytes straight
// into `data` (which must have room), then the response code.
std::uint16_t Transact(int fd, const std::vector<std::uint8_t> &request, std::vector<std::uint8_t> *data,
                       std::size_t *data_size)
{
    // One transaction at a time: the request goes out whole, then packets are read until the
    // response. Nothing of this exchange is left in the socket for the next call to trip over.
    SendAll(fd, request.data(), request.size());
    *data_size = 0;
    for (;;) {
        // The first 8 bytes are the length and type of any packet; the last 4 are room for the
        // transaction id that Data and End Data carry before their bytes.
        std::uint8_t header[12];
        ReadAll(fd, header, 8);
        const std::uint32_t length = U32(header);
        const std::uint32_t type = U32(header + 4);
        if (type == kOperationResponse) {
            // The body is read to its end, parameters included, though only the code in its first
            // two bytes is used. Bytes left behind would be taken for the next packet's header.
            std::vector<std::uint8_t> rest(length - 8);
            ReadAll(fd, rest.data(), rest.size());
            return static_cast<std::uint16_t>(rest[0] | rest[1] << 8);
        }
        if (type == kStartData) {
            std::uint8_t start[12];
            ReadAll(fd, start, 12);
            // The total follows the 4-byte transaction id. Only its low 32 bits are read, so an
            // object fetched this way must be smaller than 4 GiB.
            const std::size_t total = U32(start + 4);
            // The buffer grows but never shrinks here, so a reused one costs no new allocation.
            // Callers must go by `*data_size`, as `data->size()` may be larger.
            if (data->size() < total) {
                data->resize(total);
            }
            continue;
        }
        // End Data may carry bytes of its own, so it is handled like Data. One of length 12 has
        // none and adds 0.
        if (type == kData || type == kEndData) {
            ReadAll(fd, header + 8, 4);
            const std::size_t n = length - 12;
            // Checked before the read, because ReadAll would otherwise write past the end of the
            // buffer.
            if (*data_size + n > data->size()) {
                Fail("more data than Start Data announced");
            }
            ReadAll(fd, data->data() + *data_size, n);
            *data_size += n;
            continue;
        }
        Fail("unexpected packet type " + std::to_string(type));
    }
}

// The limit: a thread that answers each one-byte request with the bytes,
// over a plain loopback TCP connection of its own.
struct PlainSender {
    // A copy of its own, which the sending thread reads for as long as it runs.
    std::vector<std::uint8_t> bytes;
    int listener = -1;
    // The benchmark's end of the connection; the thread holds the accepted end.
    int client = -1;
};

// Left running for the program's life, like the camera.
PlainSender *StartPlain(const std::vector<std::uint8_t> &bytes)
{
    // Never deleted, since the detached thread goes on using it.
    auto *p = new PlainSender;
    p->bytes = bytes;
    p->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one and getsockname writes it back into
    // `address` for the Connect below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(p->listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(p->listener, 1) != 0 ||
        ::getsockname(p->listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        Fail("cannot listen for the plain connection");
    }
    // Serves one connection. The socket already listens, so Connect can succeed before this thread
    // reaches accept. Each byte received brings one full copy, whatever its value, and the loop
    // ends when the client closes.
    std::thread([p] {
        const int fd = ::accept(p->listener, nullptr, nullptr);
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::uint8_t ask = 0;
        while (::recv(fd, &ask, 1, 0) == 1) {
            SendAll(fd, p->bytes.data(), p->bytes.size());
        }
        ::close(fd);
    }).detach();
    p->client = Connect(ntohs(address.sin_port));
    return p;
}

// An object the camera serves: its handle, the bytes GetObject must give,
// and the plain sender of the same bytes.
struct ServedObject {
    ObjectHandle handle = 0;
    // Filled from the camera's own reply during setup, then used as the expected result of the
    // timed calls.
    std::vector<std::uint8_t> bytes;
    PlainSender *plain = nullptr;
};

// The camera, its objects and a client past OpenSession: the image at the
// largest catalogue size, and a file of 16 MiB.
struct CameraUnderTest {
    std::string model;
    ImageSize size;
    // Camera() fills these from the bottom up: the camera is made from the source, the state from
    // the camera and the store, and the server's sessions from the state.
    std::unique_ptr<LibraryPropertySource> source;
    std::unique_ptr<EmulatedCamera> camera;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Server> server;
    std::thread thread;
    int client = -1;
    ServedObject image;
    ServedObject large;
    // Raised before each use, so the first timed request carries 11, clear of the ids 1 and 2 that
    // setup uses.
    std::uint32_t tid = 10;
    std::string error;  // empty once set up
};

// Records why the camera could not be set up; the benchmark then reports
// it instead of a time.
CameraUnderTest *Refused(CameraUnderTest *c, const std::string &why)
{
    // The object is kept with its error, so later calls of Camera() find the same reason and setup
    // is not tried again.
    c->error = why;
    return c;
}

// Sets everything up on the first call and gives the same object afterwards, so the benchmarks
// share one camera, one client connection and one run of transaction ids.
CameraUnderTest &Camera()
{
    static CameraUnderTest *made = [] {
        auto *c = new CameraUnderTest;
        for (const std::string &name : KnownNames()) {
            const ModelSizes sizes = ReadModelSizes(name);
            // Takes the first entry as the largest, so the list must not be empty and must start
            // with its largest size.
            const ImageSize &largest = sizes.sizes.front();
            // The areas are compared in 64 bits, as 70000 x 70000 is already past 32 bits. The
            // strict comparison keeps the first model when two are equal.
            if (sizes.from_catalogue &&
                std::uint64_t{largest.width} * largest.height >
                    std::uint64_t{c->size.width} * c->size.height) {
                c->model = name;
                c->size = largest;
            }
        }
        if (c->model.empty()) {
            return Refused(c, "no catalogue model lists an image size");
        }
        c->source = std::make_unique<LibraryPropertySource>(c->model, false, 0);
        c->camera = std::make_unique<EmulatedCamera>(*c->source, c->model);
        c->store = std::make_unique<ObjectStore>();
        ImageRequest wanted;
        wanted.model_name = c->model;
        wanted.width = c->size.width;
        wanted.height = c->size.height;
        wanted.image_number = 1;
        AddedObjects added;
        if (c->store->Add(0, ImageMaker().Make(wanted), &added) != kRcOk) {
            return Refused(c, "the store refused the image");
        }
        // Saved now because the second Add reuses `added`.
        c->image.handle = added.image;
        // A file the size of a large camera JPEG, its bytes not all alike.
        MadeImage large = ImageMaker().Make(wanted);
        large.jpeg.resize(std::size_t{16} << 20);
        for (std::size_t i = 0; i < large.jpeg.size(); ++i) {
            // Takes bits 24 to 31 of the product, so neighbouring bytes differ: i = 0, 1, 2, 3
            // gives 0, 158, 60, 218.
            large.jpeg[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
        }
        if (c->store->Add(0, std::move(large), &added) != kRcOk) {
            return Refused(c, "the store refused the large file");
        }
        c->large.handle = added.image;
        CameraSetup setup;
        setup.store = c->store.get();
        c->state = std::make_unique<CameraState>(*c->camera, std::move(setup));

        ServerConfig config;
        config.port = 0;
        config.identity = IdentityOf(*c->camera);
        config.sessions = Session::Factory(*c->state);
        c->server = std::make_unique<Server>(config);
        std::string error;
        // Listen comes before both the thread and port(): port 0 in the config leaves the choice
        // of port open until then, and a client can connect as soon as the socket listens.
        if (!c->server->Listen(&error)) {
            return Refused(c, error);
        }
        c->thread = std::thread([c] { c->server->Run(); });
        c->thread.detach();

        c->client = Connect(c->server->port());
        // A GUID, an empty name, protocol version 1.0.
        std::vector<std::uint8_t> init(16 + 2 + 4, 0);
        for (std::size_t i = 0; i < 16; ++i) {
            init[i] = 0x42;
        }
        // Byte 20, the low byte of the version's upper half: bytes 18 to 21 read 00 00 01 00,
        // which is 0x00010000.
        init[16 + 2 + 2] = 1;
        const std::vector<std::uint8_t> request = Packet(kInitCommandRequest, init);
        SendAll(c->client, request.data(), request.size());
        std::uint8_t header[8];
        ReadAll(c->client, header, 8);
        // The body is taken off the socket before the type is looked at, so that the next Transact
        // starts on a packet boundary.
        std::vector<std::uint8_t> ack(U32(header) - 8);
        ReadAll(c->client, ack.data(), ack.size());
        if (U32(header + 4) != kInitCommandAck) {
            return Refused(c, "no Init Command Ack");
        }
        std::vector<std::uint8_t> scratch;
        std::size_t size = 0;
        if (Transact(c->client, Request(kOpOpenSession, 1, {1}), &scratch, &size) != kRcOk) {
            return Refused(c, "OpenSession refused");
        }
        for (ServedObject *o : {&c->image, &c->large}) {
            if (Transact(c->client, Request(kOpGetObject, 2, {o->handle}), &o->bytes, &size) !=
                kRcOk) {
                return Refused(c, "GetObject refused");
            }
            // Cut to what was received, since the comparisons and the plain sender use the
            // vector's full size. This has to come before StartPlain, which copies the bytes.
            o->bytes.resize(size);
            o->plain = StartPlain(o->bytes);
        }
        std::fprintf(stderr, "bench: ptpcam: GetObject of a %ux%u image of \"%s\" (%zu bytes) "
                             "and of a %zu-byte file\n",
                     c->size.width, c->size.height, c->model.c_str(), c->image.bytes.size(),
                     c->large.bytes.size());
        return c;
    }();
    return *made;
}

// Takes a pointer to member because no camera exists at registration. The object is looked up when
// the benchmark runs, so registering starts no server.
void RegisterGetObject(const std::string &name, ServedObject CameraUnderTest::*which)
{
    Register(name, [which](benchmark::State &state) {
        CameraUnderTest &c = Camera();
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            return;
        }
        const ServedObject &object = c.*which;
        // Both buffers have their full size before timing starts, so Transact need not grow
        // `received` during a measured call.
        std::vector<std::uint8_t> received(object.bytes.size());
        std::vector<std::uint8_t> plain_received(object.bytes.size());
        RunAgainstLimit(
            state, 1, kGoalTwice,
            [&] {
                std::size_t got = 0;
                if (Transact(c.client, Request(kOpGetObject, ++c.tid, {object.handle}), &received,
                             &got) != kRcOk ||
                    got != object.bytes.size()) {
                    Fail("GetObject failed");
                }
                Keep(received.data());
            },
            [&] {
                const std::uint8_t ask = 1;
                SendAll(object.plain->client, &ask, 1);
                ReadAll(object.plain->client, plain_received.data(), plain_received.size());
                Keep(plain_received.data());
            });
        // Compared once after the timing, so the comparison adds nothing to either side. It covers
        // what the last call of each side left in its buffer.
        if (received != object.bytes || plain_received != object.bytes) {
            state.SkipWithError("GetObject gave other bytes than the object's");
        }
    });
}

// A camera serving a folder that holds one sparse file of 1 GiB, on a
// thread of its own.
struct FolderCamera {
    std::unique_ptr<LibraryPropertySource> source;
    std::unique_ptr<EmulatedCamera> camera;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<CameraState> state;
    std::unique_ptr<Server> server;
};

constexpr std::uint64_t kLargeFileBytes = std::uint64_t{1} << 30;

// Makes the folder and file on the first call and gives the same path afterwards, so both folder
// cameras serve the same file.
const std::string &LargeFileFolder()
{
    static const std::string folder = [] {
        // tmpfs reads a sparse file's holes at memory speed.
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/camdata-bench-XXXXXX"
                                                               : "/tmp/camdata-bench-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path
        // from here on.
        if (::mkdtemp(&pattern[0]) == nullptr) {
            Fail("cannot make a folder for the large file");
        }
        const std::string file = pattern + "/large.bin";
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        // ftruncate sets the length without writing data, so the file reads as 1 GiB of zeros and
        // takes up almost no space.
        if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(kLargeFileBytes)) != 0) {
            Fail("cannot make the large file");
        }
        ::close(fd);
        // Gone from the folder when the program ends; the camera keeps
        // its listing and its descriptor of the folder meanwhile.
        std::atexit([] {
            ::unlink((LargeFileFolder() + "/large.bin").c_str());
            ::rmdir(LargeFileFolder().c_str());
        });
        return pattern;
    }();
    return folder;
}

FolderCamera *StartFolderCamera(const std::string &model)
{
    // Not freed, as the detached server thread uses it until the program ends. Unlike Camera(), a
    // failure here ends the program.
    auto *c = new FolderCamera;
    c->source = std::make_unique<LibraryPropertySource>(model, false, 0);
    c->camera = std::make_unique<EmulatedCamera>(*c->source, model);
    std::string error;
    c->store = ObjectStore::FromFolder(LargeFileFolder(), &error);
    if (c->store == nullptr) {
        Fail(error);
    }
    CameraSetup setup;
    setup.store = c->store.get();
    c->state = std::make_unique<CameraState>(*c->camera, std::move(setup));
    ServerConfig config;
    config.port = 0;
    // Room for the clients a fast loop of handshakes leaves closing.
    config.max_clients = 64;
    config.identity = IdentityOf(*c->camera);
    config.sessions = Session::Factory(*c->state);
    c->server = std::make_unique<Server>(config);
    if (!c->server->Listen(&error)) {
        Fail(error);
    }
    std::thread([c] { c->server->Run(); }).detach();
    return c;
}

// A client past its handshake, with its session open.
int OpenClient(std::uint16_t port)
{
    // Does the Init Command exchange and no more: StartDownloader sends OpenSession itself, and
    // the timed handshake asks for GetDeviceInfo without it.
    const int fd = Connect(port);
    // Fills all 22 bytes with the GUID's value, then overwrites bytes 16 to 21, which gives the
    // same request that Camera() sends.
    std::vector<std::uint8_t> init(16 + 2 + 4, 0x42);
    init[16] = init[17] = 0;
    init[18] = init[19] = init[21] = 0;
    init[20] = 1;
    const std::vector<std::uint8_t> request = Packet(kInitCommandRequest, init);
    SendAll(fd, request.data(), request.size());
    std::uint8_t header[8];
    ReadAll(fd, header, 8);
    std::vector<std::uint8_t> ack(U32(header) - 8);
    ReadAll(fd, ack.data(), ack.size());
    if (U32(header + 4) != kInitCommandAck) {
        Fail("no Init Command Ack");
    }
    return fd;
}

// A client that downloads the 1 GiB file again and again, reading every
// byte as it comes (into one reused buffer), for the program's life.
void StartDownloader(std::uint16_t port)
{
    std::thread([port] {
        const int fd = OpenClient(port);
        std::vector<std::uint8_t> scratch;
        std::size_t size = 0;
        if (Transact(fd, Request(kOpOpenSession, 1, {1}), &scratch, &size) != kRcOk) {
            Fail("OpenSession refused");
        }
        std::vector<std::uint8_t> chunk(1 << 20);
        for (std::uint32_t tid = 2;; ++tid) {
            // The handle is written as 1, so this relies on the folder's only file having that
            // handle.
            const std::vector<std::uint8_t> get = Request(kOpGetObject, tid, {1});
            SendAll(fd, get.data(), get.size());
            for (;;) {
                std::uint8_t header[8];
                ReadAll(fd, header, 8);
                std::size_t left = U32(header) - 8;
                const std::uint32_t type = U32(header + 4);
                // Takes the body in pieces of at most 1 MiB, so the file is never held whole: a
                // body of 2.5 MiB is read as 1, 1 and 0.5. The type is tested only after the body
                // is drained, which keeps the next header in step.
                while (left > 0) {
                    const std::size_t n = std::min(left, chunk.size());
                    ReadAll(fd, chunk.data(), n);
                    left -= n;
                }
                if (type == kOperationResponse) {
                    break;
                }
            }
        }
    }).detach();
}

void RegisterHandshakeDuringLargeGetObject()
{
    Register("ptpcam handshake and GetDeviceInfo during a 1 GiB GetObject", [](benchmark::State &state) {
        // Only the model name and the error are used from this camera; the timed calls go to the
        // two folder cameras.
        CameraUnderTest &c = Camera();
        if (!c.error.empty()) {
            state.SkipWithError(c.error.c_str());
            return;
        }
        // The same camera twice: one with a client downloading the file
        // all along, one idle (the limit).
        static FolderCamera *busy = [&] {
            FolderCamera *camera = StartFolderCamera(c.model);
            StartDownloader(camera->server->port());
            return camera;
        }();
        static FolderCamera *idle = StartFolderCamera(c.model);
        std::vector<std::uint8_t> info;
        // Each call opens and closes a connection of its own, so the time covers connecting, the
        // Init exchange and one GetDeviceInfo. Transaction id 1 can be used every time for the
        // same reason.
        const auto handshake = [&info](FolderCamera *camera) {
            const int fd = OpenClient(camera->server->port());
            std::size_t size = 0;
            if (Transact(fd, Request(kOpGetDeviceInfo, 1, {}), &info, &size) != kRcOk) {
                Fail("GetDeviceInfo refused");
            }
            ::close(fd);
            Keep(info.data());
        };
        RunAgainstLimit(
            state, 1, kNoGoal, [&] { handshake(busy); }, [&] { handshake(idle); });
    });
}

}  // namespace

void RegisterPtpcamBenchmarks()
{
    // The order of these calls is the order of the rows in the report.
    RegisterGetObject("ptpcam GetObject, largest size", &CameraUnderTest::image);
    RegisterGetObject("ptpcam GetObject, 16 MiB", &CameraUnderTest::large);
    RegisterHandshakeDuringLargeGetObject();
}

}  // namespace camdata::bench
