/*
 * Keeps one pending callback on the server's context and, once it has run, has the server deliver
 * the events it posted. After and Cancel both raise the generation, and a wait runs its callback
 * only if its own number is still the current one.
 */
#include "ptpcam/control/server_timer.h"

#include <cstdint>
#include <utility>

#include <asio.hpp>

namespace camdata {
namespace ptpcam {

struct ServerTimer::Impl {
    Impl(CameraState &s, Server &v) : state(s), server(v), timer(v.context()) {}
    CameraState &state;
    Server &server;
    asio::steady_timer timer;
    // Counts the calls asked for: a wait that completes after its call was
    // replaced or cancelled does nothing.
    std::uint64_t generation = 0;
};

ServerTimer::ServerTimer(CameraState &state, Server &server)
    : impl_(std::make_unique<Impl>(state, server))
{
    state.set_timer(this);
}

ServerTimer::~ServerTimer()
{
    impl_->state.set_timer(nullptr);
    impl_->timer.cancel();
}

void ServerTimer::After(std::chrono::milliseconds wait, std::function<void()> due)
{
    Impl *impl = impl_.get();
    const std::uint64_t mine = ++impl->generation;
    // Setting a new expiry cancels the wait still pending, but not one whose handler is already
    // queued without an error. Such a handler holds generation 1, say, finds 2 and returns.
    impl->timer.expires_after(wait);
    impl->timer.async_wait([impl, mine, due = std::move(due)](const asio::error_code &ec) {
        if (ec || impl->generation != mine) {
            return;
        }
        due();
        impl->server.DeliverEvents();
    });
}

void ServerTimer::Cancel()
{
    ++impl_->generation;
    impl_->timer.cancel();
}

}  // namespace ptpcam
}  // namespace camdata
