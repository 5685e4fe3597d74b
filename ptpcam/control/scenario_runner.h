// Carries a scenario out (scenario.h): each step's command through the
// camera's control, when its trigger comes. Every step runs once; a step
// whose command the camera refuses (a card already out) is logged and its
// followers still run.
//
// Runs on the server's context, in its thread; a step triggered by an
// operation runs once that operation's handler has returned.
#ifndef CAMDATA_PTPCAM_CONTROL_SCENARIO_RUNNER_H
#define CAMDATA_PTPCAM_CONTROL_SCENARIO_RUNNER_H

#include <memory>
#include <vector>

#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/scenario.h"
#include "ptpcam/ptpip/connection.h"

namespace asio {
class io_context;
}

namespace camdata {
namespace ptpcam {

class ScenarioRunner {
public:
    // `io` and `control` must outlive the runner.
    ScenarioRunner(asio::io_context &io, CameraControl &control, Scenario scenario, LogSink log);
    // The same over several cameras: a step acts on the camera its request
    // names ("camera", from 1), and an operation that triggers it is that
    // camera's; the clock starts at the first OpenSession on any. Each of
    // `controls` must outlive the runner.
    ScenarioRunner(asio::io_context &io, std::vector<CameraControl *> controls, Scenario scenario,
                   LogSink log);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner &) = delete;
    ScenarioRunner &operator=(const ScenarioRunner &) = delete;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_SCENARIO_RUNNER_H
