#include "ptpcam/ptpip/server.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <deque>
#include <future>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "ptpcam/ptpip/outgoing.h"
#include "ptpcam/ptpip/packet.h"

namespace camdata {
namespace ptpcam {
namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Bytes read from a socket at a time.
constexpr std::size_t kReadChunk = 16 * 1024;
// Events go out in batches of at most this many, one write each.
constexpr std::size_t kEventBatch = 256;
// Events waiting for one event connection; past this it is closed rather
// than the queue grown, however promptly its peer reads.
constexpr std::size_t kMaxWaitingEvents = std::size_t{1} << 16;

}  // namespace

struct Server::Impl {
    // Whether Run runs the loop, on which thread, and the work other
    // threads wait to see run there (RunOnLoop).
    struct LoopTask {
        const std::function<void()> *work;
        std::promise<void> done;
    };
    std::mutex loop_lock;
    bool loop_running = false;
    std::thread::id loop_thread;
    std::deque<LoopTask *> loop_tasks;

    void DrainLoopTasks()
    {
        for (;;) {
            LoopTask *task = nullptr;
            {
                std::lock_guard<std::mutex> hold(loop_lock);
                if (loop_tasks.empty()) {
                    return;
                }
                task = loop_tasks.front();
                loop_tasks.pop_front();
            }
            try {
                (*task->work)();
                task->done.set_value();
            } catch (...) {
                task->done.set_exception(std::current_exception());
            }
        }
    }

    // An event waiting for its connection, and when it may go out.
    struct QueuedEvent {
        CameraEvent event;
        Clock::time_point due;
    };
    struct Peer {
        Peer(asio::io_context &io, tcp::socket s, const ServerConfig &config, ClientSlots *slots,
             std::string tag, std::string address)
            : socket(std::move(s)),
              deadline(io),
              delay(io),
              connection(config.identity, slots, config.sessions, config.log, std::move(tag),
                         std::move(address))
        {
        }
        tcp::socket socket;
        asio::steady_timer deadline;  // the handshake's, then the idle timeout's
        asio::steady_timer delay;     // an answer held back by a fault
        Connection connection;
        std::array<std::uint8_t, kReadChunk> buffer{};
        std::deque<QueuedEvent> events;  // events waiting to go out
        bool watching_events = false;    // the event deadline is armed
        // Events the camera has had for this event connection, sent or not
        // (the fault rules count them).
        std::uint64_t events_taken = 0;
        // A fault rule dropped the event connection: it is closed once what
        // it holds has gone out, and takes no more events.
        bool closing_by_fault = false;
        // The last write completed, or when events began to wait.
        Clock::time_point event_progress = Clock::now();
        Outgoing current;            // what is being sent
        std::vector<asio::const_buffer> gather;
        Clock::time_point last_activity = Clock::now();
        std::uint64_t packets_seen = 0;
        Connection::Role role_seen = Connection::Role::kPending;
        bool reading = false;
        bool sending = false;
        bool delaying = false;  // the camera's own wait, not the peer's idleness
        bool closed = false;
    };
    using PeerPtr = std::shared_ptr<Peer>;

    explicit Impl(ServerConfig c) : config(std::move(c)), slots(config.max_clients)
    {
        slots.set_any_event_number(config.any_event_number);
    }

    void Log(const std::string &line) const
    {
        if (config.log) {
            config.log(line);
        }
    }

    bool Listen(std::string *error);
    void Accept();
    void Admit(tcp::socket socket);
    void Pump(const PeerPtr &peer);
    void Read(const PeerPtr &peer);
    void Send(const PeerPtr &peer, Outgoing out);
    void Write(const PeerPtr &peer);
    void Sent(const PeerPtr &peer);
    void NoteProgress(const PeerPtr &peer);
    void ArmIdle(const PeerPtr &peer);
    void DrainEvents();
    void WatchEvents(const PeerPtr &peer);
    void Note(std::uint32_t client, const CameraEvent &event, bool was_sent);
    void Close(const PeerPtr &peer, const std::string &why);

    ServerConfig config;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer accept_retry{io};
    std::unique_ptr<asio::signal_set> signals;
    ClientSlots slots;
    std::list<PeerPtr> peers;  // in the order they came
    std::uint64_t next_tag = 1;
    std::uint16_t bound_port = 0;
    bool powered = true;
    std::deque<SentEvent> sent;
};

bool Server::Impl::Listen(std::string *error)
{
    const std::string where = config.host + ":" + std::to_string(config.port);
    asio::error_code ec;
    tcp::resolver resolver(io);
    const auto found = resolver.resolve(config.host, std::to_string(config.port),
                                        tcp::resolver::passive | tcp::resolver::numeric_service,
                                        ec);
    if (ec) {
        *error = "cannot listen on " + where + ": " + ec.message();
        return false;
    }
    for (const auto &entry : found) {
        tcp::acceptor candidate(io);
        candidate.open(entry.endpoint().protocol(), ec);
        if (!ec) {
            candidate.set_option(tcp::acceptor::reuse_address(true), ec);
        }
        if (!ec) {
            candidate.bind(entry.endpoint(), ec);
        }
        if (!ec) {
            // A deep backlog: a burst of connections waits to be accepted
            // rather than retrying its SYN a second later.
            candidate.listen(asio::socket_base::max_listen_connections, ec);
        }
        if (ec) {
            continue;
        }
        acceptor = std::move(candidate);
        bound_port = acceptor.local_endpoint(ec).port();
        if (config.stop_on_signals && signals == nullptr) {
            // Caught from now on: a signal that comes once the caller has
            // said where it listens, before Run, still ends Run.
            signals = std::make_unique<asio::signal_set>(io, SIGINT, SIGTERM);
        }
        return true;
    }
    *error = "cannot listen on " + where + ": " +
             (ec ? ec.message() : std::string("no address to listen on"));
    return false;
}

void Server::Impl::Accept()
{
    acceptor.async_accept([this](const asio::error_code &ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (!ec) {
            Admit(std::move(socket));
            Accept();
            return;
        }
        // Out of descriptors, most likely: try again shortly rather than spin.
        Log("cannot accept: " + ec.message());
        accept_retry.expires_after(std::chrono::milliseconds(100));
        accept_retry.async_wait([this](const asio::error_code &wait) {
            if (!wait) {
                Accept();
            }
        });
    });
}

void Server::Impl::Admit(tcp::socket socket)
{
    asio::error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec) {
        return;
    }
    if (!powered) {
        // A camera switched off answers no one.
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
        return;
    }
    socket.set_option(tcp::no_delay(true), ec);

    // Pending handshakes have a pool of their own: when it is full the
    // oldest gives way, so that connections which never finish cannot keep
    // a real client from starting.
    std::size_t pending = 0;
    PeerPtr oldest;
    for (const PeerPtr &peer : peers) {
        if (peer->connection.role() == Connection::Role::kPending) {
            ++pending;
            if (oldest == nullptr) {
                oldest = peer;
            }
        }
    }
    if (pending >= config.max_handshakes && oldest != nullptr) {
        Close(oldest, "too many handshakes pending, closing the oldest");
    }

    const std::string tag = "connection " + std::to_string(next_tag++);
    auto peer = std::make_shared<Peer>(io, std::move(socket), config, &slots, tag,
                                       remote.address().to_string());
    peers.push_back(peer);

    // The handshake's deadline runs from the connection's start; no byte
    // moves it.
    peer->deadline.expires_after(std::min(config.handshake_timeout, config.idle_timeout));
    std::weak_ptr<Peer> weak = peer;
    peer->deadline.async_wait([this, weak](const asio::error_code &wait) {
        const PeerPtr p = weak.lock();
        if (wait || p == nullptr || p->closed ||
            p->connection.role() != Connection::Role::kPending) {
            return;
        }
        Close(p, "no handshake in time");
    });
    Pump(peer);
}

void Server::Impl::Pump(const PeerPtr &peer)
{
    if (peer->closed || peer->sending) {
        return;
    }
    if (!peer->events.empty()) {
        // The events due by the time the first of them is: a write waits
        // for the first (a fault's delay), and takes none that is due later.
        const Clock::time_point now = Clock::now();
        const Clock::time_point when = std::max(now, peer->events.front().due);
        Outgoing next;
        for (std::size_t i = 0;
             i < kEventBatch && !peer->events.empty() && peer->events.front().due <= when; ++i) {
            const CameraEvent &e = peer->events.front().event;
            const std::size_t count = std::min(e.params.size(), kMaxEventParams);
            AppendEvent(next.Own(), e.code, e.transaction_id, e.params.data(), count);
            peer->events.pop_front();
        }
        // Rounded up: never before it is due.
        next.delay = std::chrono::ceil<std::chrono::milliseconds>(when - now);
        Send(peer, std::move(next));
        return;
    }
    Outgoing out;
    const Connection::Step step = peer->connection.Next(&out);
    NoteProgress(peer);
    switch (step) {
    case Connection::Step::kSend:
        Send(peer, std::move(out));
        // While a data-in phase goes out, what the peer sends is read: its
        // Cancel ends the phase at the next packet.
        if (peer->connection.sending_data() && !peer->reading && !peer->closed) {
            Read(peer);
        }
        return;
    case Connection::Step::kClosed:
        Close(peer, "");
        return;
    case Connection::Step::kNeedMore:
        if (!peer->reading) {
            Read(peer);
        }
        return;
    }
}

void Server::Impl::NoteProgress(const PeerPtr &peer)
{
    if (peer->connection.packets() != peer->packets_seen) {
        peer->packets_seen = peer->connection.packets();
        peer->last_activity = Clock::now();
    }
    const Connection::Role role = peer->connection.role();
    if (role != peer->role_seen) {
        peer->role_seen = role;
        if (role == Connection::Role::kCommand) {
            ArmIdle(peer);
        } else {
            // An event connection lives as long as its client's command
            // connection.
            peer->deadline.cancel();
        }
    }
}

void Server::Impl::ArmIdle(const PeerPtr &peer)
{
    // While the camera holds an answer back, look again a whole timeout on.
    peer->deadline.expires_at((peer->delaying ? Clock::now() : peer->last_activity) +
                              config.idle_timeout);
    std::weak_ptr<Peer> weak = peer;
    peer->deadline.async_wait([this, weak](const asio::error_code &wait) {
        const PeerPtr p = weak.lock();
        if (wait || p == nullptr || p->closed) {
            return;
        }
        // A delay the camera was told to make does not count as the peer's
        // idleness; the count starts again once the answer has gone out.
        if (!p->delaying && Clock::now() - p->last_activity >= config.idle_timeout) {
            Close(p, "connection idle for too long, closing");
        } else {
            ArmIdle(p);
        }
    });
}

void Server::Impl::Read(const PeerPtr &peer)
{
    peer->reading = true;
    peer->socket.async_read_some(
        asio::buffer(peer->buffer), [this, peer](const asio::error_code &ec, std::size_t got) {
            peer->reading = false;
            if (peer->closed) {
                return;
            }
            if (ec) {
                Close(peer, "");
                return;
            }
            peer->connection.Feed(peer->buffer.data(), got);
            Pump(peer);
        });
}

void Server::Impl::Send(const PeerPtr &peer, Outgoing out)
{
    peer->sending = true;
    peer->current = std::move(out);
    if (peer->current.delay.count() <= 0) {
        Write(peer);
        return;
    }
    peer->delaying = true;
    peer->delay.expires_after(peer->current.delay);
    peer->delay.async_wait([this, peer](const asio::error_code &wait) {
        peer->delaying = false;
        if (wait || peer->closed) {
            return;
        }
        Write(peer);
    });
}

void Server::Impl::Write(const PeerPtr &peer)
{
    peer->gather.clear();
    for (const Outgoing::Piece &piece : peer->current.pieces) {
        if (!piece.own.empty()) {
            peer->gather.push_back(asio::buffer(piece.own));
        }
        if (piece.shared.length != 0) {
            peer->gather.push_back(
                asio::buffer(piece.shared.bytes->data() + piece.shared.offset, piece.shared.length));
        }
    }
    if (peer->gather.empty()) {
        Sent(peer);
        return;
    }
    asio::async_write(peer->socket, peer->gather,
                      [this, peer](const asio::error_code &ec, std::size_t) {
                          if (peer->closed) {
                              return;
                          }
                          if (ec) {
                              Close(peer, "");
                              return;
                          }
                          Sent(peer);
                      });
}

void Server::Impl::Sent(const PeerPtr &peer)
{
    peer->sending = false;
    peer->last_activity = Clock::now();
    peer->event_progress = peer->last_activity;
    const Outgoing::After after = peer->current.after;
    peer->current = Outgoing{};
    peer->gather.clear();
    if (after == Outgoing::After::kClose) {
        Close(peer, "");
    } else if (peer->closing_by_fault && peer->events.empty()) {
        Close(peer, "event connection dropped by a fault rule");
    } else {
        Pump(peer);
    }
    DrainEvents();
}

void Server::Impl::DrainEvents()
{
    // Closing a peer takes it off the list: walk a copy.
    const std::vector<PeerPtr> snapshot(peers.begin(), peers.end());
    for (const PeerPtr &command : snapshot) {
        ClientSession *session = command->connection.session();
        if (command->closed || session == nullptr) {
            continue;
        }
        std::vector<CameraEvent> events = session->TakeEvents();
        if (events.empty()) {
            continue;
        }
        PeerPtr event;
        for (const PeerPtr &peer : snapshot) {
            if (!peer->closed && peer->connection.role() == Connection::Role::kEvent &&
                peer->connection.number() == command->connection.number()) {
                event = peer;
            }
        }
        if (event == nullptr) {
            continue;  // no event connection: the events have nowhere to go
        }
        // The fault rules' say on each event: sent (perhaps late), held
        // back, or the connection dropped before it.
        std::vector<EventFault> faults(events.size());
        std::size_t to_send = 0;
        for (EventFault &fault : faults) {
            if (event->closing_by_fault) {
                fault.kind = EventFault::Kind::kDrop;
            } else {
                fault = session->EventFaultFor(++event->events_taken);
                event->closing_by_fault = fault.kind == EventFault::Kind::kDrop;
            }
            to_send += fault.kind == EventFault::Kind::kNone ? 1 : 0;
        }
        // What one operation raises may be many events (a deletion of
        // thousands of objects); what counts is what the peer leaves
        // unread over time (WatchEvents), with a bound on what may wait.
        if (event->events.size() + to_send > kMaxWaitingEvents) {
            Close(event, "event connection not read, closing");
            continue;
        }
        if (!event->sending && event->events.empty()) {
            event->event_progress = Clock::now();
        }
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < events.size(); ++i) {
            const bool send = faults[i].kind == EventFault::Kind::kNone;
            Note(command->connection.number(), events[i], send);
            if (send) {
                event->events.push_back(QueuedEvent{std::move(events[i]), now + faults[i].delay});
            }
        }
        if (event->closing_by_fault && !event->sending && event->events.empty()) {
            Close(event, "event connection dropped by a fault rule");
            continue;
        }
        Pump(event);
        if (!event->closed && (event->sending || !event->events.empty())) {
            WatchEvents(event);
        }
    }
}

void Server::Impl::Note(std::uint32_t client, const CameraEvent &event, bool was_sent)
{
    if (sent.size() == kSentEventsKept) {
        sent.pop_front();
    }
    sent.push_back(SentEvent{client, event, was_sent});
}

void Server::Impl::WatchEvents(const PeerPtr &peer)
{
    // An event connection whose writes have made no progress for
    // `event_stall_timeout` while events wait is closed: its peer does not
    // read them. Progress is a write completed (Sent). While the camera
    // holds events back (a fault's delay), look again a whole timeout on.
    if (peer->watching_events) {
        return;
    }
    peer->watching_events = true;
    peer->deadline.expires_at((peer->delaying ? Clock::now() : peer->event_progress) +
                              config.event_stall_timeout);
    std::weak_ptr<Peer> weak = peer;
    peer->deadline.async_wait([this, weak](const asio::error_code &wait) {
        const PeerPtr p = weak.lock();
        if (p == nullptr) {
            return;
        }
        p->watching_events = false;
        if (wait || p->closed || (!p->sending && p->events.empty())) {
            return;
        }
        if (!p->delaying && Clock::now() - p->event_progress >= config.event_stall_timeout) {
            Close(p, "event connection not read, closing");
        } else {
            WatchEvents(p);
        }
    });
}

void Server::Impl::Close(const PeerPtr &peer, const std::string &why)
{
    if (peer->closed) {
        return;
    }
    peer->closed = true;
    if (!why.empty()) {
        Log(why);
    }
    const bool command = peer->connection.role() == Connection::Role::kCommand;
    const std::uint32_t number = peer->connection.number();
    peer->connection.Release();
    asio::error_code ignored;
    peer->deadline.cancel();
    peer->delay.cancel();
    peer->socket.shutdown(tcp::socket::shutdown_both, ignored);
    peer->socket.close(ignored);
    peers.remove(peer);
    if (!command) {
        return;
    }
    Log("client " + std::to_string(number) + " disconnected");
    // The client is gone: its event connection goes with it.
    std::vector<PeerPtr> events;
    for (const PeerPtr &other : peers) {
        if (other->connection.role() == Connection::Role::kEvent &&
            other->connection.number() == number) {
            events.push_back(other);
        }
    }
    for (const PeerPtr &event : events) {
        Close(event, "");
    }
    if (config.once) {
        io.stop();
    }
}

Server::Server(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Server::~Server()
{
    // Every connection closed and every handler run to its end before the
    // slots and the context go.
    impl_->accept_retry.cancel();
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
    if (impl_->signals != nullptr) {
        impl_->signals->cancel(ignored);
    }
    while (!impl_->peers.empty()) {
        impl_->Close(impl_->peers.front(), "");
    }
    impl_->io.restart();
    impl_->io.poll();
}

bool Server::Listen(std::string *error)
{
    return impl_->Listen(error);
}

std::uint16_t Server::port() const
{
    return impl_->bound_port;
}

void Server::Run()
{
    if (!impl_->acceptor.is_open()) {
        return;
    }
    if (impl_->config.stop_on_signals) {
        if (impl_->signals == nullptr) {
            impl_->signals = std::make_unique<asio::signal_set>(impl_->io, SIGINT, SIGTERM);
        }
        impl_->signals->async_wait([this](const asio::error_code &ec, int) {
            if (!ec) {
                impl_->io.stop();
            }
        });
    }
    impl_->Accept();
    {
        std::lock_guard<std::mutex> hold(impl_->loop_lock);
        impl_->loop_thread = std::this_thread::get_id();
        impl_->loop_running = true;
    }
    impl_->io.run();
    {
        std::lock_guard<std::mutex> hold(impl_->loop_lock);
        impl_->loop_running = false;
        impl_->loop_thread = std::thread::id();
    }
    // What was handed to the loop as it stopped still runs.
    impl_->DrainLoopTasks();
}

void Server::RunOnLoop(const std::function<void()> &work)
{
    std::unique_lock<std::mutex> hold(impl_->loop_lock);
    if (!impl_->loop_running || impl_->loop_thread == std::this_thread::get_id()) {
        hold.unlock();
        work();
        return;
    }
    Impl::LoopTask task{&work, {}};
    std::future<void> done = task.done.get_future();
    impl_->loop_tasks.push_back(&task);
    asio::post(impl_->io, [this] { impl_->DrainLoopTasks(); });
    hold.unlock();
    done.get();
}

void Server::Stop()
{
    impl_->io.stop();
}

asio::io_context &Server::context()
{
    return impl_->io;
}

void Server::DeliverEvents()
{
    impl_->DrainEvents();
}

void Server::SetPowered(bool on)
{
    impl_->powered = on;
    if (on) {
        return;
    }
    // Command connections first, so that `once` sees its client end.
    const std::vector<Impl::PeerPtr> snapshot(impl_->peers.begin(), impl_->peers.end());
    for (const Impl::PeerPtr &peer : snapshot) {
        impl_->Close(peer, "");
    }
    impl_->Log("switched off: every connection closed");
}

bool Server::powered() const
{
    return impl_->powered;
}

std::vector<ClientInfo> Server::Clients() const
{
    std::vector<ClientInfo> clients;
    for (const Impl::PeerPtr &peer : impl_->peers) {
        if (!peer->closed && peer->connection.role() == Connection::Role::kCommand) {
            ClientInfo info;
            info.number = peer->connection.number();
            info.address = peer->connection.address();
            for (const Impl::PeerPtr &other : impl_->peers) {
                if (!other->closed && other->connection.role() == Connection::Role::kEvent &&
                    other->connection.number() == info.number) {
                    info.has_event_connection = true;
                }
            }
            clients.push_back(std::move(info));
        }
    }
    return clients;
}

std::vector<SentEvent> Server::SentEvents() const
{
    return std::vector<SentEvent>(impl_->sent.begin(), impl_->sent.end());
}

}  // namespace ptpcam
}  // namespace camdata
