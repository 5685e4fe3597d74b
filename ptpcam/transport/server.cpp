/*
 * Runs the listener and all peer sockets in a single poll loop. Listen must succeed before Run,
 * which then waits, serves the ready peers, accepts new ones, marks idle ones dead and removes the
 * dead, round after round. The sockets do not block, so answers a slow peer does not take stay in
 * its own buffer while the others are served. Reading and writing only set a peer's flags;
 * CloseFinished is where Run closes and removes peers. The connections share slots_, which limits
 * the clients, and Stop ends the loop through a pipe that poll watches.
 */
#include "ptpcam/transport/server.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "ptpcam/ptp_codes.h"

namespace camdata {
namespace ptpcam {
namespace {

using Clock = std::chrono::steady_clock;

// Bytes read from a socket at a time. Small enough that the answers to one
// chunk of requests stay small too.
constexpr std::size_t kReadChunk = 16 * 1024;
// A peer with this many answer bytes unsent is not read from until it
// takes them.
constexpr std::size_t kMaxPendingOutput = 256 * 1024;
// Connections accepted at most this many per poll round.
constexpr int kAcceptsPerRound = 16;

// Setting the descriptor to -1 makes a second call do nothing; otherwise it could close a
// descriptor the system has since given to something else.
void CloseFd(int *fd)
{
    if (*fd >= 0) {
        ::close(*fd);
        *fd = -1;
    }
}

}  // namespace

// One accepted socket with its protocol state and unsent answers. It does not close fd when
// destroyed, so whoever removes a peer calls CloseFd first.
struct Server::Peer {
    int fd = -1;
    std::unique_ptr<Connection> connection;
    std::vector<std::uint8_t> out;
    // Bytes of out before this index are already sent. With 300 bytes in out and 100 sent, it is
    // 100 and pending() is 200.
    std::size_t out_start = 0;
    Clock::time_point last_activity;
    bool closing = false;  // send what is left, then close
    bool dead = false;     // close now
    // The peer sends no more, but may still read: the answers left are sent before the peer is
    // marked dead.
    bool eof = false;

    std::size_t pending() const { return out.size() - out_start; }
    // An event connection may stay silent for as long as its client lives, so it has no idle limit
    // of its own. It goes when its command connection does.
    bool timed() const { return connection->role() != Connection::Role::kEvent; }
};

Server::Server(const EmulatedCamera &camera, ServerConfig config)
    : camera_(camera), config_(std::move(config)), slots_(config_.max_clients)
{
    int fds[2];
    // A failure is not reported here: Listen finds the missing read end and refuses to start. Both
    // ends are non-blocking, so Stop cannot hang on a full pipe.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wake_read_ = fds[0];
        wake_write_ = fds[1];
    }
}

Server::~Server()
{
    for (auto &peer : peers_) {
        CloseFd(&peer->fd);
    }
    // Destroys the connections, which hand their slots back through slots_, so this has to happen
    // while slots_ still exists.
    peers_.clear();
    CloseFd(&listener_);
    CloseFd(&wake_read_);
    CloseFd(&wake_write_);
}

bool Server::Listen(std::string *error)
{
    const std::string where = config_.host + ":" + std::to_string(config_.port);
    if (wake_read_ < 0) {
        *error = "cannot make the wake-up pipe: " + std::string(std::strerror(errno));
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const int lookup = ::getaddrinfo(config_.host.c_str(), std::to_string(config_.port).c_str(),
                                     &hints, &found);
    if (lookup != 0) {
        *error = "cannot listen on " + where + ": " + ::gai_strerror(lookup);
        return false;
    }
    int last_errno = 0;
    // A host name can give several addresses, IPv4 and IPv6. They are tried in order and the first
    // that can be bound and listened on is kept; the error reported is that of the last one that
    // failed.
    for (addrinfo *a = found; a != nullptr && listener_ < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          a->ai_protocol);
        if (fd < 0) {
            last_errno = errno;
            continue;
        }
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 16) != 0) {
            // Saved before close, which may change errno.
            last_errno = errno;
            ::close(fd);
            continue;
        }
        listener_ = fd;
    }
    ::freeaddrinfo(found);
    if (listener_ < 0) {
        *error = "cannot listen on " + where + ": " + std::strerror(last_errno);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // Asks the socket itself for its port, because with a configured port of 0 the system picks
    // one.
    if (::getsockname(listener_, reinterpret_cast<sockaddr *>(&bound), &length) == 0) {
        if (bound.ss_family == AF_INET) {
            bound_port_ = ntohs(reinterpret_cast<const sockaddr_in *>(&bound)->sin_port);
        } else if (bound.ss_family == AF_INET6) {
            bound_port_ = ntohs(reinterpret_cast<const sockaddr_in6 *>(&bound)->sin6_port);
        }
    }
    return true;
}

void Server::Stop()
{
    if (wake_write_ >= 0) {
        // The byte is never read back, so the pipe stays readable: a Stop that comes before Run
        // still counts, and Run returns at its first poll.
        const char byte = 1;
        // Nothing to do if the pipe is full: a wake-up is already waiting.
        const ssize_t ignored = ::write(wake_write_, &byte, 1);
        static_cast<void>(ignored);
    }
}

void Server::Run()
{
    if (listener_ < 0) {
        return;
    }
    std::vector<pollfd> fds;
    for (;;) {
        const Clock::time_point now = Clock::now();
        fds.clear();
        // The order matters: the wake-up pipe is entry 0, the listener entry 1, and peer i is
        // entry i + 2 when the results are read below.
        fds.push_back(pollfd{wake_read_, POLLIN, 0});
        fds.push_back(pollfd{listener_, POLLIN, 0});
        Clock::duration wait = config_.idle_timeout;
        for (auto &peer : peers_) {
            short events = 0;
            // A peer with too many unsent answers is not polled for input, so its requests wait in
            // the socket and TCP slows the sender down.
            if (!peer->closing && !peer->eof && peer->pending() < kMaxPendingOutput) {
                events |= POLLIN;
            }
            if (peer->pending() != 0) {
                events |= POLLOUT;
            }
            // Added even when no events are wanted, which keeps the indexes in step; poll reports
            // errors and hang-ups regardless.
            fds.push_back(pollfd{peer->fd, events, 0});
            if (peer->timed()) {
                // Sleeps no longer than the nearest idle deadline. With a limit of 30 s and a peer
                // last active 12 s ago, the wait is 18 s; a deadline already past gives 0, not a
                // negative wait, which poll would take as endless.
                wait = std::min<Clock::duration>(
                    wait, std::max<Clock::duration>(
                              Clock::duration::zero(),
                              peer->last_activity + config_.idle_timeout - now));
            }
        }
        // Rounded up, since rounding down would wake poll just before the deadline and make it
        // spin with a wait of 0. The cap of one hour keeps the value within an int.
        const auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        const int ready = ::poll(fds.data(), fds.size(),
                                 static_cast<int>(std::min<long long>(wait_ms, 60 * 60 * 1000)));
        // An interrupted poll is no failure: the round goes on to the idle check and polls again.
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            return;
        }
        if (ready > 0) {
            // Peers first: the listener may add to peers_, which fds does not cover.
            for (std::size_t i = 0; i < peers_.size(); ++i) {
                Peer &peer = *peers_[i];
                const short revents = fds[i + 2].revents;
                // Hang-ups and errors go through ReadFrom as well, so that recv or send finds out
                // what happened. For a peer that is closing or at its end, ReadFrom reads nothing
                // and only tries to send.
                if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !peer.dead) {
                    ReadFrom(peer);
                }
                if ((revents & POLLOUT) != 0 && !peer.dead) {
                    WriteTo(peer);
                }
                if ((revents & POLLNVAL) != 0) {
                    peer.dead = true;
                }
                // The slot is free from this moment, even if a closing peer still has answers to
                // send, so a new client accepted in this same round can have it.
                if (peer.dead || peer.closing) {
                    peer.connection->Release();
                }
            }
            if ((fds[1].revents & POLLIN) != 0) {
                Accept();
            }
        }
        // Taken afresh, because the time from before poll does not include the wait.
        const Clock::time_point after = Clock::now();
        for (auto &peer : peers_) {
            if (!peer->dead && peer->timed() &&
                after - peer->last_activity >= config_.idle_timeout) {
                peer->dead = true;
                if (config_.log) {
                    config_.log("connection idle for too long, closing");
                }
            }
        }
        CloseFinished();
        // session_served_ is set when a command connection is removed, so refused or unfinished
        // handshakes do not end a run meant for one client.
        if (config_.once && session_served_) {
            return;
        }
    }
}

void Server::Accept()
{
    // Ends early when no connection is waiting. Any left over after the last turn are still
    // reported by the next poll, so a burst of connections cannot hold up the peers for long.
    for (int round = 0; round < kAcceptsPerRound; ++round) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        // Room for every client's two connections and for a few handshakes
        // that will be refused; past that, refuse before reading anything.
        if (peers_.size() >= 2 * config_.max_clients + 4) {
            std::vector<std::uint8_t> refusal;
            AppendInitFail(&refusal, kInitFailBusy);
            const ssize_t ignored = ::send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL);
            static_cast<void>(ignored);
            ::close(fd);
            if (config_.log) {
                config_.log("too many connections, Init Fail");
            }
            continue;
        }
        // Sends small answers at once instead of holding them back to be joined with later ones.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        peer->connection = std::make_unique<Connection>(
            camera_, &slots_, config_.log, "connection " + std::to_string(next_tag_++));
        peer->last_activity = Clock::now();
        peers_.push_back(std::move(peer));
    }
}

// Reads until the socket is empty, the peer ends or too many answers are waiting. The limit is
// checked between chunks, so the answers to one chunk may go past it.
void Server::ReadFrom(Peer &peer)
{
    std::uint8_t chunk[kReadChunk];
    while (!peer.closing && !peer.eof && peer.pending() < kMaxPendingOutput) {
        const ssize_t got = ::recv(peer.fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            peer.last_activity = Clock::now();
            if (!peer.connection->Receive(chunk, static_cast<std::size_t>(got), &peer.out)) {
                // Receive has refused the stream, but its last answer, such as an Init Fail, is
                // still in out and has to be sent.
                peer.closing = true;
            }
            continue;
        }
        if (got == 0) {
            peer.eof = true;
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        // Any other error than "nothing to read now" means the connection is lost, and its unsent
        // answers go with it.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            peer.dead = true;
            return;
        }
        break;
    }
    // Tries to send straight away; only what the socket does not take waits for POLLOUT in a later
    // round.
    WriteTo(peer);
    if (peer.eof && peer.pending() == 0) {
        peer.dead = true;
    }
}

void Server::WriteTo(Peer &peer)
{
    while (peer.pending() != 0) {
        const ssize_t sent =
            ::send(peer.fd, peer.out.data() + peer.out_start, peer.pending(), MSG_NOSIGNAL);
        if (sent > 0) {
            peer.out_start += static_cast<std::size_t>(sent);
            peer.last_activity = Clock::now();
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket's buffer is full. out_start marks where to go on, and Run asks for
            // POLLOUT while anything is pending.
            return;
        }
        peer.dead = true;
        return;
    }
    // The buffer is emptied only once all of it is sent, so the sent part never has to be moved. A
    // peer that was just waiting to finish sending can now go.
    peer.out.clear();
    peer.out_start = 0;
    if (peer.closing || peer.eof) {
        peer.dead = true;
    }
}

void Server::CloseFinished()
{
    // Either connection of a client ends its session: close the other too.
    for (auto &peer : peers_) {
        // Number 0 is shared by all connections that have not finished their Init; without this
        // test one of them ending would close the others.
        if (!peer->dead || peer->connection->number() == 0) {
            continue;
        }
        for (auto &other : peers_) {
            if (other->connection->number() == peer->connection->number()) {
                other->dead = true;
            }
        }
    }
    // Removal is a second pass, because the first marks peers on either side of the one it looks
    // at. Erasing a peer destroys its connection, which gives up a slot it still holds.
    for (auto it = peers_.begin(); it != peers_.end();) {
        Peer &peer = **it;
        if (!peer.dead) {
            ++it;
            continue;
        }
        if (peer.connection->role() == Connection::Role::kCommand) {
            session_served_ = true;
            if (config_.log) {
                config_.log("client " + std::to_string(peer.connection->number()) +
                            " disconnected");
            }
        }
        CloseFd(&peer.fd);
        it = peers_.erase(it);
    }
}

}  // namespace ptpcam
}  // namespace camdata
