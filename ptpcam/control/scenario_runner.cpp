/*
 * Turns the operations that cameras report into scheduled scenario steps. A listener on each
 * control calls Performed, which picks the steps now due and passes them to After; After queues
 * Fire on the io context, at once or by timer, and Fire executes the command and passes the step's
 * followers back to After. The fired flags, shared by these methods, keep a step from being
 * scheduled twice. Queued work holds the state alive, so it can run after the runner is gone and
 * checks stopped before it acts.
 */
#include "ptpcam/control/scenario_runner.h"

#include <chrono>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "ptpcam/ptp/ptp_codes.h"

namespace camdata {
namespace ptpcam {

struct ScenarioRunner::Impl : std::enable_shared_from_this<ScenarioRunner::Impl> {
    // `fired` is sized from the member, as `s` has been moved from by then; this needs `scenario`
    // declared before `fired`.
    Impl(asio::io_context &io_context, std::vector<CameraControl *> c, Scenario s, LogSink l)
        : io(io_context), controls(std::move(c)), scenario(std::move(s)), log(std::move(l)),
          fired(scenario.steps.size(), false)
    {
    }

    void Performed(std::uint32_t camera, std::uint16_t code);
    void After(std::size_t step, std::uint64_t ms);
    void Fire(std::size_t step);

    asio::io_context &io;
    std::vector<CameraControl *> controls;  // camera 1 first
    Scenario scenario;
    LogSink log;
    // Set when a step is scheduled, not when its command runs, so one still waiting on its timer
    // is not picked again.
    std::vector<bool> fired;
    std::vector<std::unique_ptr<asio::steady_timer>> timers;
    bool started = false;  // the first OpenSession has come
    bool stopped = false;
};

void ScenarioRunner::Impl::Performed(std::uint32_t camera, std::uint16_t code)
{
    if (code == kOpOpenSession && !started) {
        started = true;
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            if (scenario.steps[i].trigger == ScenarioStep::Trigger::kAtTime) {
                After(i, scenario.steps[i].ms);
            }
        }
    }
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const ScenarioStep &step = scenario.steps[i];
        if (!fired[i] && step.trigger == ScenarioStep::Trigger::kAfterOperation &&
            step.request.camera == camera && step.operation == code &&
            controls[camera - 1]->camera().Performed(code) >= step.count) {
            fired[i] = true;
            After(i, 0);
        }
    }
}

void ScenarioRunner::Impl::After(std::size_t step, std::uint64_t ms)
{
    fired[step] = true;
    auto self = shared_from_this();
    if (ms == 0) {
        // Never inside the handler of the operation that triggered it.
        asio::post(io, [self, step] {
            if (!self->stopped) {
                self->Fire(step);
            }
        });
        return;
    }
    // Held by pointer so that a timer keeps its address while the vector grows.
    timers.push_back(std::make_unique<asio::steady_timer>(io));
    asio::steady_timer &timer = *timers.back();
    timer.expires_after(std::chrono::milliseconds(ms));
    timer.async_wait([self, step](const asio::error_code &ec) {
        // A cancel cannot recall a wait that has expired and whose handler is already queued
        // without an error, so `stopped` is tested too.
        if (!ec && !self->stopped) {
            self->Fire(step);
        }
    });
}

void ScenarioRunner::Impl::Fire(std::size_t step)
{
    const ScenarioStep &done = scenario.steps[step];
    const auto logged = [this, &done](const nlohmann::json &reply) {
        if (log) {
            // With `replace`, text that is not valid UTF-8 is still logged; the default handler
            // would throw.
            log("scenario line " + std::to_string(done.line) + ": " + reply.dump(-1, ' ', false,
                nlohmann::json::error_handler_t::replace));
        }
    };
    nlohmann::json refusal;
    if (CameraControl *control = ControlFor(controls, done.request, &refusal)) {
        control->Execute(done.request, logged);
    } else {
        logged(refusal);
    }
    // Followers are scheduled as soon as Execute returns, whatever the reply: one with delay_ms
    // 100 behind a step at 500 ms runs at about 600 ms.
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const ScenarioStep &next = scenario.steps[i];
        if (!fired[i] && next.trigger == ScenarioStep::Trigger::kAfterStep && next.after == step) {
            After(i, next.ms);
        }
    }
}

ScenarioRunner::ScenarioRunner(asio::io_context &io, CameraControl &control, Scenario scenario,
                               LogSink log)
    : ScenarioRunner(io, std::vector<CameraControl *>{&control}, std::move(scenario),
                     std::move(log))
{
}

ScenarioRunner::ScenarioRunner(asio::io_context &io, std::vector<CameraControl *> controls,
                               Scenario scenario, LogSink log)
    : impl_(std::make_shared<Impl>(io, std::move(controls), std::move(scenario), std::move(log)))
{
    // Weak, so that a listener left in a control does not keep the state alive.
    std::weak_ptr<Impl> weak = impl_;
    for (std::uint32_t camera = 1; camera <= impl_->controls.size(); ++camera) {
        impl_->controls[camera - 1]->set_performed_listener([weak, camera](std::uint16_t code) {
            if (const auto impl = weak.lock()) {
                impl->Performed(camera, code);
            }
        });
    }
}

ScenarioRunner::~ScenarioRunner()
{
    impl_->stopped = true;
    for (CameraControl *control : impl_->controls) {
        control->set_performed_listener(nullptr);
    }
    for (const auto &timer : impl_->timers) {
        timer->cancel();
    }
}

}  // namespace ptpcam
}  // namespace camdata
