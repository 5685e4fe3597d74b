#include "ptpcam/control/control_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <utility>

#include <asio.hpp>

#include "ptpcam/control/control_request.h"
#include "ptpcam/ptpip/host_port.h"

namespace camdata {
namespace ptpcam {
namespace {

using Protocol = asio::generic::stream_protocol;

}  // namespace

bool ParseControlAddress(const std::string &text, ControlAddress *address)
{
    ControlAddress parsed;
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

struct ControlChannel::Impl : std::enable_shared_from_this<ControlChannel::Impl> {
    struct Client {
        explicit Client(asio::io_context &io) : socket(io), wait_timer(io) {}
        Protocol::socket socket;
        asio::steady_timer wait_timer;
        std::string buffer;  // what has come and is not yet a whole line
        std::string reply;   // what is going out
        bool closed = false;
    };
    using ClientPtr = std::shared_ptr<Client>;

    Impl(asio::io_context &io_context, CameraControl &c, LogSink l)
        : io(io_context), control(c), log(std::move(l)), acceptor(io_context)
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
    void CloseClient(const ClientPtr &client);
    void Shut();

    asio::io_context &io;
    CameraControl &control;
    LogSink log;
    asio::basic_socket_acceptor<Protocol> acceptor;
    ClientPtr current;  // the one client, or null
    std::string socket_path;  // a Unix socket's, to remove at the end
    std::uint16_t port = 0;
    bool shut = false;
};

void ControlChannel::Impl::Accept()
{
    auto self = shared_from_this();
    auto incoming = std::make_shared<Client>(io);
    acceptor.async_accept(incoming->socket, [self, incoming](const asio::error_code &ec) {
        if (self->shut || ec == asio::error::operation_aborted) {
            return;
        }
        if (!ec) {
            if (self->current != nullptr) {
                // The first client keeps its place; the second is told why
                // it is turned away.
                self->Log("a second control client refused");
                self->Reply(incoming,
                            nlohmann::json{{"ok", false},
                                           {"error", "another control client is connected; "
                                                     "one at a time"}},
                            true);
            } else {
                self->current = incoming;
                self->Log("client connected");
                self->ReadLine(incoming);
            }
        }
        self->Accept();
    });
}

void ControlChannel::Impl::ReadLine(const ClientPtr &client)
{
    const std::size_t end = client->buffer.find('\n');
    if (end != std::string::npos) {
        std::string line = client->buffer.substr(0, end);
        client->buffer.erase(0, end + 1);
        Answer(client, line);
        return;
    }
    auto self = shared_from_this();
    asio::async_read_until(
        client->socket, asio::dynamic_buffer(client->buffer, kMaxControlLine), '\n',
        [self, client](const asio::error_code &ec, std::size_t) {
            if (self->shut || client->closed) {
                return;
            }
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
            self->ReadLine(client);
        });
}

void ControlChannel::Impl::Answer(const ClientPtr &client, const std::string &text)
{
    std::string line = text;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.find_first_not_of(" \t") == std::string::npos) {
        ReadLine(client);
        return;
    }
    ControlRequest request;
    std::string error;
    if (!ParseControlLine(line, &request, &error)) {
        Reply(client, nlohmann::json{{"ok", false}, {"error", error}}, false);
        return;
    }
    auto self = shared_from_this();
    if (request.kind == ControlRequest::Kind::kWait) {
        client->wait_timer.expires_after(std::chrono::milliseconds(request.timeout_ms));
        client->wait_timer.async_wait([self, client](const asio::error_code &ec) {
            if (!ec && !self->shut && !client->closed) {
                self->control.TimeOut();
            }
        });
    }
    control.Execute(request, [self, client](const nlohmann::json &reply) {
        if (self->shut || client->closed) {
            return;
        }
        client->wait_timer.cancel();
        self->Reply(client, reply, false);
    });
}

void ControlChannel::Impl::Reply(const ClientPtr &client, const nlohmann::json &reply,
                                 bool then_close)
{
    client->reply = ReplyLine(reply);
    auto self = shared_from_this();
    asio::async_write(client->socket, asio::buffer(client->reply),
                      [self, client, then_close](const asio::error_code &ec, std::size_t) {
                          if (self->shut || client->closed) {
                              return;
                          }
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
    closing->closed = true;
    asio::error_code ignored;
    closing->wait_timer.cancel();
    closing->socket.shutdown(Protocol::socket::shutdown_both, ignored);
    closing->socket.close(ignored);
    if (current == closing) {
        current = nullptr;
        if (!shut) {
            control.CancelWait();
        }
        Log("client disconnected");
    }
}

void ControlChannel::Impl::Shut()
{
    if (current != nullptr) {
        CloseClient(current);
    }
    shut = true;
    asio::error_code ignored;
    acceptor.close(ignored);
    if (!socket_path.empty()) {
        ::unlink(socket_path.c_str());
        socket_path.clear();
    }
}

ControlChannel::ControlChannel(asio::io_context &io, CameraControl &control, LogSink log)
    : impl_(std::make_shared<Impl>(io, control, std::move(log)))
{
}

ControlChannel::~ControlChannel()
{
    impl_->control.CancelWait();
    impl_->Shut();
}

bool ControlChannel::Listen(const ControlAddress &address, std::string *error)
{
    asio::error_code ec;
    if (address.unix_socket) {
        const std::string where = "control socket " + address.path;
        struct stat existing {};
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
            impl_->acceptor.bind(Protocol::endpoint(endpoint), ec);
            ::umask(old_mask);
            if (!ec) {
                impl_->socket_path = address.path;
            }
        }
        if (!ec) {
            impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
        }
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
    for (const auto &entry : found) {
        asio::basic_socket_acceptor<Protocol> candidate(impl_->io);
        const Protocol::endpoint endpoint(entry.endpoint());
        candidate.open(endpoint.protocol(), ec);
        if (!ec) {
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
        asio::ip::tcp::endpoint bound;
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

void ControlChannel::Start()
{
    if (impl_->acceptor.is_open()) {
        impl_->Accept();
    }
}

}  // namespace ptpcam
}  // namespace camdata
