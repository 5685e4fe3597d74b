#include "ptpcam/control/camera_control.h"

#include <exception>
#include <string>
#include <utility>

#include "ptpcam/control/control_commands.h"
#include "ptpcam/control/control_handlers.h"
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

std::string ReplyLine(const json &reply)
{
    return reply.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

CameraControl::CameraControl(CameraState &state, CameraHost &host) : state_(state), host_(host)
{
    state_.set_performed_watcher([this](std::uint16_t code, std::uint16_t response) {
        Performed(code, response);
        if (listener_) {
            listener_(code);
        }
    });
}

CameraControl::~CameraControl()
{
    state_.set_performed_watcher(nullptr);
}

void CameraControl::Execute(const ControlRequest &request, Done done)
{
    if (request.kind == ControlRequest::Kind::kWait) {
        if (waiting()) {
            json reply = RefusedReply("a wait is already pending");
            if (!request.id.is_null()) {
                reply["id"] = request.id;
            }
            done(reply);
            return;
        }
        wait_done_ = std::move(done);
        wait_id_ = request.id;
        wait_operation_ = request.operation;
        wait_timeout_ms_ = request.timeout_ms;
        const std::uint64_t so_far = state_.Performed(request.operation);
        wait_target_ = request.count != 0 ? request.count : so_far + 1;
        if (so_far >= wait_target_) {
            Performed(request.operation, 0);
        }
        return;
    }
    json reply;
    try {
        ControlCall call{state_, host_, request};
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
    if (!wait_done_ || code != wait_operation_ || state_.Performed(code) < wait_target_) {
        return;
    }
    json reply = OkReply();
    reply["operation"] = OperationText(code);
    reply["count"] = state_.Performed(code);
    if (response != 0) {
        reply["response"] = ResponseText(response);
    }
    if (!wait_id_.is_null()) {
        reply["id"] = wait_id_;
    }
    Done done = std::move(wait_done_);
    wait_done_ = nullptr;
    done(reply);
}

void CameraControl::TimeOut()
{
    if (!wait_done_) {
        return;
    }
    json reply = RefusedReply("timed out after " + std::to_string(wait_timeout_ms_) +
                         " ms waiting for " + OperationText(wait_operation_) + " (performed " +
                         std::to_string(state_.Performed(wait_operation_)) + " times)");
    if (!wait_id_.is_null()) {
        reply["id"] = wait_id_;
    }
    Done done = std::move(wait_done_);
    wait_done_ = nullptr;
    done(reply);
}

void CameraControl::CancelWait()
{
    wait_done_ = nullptr;
}

}  // namespace ptpcam
}  // namespace camdata
