// libFuzzer target for what a test sends the test camera to drive it: the
// control channel's request lines, carried out on a camera built in memory
// (a card of two small images, the standard properties, a session as the
// host, no socket), and scenario files.
//
// Input: byte 0 picks what the rest is. Even: control lines, one request a
// line; a line starting with '@' is the host's instead, "@1009 3" performing
// operation 0x1009 with parameter 3 in its session (so that waits end and
// the host meets a pulled card). Odd: a scenario file, whose steps, once it
// is read, are carried out in file order as requests.
//
// Checked on every input: each reply is one object with "ok", a refusal
// carries a reason, an "id" comes back as sent, a reply's line is one line
// of JSON, a refused request changes nothing the state report shows, a
// wait ends exactly once; a scenario that is read holds only steps whose
// triggers name existing steps without a loop, and a refused one says which
// line is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/ptpcam_fuzz_camera.h"
#include "ptpcam/camera/camera.h"
#include "ptpcam/control/camera_control.h"
#include "ptpcam/control/camera_report.h"
#include "ptpcam/control/control_request.h"
#include "ptpcam/control/scenario.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/session.h"
#include "ptpcam/camera/standard_properties.h"
#include "ptpcam/storage/object_store.h"

namespace {

using camdata::ptpcam::CameraControl;
using camdata::ptpcam::ControlRequest;
using camdata::fuzz::Check;
using nlohmann::json;

// The server around the camera: its power switch, one client (the
// session), and the events delivered to it.
class FuzzHost : public camdata::ptpcam::CameraHost {
public:
    explicit FuzzHost(camdata::ptpcam::Session &session) : session_(session) {}
    void DeliverEvents() override { session_.TakeEvents(); }
    void SetPowered(bool on) override { on_ = on; }
    bool powered() const override { return on_; }
    std::vector<camdata::ptpcam::ClientInfo> Clients() const override
    {
        return {camdata::ptpcam::ClientInfo{1, "127.0.0.1", true}};
    }
    std::vector<camdata::ptpcam::SentEvent> SentEvents() const override { return {}; }

private:
    camdata::ptpcam::Session &session_;
    bool on_ = true;
};

// A camera for one input, its session open.
struct FuzzCamera {
    camdata::ptpcam::ObjectStore store;
    camdata::ptpcam::CameraState state;
    camdata::ptpcam::Session session;
    FuzzHost host;
    CameraControl control;

    explicit FuzzCamera(const camdata::ptpcam::EmulatedCamera &camera)
        : state(camera, camdata::fuzz::FuzzCard(&store)), session(state), host(session),
          control(state, host)
    {
        Perform({camdata::ptpcam::kOpOpenSession, 1});
    }

    // The host performs `words[0]` with the parameters after it, while the
    // camera is on (a camera switched off has closed every connection).
    void Perform(const std::vector<std::uint32_t> &words)
    {
        if (!host.powered() || words.empty()) {
            return;
        }
        camdata::ptpcam::OperationRequest request;
        request.code = static_cast<std::uint16_t>(words[0]);
        request.transaction_id = ++transaction;
        for (std::size_t i = 1; i < words.size() && request.param_count < 5; ++i) {
            request.params[request.param_count++] = words[i];
        }
        request.data_phase = camdata::ptpcam::kDataPhaseNoneOrIn;
        session.Handle(request, {});
        host.DeliverEvents();
    }

    std::uint32_t transaction = 0;  // the host's last
    int open_waits = 0;  // waits taken and not yet answered
};

// A reply as the channel would send it.
void CheckReply(const json &reply, const json &id)
{
    Check(reply.is_object());
    Check(reply.contains("ok") && reply["ok"].is_boolean());
    if (reply["ok"] == false) {
        Check(reply.contains("error") && reply["error"].is_string() &&
              !reply["error"].get<std::string>().empty());
    }
    if (!id.is_null()) {
        Check(reply.contains("id") && reply["id"] == id);
    }
    const std::string line = camdata::ptpcam::ReplyLine(reply);
    Check(!line.empty() && line.find('\n') == line.size() - 1);
    Check(json::parse(line, nullptr, false).is_object());
}

// Carries `request` out; a refusal must leave the state as it was. A
// wait's reply may come later, once the host performs the operation.
void Execute(FuzzCamera &camera, const ControlRequest &request)
{
    const json id = request.id;
    if (request.kind == ControlRequest::Kind::kWait) {
        const bool pending = camera.control.waiting();
        int *open_waits = &camera.open_waits;
        if (!pending) {
            ++*open_waits;
        }
        camera.control.Execute(request, [id, pending, open_waits](const json &reply) {
            CheckReply(reply, id);
            // A second wait is refused at once; the first ends once.
            Check(!pending || reply["ok"] == false);
            if (!pending) {
                Check(*open_waits == 1);
                --*open_waits;
            }
        });
        return;
    }
    const json before = camdata::ptpcam::StateReport(camera.state, camera.host);
    bool answered = false;
    json reply;
    camera.control.Execute(request, [&answered, &reply, &id](const json &r) {
        CheckReply(r, id);
        answered = true;
        reply = r;
    });
    Check(answered);
    if (reply["ok"] == false) {
        Check(camdata::ptpcam::StateReport(camera.state, camera.host) == before);
    }
}

// "@1009 3 0x10": the operation and its parameters, as numbers.
std::vector<std::uint32_t> HostWords(const std::string &line)
{
    std::vector<std::uint32_t> words;
    const char *at = line.c_str() + 1;
    while (*at != '\0' && words.size() < 6) {
        char *end = nullptr;
        const unsigned long number = std::strtoul(at, &end, words.empty() ? 16 : 0);
        if (end == at) {
            break;
        }
        words.push_back(static_cast<std::uint32_t>(number));
        at = end;
    }
    return words;
}

const camdata::ptpcam::EmulatedCamera &Camera()
{
    static const camdata::fuzz::FuzzSource source;
    static const camdata::ptpcam::StandardProperties standard(source, camdata::fuzz::FuzzSizes(),
                                                              "20261226T010203");
    static const camdata::ptpcam::EmulatedCamera camera(standard, "Model FZ");
    return camera;
}

void FuzzControlLines(const std::string &text)
{
    FuzzCamera camera(Camera());
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '@') {
            camera.Perform(HostWords(line));
            continue;
        }
        ControlRequest request;
        std::string error;
        if (!camdata::ptpcam::ParseControlLine(line, &request, &error)) {
            Check(!error.empty());
            continue;
        }
        Execute(camera, request);
    }
    // A wait still pending ends, refused, when its time is up.
    camera.control.TimeOut();
    Check(!camera.control.waiting() && camera.open_waits == 0);
}

void FuzzScenario(const std::string &text)
{
    camdata::ptpcam::Scenario scenario;
    std::string error;
    if (!camdata::ptpcam::ParseScenario(text, &scenario, &error)) {
        Check(error.compare(0, 5, "line ") == 0);
        return;
    }
    using Step = camdata::ptpcam::ScenarioStep;
    const std::vector<Step> &steps = scenario.steps;
    Check(steps.size() <= camdata::ptpcam::kMaxScenarioSteps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        Check(i == 0 || steps[i - 1].line < step.line);
        Check(step.ms <= camdata::ptpcam::kMaxScenarioMs);
        Check(step.count >= 1);
        Check(step.request.kind != ControlRequest::Kind::kWait &&
              step.request.kind != ControlRequest::Kind::kState &&
              step.request.kind != ControlRequest::Kind::kEvents &&
              step.request.kind != ControlRequest::Kind::kOperations);
        // Every chain of steps ends in one with a trigger of its own.
        std::size_t at = i;
        for (std::size_t hops = 0; steps[at].trigger == Step::Trigger::kAfterStep; ++hops) {
            Check(hops < steps.size() && steps[at].after < steps.size());
            at = steps[at].after;
        }
    }
    FuzzCamera camera(Camera());
    for (const Step &step : steps) {
        Execute(camera, step.request);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        FuzzControlLines(text);
    } else {
        FuzzScenario(text);
    }
    return 0;
}
