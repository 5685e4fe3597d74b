/*
 * Opens the control channel of a run and words how it is announced. StartServedChannel binds the
 * address, fills in the text that names it, settles the token and only then starts the channel;
 * ControlLine and ControlFields read the same ServedChannel later. A null channel means that none
 * was asked for, and both then return an empty string.
 */
#include "ptpcam/serve/serve_control.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <utility>

#include "tools/text/json_writer.h"

namespace camdata::ptpcam::serve {
namespace {

// A control token for the run: 32 hex digits from std::random_device.
std::string DrawToken()
{
    std::random_device random;
    std::string token;
    static const char kHex[] = "0123456789abcdef";
    for (int word = 0; word < 4; ++word) {
        // Each 32-bit draw gives eight digits, lowest four bits first: 0x1A2B3C4D adds "d4c3b2a1".
        std::uint32_t bits = random();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4) {
            token += kHex[bits & 0xF];
        }
    }
    return token;
}

}  // namespace

std::string ServedAddress(const std::string &host, unsigned port)
{
    // A colon marks an IPv6 host: ::1 and 15740 give [::1]:15740.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool StartServedChannel(ServeOptions *options, Server &server,
                        std::vector<CameraControl *> controls, const LogSink &log,
                        const LogSink &say, ServedChannel *served, std::string *error)
{
    if (options->control.empty()) {
        return true;
    }
    // ReadControl stores only text that parses, so the result is not looked at again.
    ParseControlAddress(options->control, &served->address);
    served->channel =
        std::make_unique<ControlChannel>(server.context(), std::move(controls), log);
    if (!served->channel->Listen(served->address, error)) {
        return false;
    }
    // The port is asked for after Listen, because port 0 becomes a real one only there.
    served->text = served->address.unix_socket
                       ? served->address.path
                       : ServedAddress(served->address.host, served->channel->port());
    served->channel->set_idle_time(std::chrono::milliseconds(options->control_idle_ms));
    if (options->token.empty()) {
        options->token = DrawToken();
    }
    served->channel->set_token(options->token, say);
    served->channel->Start();
    return true;
}

std::string ControlLine(const ServedChannel &served, const std::string &token)
{
    return served.channel == nullptr ? std::string()
                                     : "control channel on " + served.text + ", token " + token;
}

std::string ControlFields(const ServedChannel &served, const std::string &token)
{
    if (served.channel == nullptr) {
        return std::string();
    }
    std::string fields = ", \"control\": " + camdata::tool::JsonQuote(served.text);
    if (!served.address.unix_socket) {
        fields += ", \"control_port\": " + std::to_string(served.channel->port());
    }
    return fields + ", \"control_token\": " + camdata::tool::JsonQuote(token);
}

}  // namespace camdata::ptpcam::serve
