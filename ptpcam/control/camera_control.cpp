/*
 * Turns parsed control requests into calls on one camera and JSON replies. Execute passes a
 * request to its command's handler and answers at once, while a wait is parked in waits_ until the
 * watcher set by Watch reports enough of its operation, or until TimeOut or CancelWait removes it.
 * ControlFor picks the control among several cameras, and ReplyLine makes the text that goes out.
 * A wait is taken out of waits_ before its done is called, so it is answered at most once.
 */
#include "ptpcam/control/camera_control.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "ptpcam/control/control_commands.h"
#include "ptpcam/control/control_handlers.h"
#include "ptpcam/control/model_camera.h"
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/operation_table.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;

std::string OperationText(std::uint16_t code)
{
    const Operation *operation = FindOperation(code);
    return operation != nullptr ? operation->name : HexCode(code);
}

}  // namespace

CameraControl *ControlFor(const std::vector<CameraControl *> &controls,
                          const ControlRequest &request, json *refusal)
{
    // Numbers start at 1: with two cameras, 2 gives controls[1], while 0 and 3 are refused.
    if (request.camera >= 1 && request.camera <= controls.size()) {
        return controls[request.camera - 1];
    }
    const std::size_t count = controls.size();
    *refusal = RefusedReply("no camera " + std::to_string(request.camera) + ": " +
                            (count == 1 ? std::string("this run serves one camera")
                                        : "the cameras are 1 to " + std::to_string(count)));
    if (!request.id.is_null()) {
        (*refusal)["id"] = request.id;
    }
    return nullptr;
}

std::string ReplyLine(const json &reply)
{
    // Compact output escapes a newline inside a string, so the one added here is the line's only
    // newline. Without the replace handler, dump would throw on invalid UTF-8.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// model_ is declared before camera_, so the camera exists by the time the reference is bound to
// it.
CameraControl::CameraControl(CameraState &state, CameraHost &host)
    : model_(std::make_unique<ModelCamera>(state)), camera_(*model_), host_(host)
{
    Watch();
}

CameraControl::CameraControl(ControlTarget &camera, CameraHost &host)
    : camera_(camera), host_(host)
{
    Watch();
}

void CameraControl::Watch()
{
    // The lambda holds `this`, which is why the destructor takes the watcher off a camera that may
    // outlive the control.
    camera_.set_performed_watcher([this](std::uint16_t code, std::uint16_t response) {
        Performed(code, response);
        if (listener_) {
            listener_(code);
        }
    });
}

CameraControl::~CameraControl()
{
    camera_.set_performed_watcher(nullptr);
}

void CameraControl::Execute(const ControlRequest &request, Done done, std::uint32_t waiter)
{
    if (request.kind == ControlRequest::Kind::kWait) {
        if (waits_.count(waiter) != 0) {
            json reply = RefusedReply("a wait is already pending");
            if (!request.id.is_null()) {
                reply["id"] = request.id;
            }
            done(reply);
            return;
        }
        Wait wait;
        wait.done = std::move(done);
        wait.id = request.id;
        wait.operation = request.operation;
        wait.timeout_ms = request.timeout_ms;
        const std::uint64_t so_far = camera_.Performed(request.operation);
        // The count is a total, not a number still to come: with 3 performed so far, a count of 2
        // is met at once, a count of 5 needs two more, and 0 gives target 4, the next one.
        wait.target = request.count != 0 ? request.count : so_far + 1;
        const bool met = so_far >= wait.target;
        waits_[waiter] = std::move(wait);
        // A wait already met is stored first and then answered by Performed like any other;
        // response 0 leaves "response" out of the reply.
        if (met) {
            Performed(request.operation, 0);
        }
        return;
    }
    json reply;
    try {
        ControlCall call{camera_, host_, request};
        const ControlCommand *command = request.command;
        reply = command != nullptr && command->handle != nullptr ? command->handle(call)
                                                                 : RefusedReply("not a command here");
    } catch (const std::exception &) {
        // Memory ran out, most likely: the request fails, the camera goes on.
        reply = RefusedReply("out of memory");
    }
    if (!request.id.is_null()) {
        reply["id"] = request.id;
    }
    host_.DeliverEvents();
    done(reply);
}

void CameraControl::Performed(std::uint16_t code, std::uint16_t response)
{
    // The waits met are taken out first: a reply may start another wait.
    std::vector<std::pair<Done, json>> met;
    for (auto it = waits_.begin(); it != waits_.end();) {
        Wait &wait = it->second;
        if (code != wait.operation || camera_.Performed(code) < wait.target) {
            ++it;
            continue;
        }
        json reply = OkReply();
        reply["operation"] = OperationText(code);
        reply["count"] = camera_.Performed(code);
        if (response != 0) {
            reply["response"] = ResponseText(response);
        }
        if (!wait.id.is_null()) {
            reply["id"] = wait.id;
        }
        met.emplace_back(std::move(wait.done), std::move(reply));
        it = waits_.erase(it);
    }
    for (auto &[done, reply] : met) {
        done(reply);
    }
}

void CameraControl::TimeOut(std::uint32_t waiter)
{
    // A timer that fires after the wait was met or cancelled finds nothing and does nothing.
    const auto found = waits_.find(waiter);
    if (found == waits_.end()) {
        return;
    }
    // Moved out and erased first, because done may start a new wait under the same waiter.
    Wait wait = std::move(found->second);
    waits_.erase(found);
    json reply = RefusedReply("timed out after " + std::to_string(wait.timeout_ms) +
                              " ms waiting for " + OperationText(wait.operation) + " (performed " +
                              std::to_string(camera_.Performed(wait.operation)) + " times)");
    if (!wait.id.is_null()) {
        reply["id"] = wait.id;
    }
    wait.done(reply);
}

void CameraControl::CancelWait(std::uint32_t waiter)
{
    waits_.erase(waiter);
}

}  // namespace ptpcam
}  // namespace camdata
