/*
 * Serves control requests as lines of JSON over a Unix socket or TCP. Each client goes round a
 * ring: ReadLine takes a line, Answer checks the token and hands the request to a CameraControl,
 * Reply writes the answer, and only then is the next line read, so a client has one request in
 * hand at a time. A wait holds the ring until the control calls back, while timers close clients
 * that stall. Pending callbacks keep Impl alive, and `shut` and `closed` tell them to do nothing.
 * Listen must succeed before Start has any effect.
 */
#include "ptpcam/control/control_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "ptpcam/control/control_request.h"
#include "ptpcam/ptpip/host_port.h"

namespace camdata {
namespace ptpcam {
namespace {

using Protocol = asio::generic::stream_protocol;

// Whether `given` is `token`, in a time that tells nothing of where they
// differ (only of the given one's length).
bool SameToken(const std::string &given, const std::string &token)
{
    // Starts at 1 for a wrong length or an empty token, and bits are only ever added, so neither
    // can match. The loop still runs over all of `given`; the modulo keeps the index in range when
    // it is longer, so the fourth character of "abcd" is held against the first of "abc".
    unsigned char differ = given.size() == token.size() && !token.empty() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const char expected = token.empty() ? '\0' : token[i % token.size()];
        differ = static_cast<unsigned char>(differ | (given[i] ^ expected));
    }
    return differ == 0;
}

}  // namespace

bool ParseControlAddress(const std::string &text, ControlAddress *address)
{
    ControlAddress parsed;
    // A slash decides the kind: "./ctl" is a socket path, while a bare "ctl" goes to
    // SplitHostPort. *address is written only on success.
    if (text.find('/') != std::string::npos) {
        // sockaddr_un holds a path of up to 107 bytes and its NUL.
        if (text.size() > 107) {
            return false;
        }
        parsed.unix_socket = true;
        parsed.path = text;
    } else if (!SplitHostPort(text, &parsed.host, &parsed.port)) {
        return false;
    }
    *address = std::move(parsed);
    return true;
}

// Held by shared_ptr because asio callbacks may still run after the ControlChannel has gone; each
// one takes its own reference.
struct ControlChannel::Impl : std::enable_shared_from_this<ControlChannel::Impl> {
    struct Client {
        explicit Client(asio::io_context &io) : socket(io), wait_timer(io), idle_timer(io) {}
        Protocol::socket socket;
        asio::steady_timer wait_timer;
        asio::steady_timer idle_timer;  // a line that does not come, a reply not taken
        // Stays 0 for a client turned away because the places are full, which is how CloseClient
        // knows it was never registered.
        std::uint32_t number = 0;       // its waiter number in the control
        // The control of the camera its last wait was for.
        CameraControl *waiting_on = nullptr;
        bool trusted = false;           // a Unix socket's, or once it gave the token
        std::string buffer;  // what has come and is not yet a whole line
        std::string reply;   // what is going out
        bool closed = false;
    };
    using ClientPtr = std::shared_ptr<Client>;

    Impl(asio::io_context &io_context, std::vector<CameraControl *> c, LogSink l)
        : io(io_context), controls(std::move(c)), log(std::move(l)), acceptor(io_context)
    {
    }

    void Log(const std::string &line) const
    {
        if (log) {
            log("control: " + line);
        }
    }

    void Accept();
    void ReadLine(const ClientPtr &client);
    void Answer(const ClientPtr &client, const std::string &line);
    void Reply(const ClientPtr &client, const nlohmann::json &reply, bool then_close);
    // Closes the client if what it was given `what` to do has not happened
    // within the idle time.
    void ArmIdle(const ClientPtr &client, const char *what);
    // Ends the client's wait when it goes meanwhile.
    void WatchWhileWaiting(const ClientPtr &client);
    void CloseClient(const ClientPtr &client);
    void Shut();

    asio::io_context &io;
    std::vector<CameraControl *> controls;
    LogSink log;
    asio::basic_socket_acceptor<Protocol> acceptor;
    std::map<std::uint32_t, ClientPtr> clients;  // by number
    std::uint32_t next_number = 1;
    std::chrono::milliseconds idle_time = kControlIdleTime;
    std::string token;
    bool tcp = false;
    LogSink refusals;  // where a wrong token is told, always
    std::string socket_path;  // a Unix socket's, to remove at the end
    // Set only by a TCP Listen.
    std::uint16_t port = 0;
    bool shut = false;
};

// One accept is pending at a time, and its callback starts the next. An error other than an abort
// is passed over and accepting goes on.
void ControlChannel::Impl::Accept()
{
    auto self = shared_from_this();
    auto incoming = std::make_shared<Client>(io);
    acceptor.async_accept(incoming->socket, [self, incoming](const asio::error_code &ec) {
        if (self->shut || ec == asio::error::operation_aborted) {
            return;
        }
        if (!ec) {
            if (self->clients.size() >= kMaxControlClients) {
                // Those connected keep their places; one more is told why
                // it is turned away.
                self->Log("a control client refused: " + std::to_string(kMaxControlClients) +
                          " are connected");
                // This client is not put in `clients`; the write's callback holds the last
                // reference, and closing follows the reply.
                self->Reply(incoming,
                            nlohmann::json{{"ok", false},
                                           {"error", std::to_string(kMaxControlClients) +
                                                         " control clients are connected, the "
                                                         "most at once; try again when one has "
                                                         "gone"}},
                            true);
            } else {
                incoming->number = self->next_number++;
                // Over TCP a client has to give the token first; over a Unix socket the file's
                // permissions decide who can connect.
                incoming->trusted = !self->tcp;
                // After 4294967295 the counter wraps to 0, which is skipped because it marks an
                // unregistered client.
                if (self->next_number == 0) {
                    self->next_number = 1;
                }
                self->clients[incoming->number] = incoming;
                self->Log("client " + std::to_string(incoming->number) + " connected");
                self->ReadLine(incoming);
            }
        }
        self->Accept();
    });
}

// Setting a new expiry cancels the wait already on the timer, whose callback then gets an error
// and returns, so one limit runs at a time. `what` is kept as a pointer and read later, so it has
// to outlive the wait, as a string literal does.
void ControlChannel::Impl::ArmIdle(const ClientPtr &client, const char *what)
{
    auto self = shared_from_this();
    client->idle_timer.expires_after(idle_time);
    client->idle_timer.async_wait([self, client, what](const asio::error_code &ec) {
        if (ec || self->shut || client->closed) {
            return;
        }
        self->Log("client " + std::to_string(client->number) + " closed: " + what + " for " +
                  std::to_string(self->idle_time.count()) + " ms");
        self->CloseClient(client);
    });
}

void ControlChannel::Impl::ReadLine(const ClientPtr &client)
{
    // A client may send several lines at once. Those already in the buffer are taken before the
    // socket is read again, one per pass, so replies keep the order of the requests.
    const std::size_t end = client->buffer.find('\n');
    if (end != std::string::npos) {
        std::string line = client->buffer.substr(0, end);
        client->buffer.erase(0, end + 1);
        Answer(client, line);
        return;
    }
    auto self = shared_from_this();
    // Armed once for the whole line: bytes that trickle in do not extend the time.
    ArmIdle(client, "no line");
    // The buffer may not grow past kMaxControlLine; when it is full without a newline the read
    // ends with not_found. What comes after the newline stays in the buffer for the next pass.
    asio::async_read_until(
        client->socket, asio::dynamic_buffer(client->buffer, kMaxControlLine), '\n',
        [self, client](const asio::error_code &ec, std::size_t) {
            if (self->shut || client->closed) {
                return;
            }
            client->idle_timer.cancel();
            if (ec == asio::error::not_found) {
                self->Reply(client,
                            nlohmann::json{{"ok", false},
                                           {"error", "a line longer than " +
                                                         std::to_string(kMaxControlLine) +
                                                         " bytes; closing"}},
                            true);
                return;
            }
            if (ec) {
                self->CloseClient(client);
                return;
            }
            // The buffer now holds a newline, so this call takes the first branch and answers the
            // line.
            self->ReadLine(client);
        });
}

// No read is pending during a wait, so without this watch a client that left would go unnoticed
// until the wait ended.
void ControlChannel::Impl::WatchWhileWaiting(const ClientPtr &client)
{
    auto self = shared_from_this();
    client->socket.async_wait(Protocol::socket::wait_read, [self, client](const asio::error_code &ec) {
        if (self->shut || client->closed || ec == asio::error::operation_aborted) {
            return;
        }
        // Readable while waiting: its end (or an error), or its next line,
        // which is read once the wait's reply has gone out.
        char next = 0;
        // MSG_PEEK leaves the byte in the socket for ReadLine, and MSG_DONTWAIT keeps the call
        // from blocking the server's thread. A result of 0 means the other end has closed.
        const ssize_t got = ::recv(client->socket.native_handle(), &next, 1, MSG_PEEK | MSG_DONTWAIT);
        if (ec || got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            self->Log("client " + std::to_string(client->number) + " gone during its wait");
            self->CloseClient(client);
        } else if (got < 0) {
            // Woken with nothing to read: watch again. When a byte is there, neither branch runs
            // and the watch ends.
            self->WatchWhileWaiting(client);
        }
    });
}

// Each path has to end in Reply or ReadLine, here or through the control's callback; one that did
// neither would leave the client unanswered and its next line unread.
void ControlChannel::Impl::Answer(const ClientPtr &client, const std::string &text)
{
    std::string line = text;
    // ReadLine cuts at the newline, so a line ended by CR LF still has its CR here.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // A blank line gets no reply; the next line is read straight away.
    if (line.find_first_not_of(" \t") == std::string::npos) {
        ReadLine(client);
        return;
    }
    // The token line, {"token": "..."}: what a TCP client sends first.
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    // Parsing is told not to throw, so text that is not JSON is simply no object here. It falls
    // through to the trust check and then to ParseControlLine, which words the error.
    if (object.is_object() && object.contains("token")) {
        // The token must be the line's only key. The check holds on a Unix socket too: a wrong
        // token closes a client that need not have sent one.
        const bool right = object.size() == 1 && object["token"].is_string() &&
                           SameToken(object["token"].get<std::string>(), token);
        if (!right) {
            const std::string said = "control client " + std::to_string(client->number) +
                                     " refused: a wrong token";
            if (refusals) {
                refusals(said);
            }
            Log(said);
            Reply(client, nlohmann::json{{"ok", false}, {"error", "a wrong token; closing"}}, true);
            return;
        }
        client->trusted = true;
        Reply(client, nlohmann::json{{"ok", true}}, false);
        return;
    }
    if (!client->trusted) {
        const std::string said = "control client " + std::to_string(client->number) +
                                 " refused: no token";
        if (refusals) {
            refusals(said);
        }
        Log(said);
        Reply(client,
              nlohmann::json{{"ok", false},
                             {"error", "this channel takes the camera's token first, as "
                                       "{\"token\": \"...\"}; closing"}},
              true);
        return;
    }
    ControlRequest request;
    std::string error;
    // A malformed request is answered and the connection stays open, unlike a token failure.
    if (!ParseControlLine(line, &request, &error)) {
        Reply(client, nlohmann::json{{"ok", false}, {"error", error}}, false);
        return;
    }
    nlohmann::json refusal;
    CameraControl *control = ControlFor(controls, request, &refusal);
    if (control == nullptr) {
        Reply(client, refusal, false);
        return;
    }
    auto self = shared_from_this();
    const bool wait = request.kind == ControlRequest::Kind::kWait;
    // The timer and waiting_on are set before Execute, because Execute may call back at once when
    // the count is already reached. The callback cancels the timer; armed afterwards, it would
    // keep running for a wait already answered.
    if (wait) {
        client->waiting_on = control;
        client->wait_timer.expires_after(std::chrono::milliseconds(request.timeout_ms));
        client->wait_timer.async_wait([self, client](const asio::error_code &ec) {
            if (!ec && !self->shut && !client->closed) {
                // TimeOut answers through the same callback as a wait that is met, so the reply is
                // sent in one place.
                client->waiting_on->TimeOut(client->number);
            }
        });
    }
    control->Execute(
        request,
        [self, client](const nlohmann::json &reply) {
            if (self->shut || client->closed) {
                return;
            }
            client->wait_timer.cancel();
            self->Reply(client, reply, false);
        },
        client->number);
    // False when the wait was answered inside Execute; then the reply is already on its way and
    // there is nothing to watch.
    if (wait && !client->closed && control->waiting(client->number)) {
        WatchWhileWaiting(client);
    }
}

void ControlChannel::Impl::Reply(const ClientPtr &client, const nlohmann::json &reply,
                                 bool then_close)
{
    // asio::buffer only refers to the text, so it has to live in the client until the write is
    // done. One string is enough, since the next line is read only after this reply has gone out.
    client->reply = ReplyLine(reply);
    auto self = shared_from_this();
    ArmIdle(client, "a reply not read");
    asio::async_write(client->socket, asio::buffer(client->reply),
                      [self, client, then_close](const asio::error_code &ec, std::size_t) {
                          if (self->shut || client->closed) {
                              return;
                          }
                          client->idle_timer.cancel();
                          if (ec || then_close) {
                              self->CloseClient(client);
                              return;
                          }
                          self->ReadLine(client);
                      });
}

void ControlChannel::Impl::CloseClient(const ClientPtr &closing)
{
    if (closing->closed) {
        return;
    }
    // Set before the cancels and the close, so that the callbacks they wake find it and return,
    // and a second call does nothing.
    closing->closed = true;
    asio::error_code ignored;
    closing->wait_timer.cancel();
    closing->idle_timer.cancel();
    closing->socket.shutdown(Protocol::socket::shutdown_both, ignored);
    closing->socket.close(ignored);
    const auto found = clients.find(closing->number);
    // The last test makes sure the entry is this client and not another under the same number.
    if (closing->number != 0 && found != clients.end() && found->second == closing) {
        clients.erase(found);
        // waiting_on may name a wait long since answered; CancelWait then erases nothing.
        if (!shut && closing->waiting_on != nullptr) {
            closing->waiting_on->CancelWait(closing->number);
        }
        Log("client " + std::to_string(closing->number) + " disconnected");
    }
}

void ControlChannel::Impl::Shut()
{
    // Works from a copy, because CloseClient erases from `clients` and would upset a loop over it.
    std::vector<ClientPtr> open;
    for (const auto &entry : clients) {
        open.push_back(entry.second);
    }
    for (const ClientPtr &client : open) {
        CloseClient(client);
    }
    // Set only after the clients are closed: CloseClient cancels a client's wait only while this
    // is false.
    shut = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    // The path is recorded only after a successful bind, so this removes no file that Listen did
    // not make.
    if (!socket_path.empty()) {
        ::unlink(socket_path.c_str());
        socket_path.clear();
    }
}

ControlChannel::ControlChannel(asio::io_context &io, CameraControl &control, LogSink log)
    : ControlChannel(io, std::vector<CameraControl *>{&control}, std::move(log))
{
}

ControlChannel::ControlChannel(asio::io_context &io, std::vector<CameraControl *> controls,
                               LogSink log)
    : impl_(std::make_shared<Impl>(io, std::move(controls), std::move(log)))
{
}

// The controls must still exist here, so they have to outlive the channel. Dropping their waits
// frees the callbacks that hold Impl and its clients; it drops every pending wait of these
// controls, whoever started it.
ControlChannel::~ControlChannel()
{
    for (CameraControl *control : impl_->controls) {
        control->CancelWaits();
    }
    impl_->Shut();
}

bool ControlChannel::Listen(const ControlAddress &address, std::string *error)
{
    asio::error_code ec;
    if (address.unix_socket) {
        const std::string where = "control socket " + address.path;
        struct stat existing {};
        // lstat does not follow links, so even a dangling symlink counts as existing. Nothing
        // already at the path is removed or replaced.
        if (::lstat(address.path.c_str(), &existing) == 0) {
            *error = "cannot listen on " + where + ": the path exists (remove it first)";
            return false;
        }
        const asio::local::stream_protocol::endpoint endpoint(address.path);
        impl_->acceptor.open(Protocol(endpoint.protocol()), ec);
        if (!ec) {
            // Only the owner may connect: the socket is made with no
            // permission for anyone else.
            const mode_t old_mask = ::umask(0177);
            // With 0177 masked off, a mode of 0777 becomes 0600. The mask belongs to the whole
            // process, so the old one is put back right after the bind, whether it worked or not.
            impl_->acceptor.bind(Protocol::endpoint(endpoint), ec);
            ::umask(old_mask);
            if (!ec) {
                impl_->socket_path = address.path;
            }
        }
        if (!ec) {
            impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
        }
        // If listen failed after the bind, the socket file is there already and has to go, or the
        // next try would be refused because the path exists.
        if (ec) {
            asio::error_code ignored;
            impl_->acceptor.close(ignored);
            if (!impl_->socket_path.empty()) {
                ::unlink(impl_->socket_path.c_str());
                impl_->socket_path.clear();
            }
            *error = "cannot listen on " + where + ": " + ec.message();
            return false;
        }
        return true;
    }

    const std::string where = "control address " + address.host + ":" + std::to_string(address.port);
    asio::ip::tcp::resolver resolver(impl_->io);
    const auto found =
        resolver.resolve(address.host, std::to_string(address.port),
                         asio::ip::tcp::resolver::passive | asio::ip::tcp::resolver::numeric_service, ec);
    if (ec) {
        *error = "cannot listen on " + where + ": " + ec.message();
        return false;
    }
    // Takes the first resolved address that can be listened on. When none can, `ec` holds the last
    // one's failure for the message below; with no address at all it is clear.
    for (const auto &entry : found) {
        // A fresh acceptor for each try; a failed one closes as it goes out of scope, and
        // impl_->acceptor is touched only on success.
        asio::basic_socket_acceptor<Protocol> candidate(impl_->io);
        const Protocol::endpoint endpoint(entry.endpoint());
        candidate.open(endpoint.protocol(), ec);
        if (!ec) {
            // Lets a restarted server bind while connections of the previous run linger in
            // TIME_WAIT.
            candidate.set_option(asio::socket_base::reuse_address(true), ec);
        }
        if (!ec) {
            candidate.bind(endpoint, ec);
        }
        if (!ec) {
            candidate.listen(asio::socket_base::max_listen_connections, ec);
        }
        if (ec) {
            continue;
        }
        impl_->acceptor = std::move(candidate);
        impl_->tcp = true;
        asio::ip::tcp::endpoint bound;
        // Asks the socket for its real port, since a requested port of 0 lets the system choose
        // one. The generic endpoint has no port(), so its bytes are copied into a TCP one, after a
        // check that they fit. If this fails, port() stays 0 and listening still goes on.
        const Protocol::endpoint local = impl_->acceptor.local_endpoint(ec);
        if (!ec && local.size() <= bound.capacity()) {
            std::memcpy(bound.data(), local.data(), local.size());
            bound.resize(local.size());
            impl_->port = bound.port();
        }
        return true;
    }
    *error = "cannot listen on " + where + ": " +
             (ec ? ec.message() : std::string("no address to listen on"));
    return false;
}

std::uint16_t ControlChannel::port() const
{
    return impl_->port;
}

void ControlChannel::set_idle_time(std::chrono::milliseconds idle)
{
    // Takes effect the next time a timer is armed; one already running keeps its old limit.
    impl_->idle_time = idle;
}

// The token is looked at when a token line arrives, so a client already let in stays in after a
// change. While it is empty, no token line is accepted.
void ControlChannel::set_token(const std::string &token, LogSink refusals)
{
    impl_->token = token;
    impl_->refusals = std::move(refusals);
}

void ControlChannel::Start()
{
    // Without a successful Listen the acceptor is closed, and this does nothing.
    if (impl_->acceptor.is_open()) {
        impl_->Accept();
    }
}

}  // namespace ptpcam
}  // namespace camdata
