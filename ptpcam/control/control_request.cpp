#include "ptpcam/control/control_request.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ptpcam/control/control_commands.h"
#include "ptpcam/control/control_parsers.h"
#include "ptpcam/control/json_line.h"
#include "ptpcam/session/operation_table.h"

namespace camdata {
namespace ptpcam {
namespace {

using nlohmann::json;

// A whole number from 0 to `maximum`, as a JSON number or (when
// `hex_text`) a decimal or "0x" string.
bool Unsigned(const json &value, std::uint64_t maximum, bool hex_text, std::uint64_t *out)
{
    // The parser stores a whole number without a minus sign as unsigned, so -1 and 3.0 both fail
    // this test. A json built in C++ from a plain int is stored as signed and is refused too, even
    // when positive.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > maximum) {
            return false;
        }
        *out = number;
        return true;
    }
    if (!hex_text || !value.is_string()) {
        return false;
    }
    const std::string text = value.get<std::string>();
    // strtoull would skip leading blanks and take a sign, wrapping "-1" round to the largest
    // value. Letting only digits and x through keeps both out.
    if (text.empty() || text.find_first_not_of("0123456789abcdefABCDEFxX") != std::string::npos) {
        return false;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char *end = nullptr;
    // Base 0 lets the prefix choose: "0xD010" and "53264" give the same number.
    const unsigned long long number = std::strtoull(text.c_str(), &end, 0);
    // Text left over means only the front was a number: "12ab" stops at the a, and a bare "0x"
    // stops at the x.
    if (errno != 0 || *end != '\0' || number > maximum) {
        return false;
    }
    *out = number;
    return true;
}

// Returns false so that a caller can set the reason and leave in one statement.
bool Refuse(const std::string &why, std::string *error)
{
    *error = why;
    return false;
}

// Reads an "action" that has just two spellings, matched exactly. After a true return the caller
// may test for one and take the other as given.
bool Action(const json &object, const char *command, const char *first, const char *second,
            std::string *action, std::string *error)
{
    const auto found = object.find("action");
    if (found == object.end() || !found->is_string() ||
        (*found != first && *found != second)) {
        return Refuse(std::string("\"") + command + "\" wants \"action\": \"" + first +
                          "\" or \"" + second + "\"",
                      error);
    }
    *action = found->get<std::string>();
    return true;
}

// A fault's "client": a connection number or "next"; without it, every client.
bool ParseFaultClient(const json &object, FaultClient *client, std::string *error)
{
    const auto found = object.find("client");
    if (found == object.end()) {
        *client = FaultClient::Every();
        return true;
    }
    std::uint64_t number = 0;
    // "next" is the one string taken. The number below is read without hex_text, so "7" in quotes
    // is refused while 7 is accepted.
    if (found->is_string() && *found == "next") {
        *client = FaultClient::Next();
        return true;
    }
    // The bound makes the cast to 32 bits exact, and 0 is refused as no connection number.
    if (!Unsigned(*found, 0xFFFFFFFF, false, &number) || number == 0) {
        return Refuse("\"fault\" \"client\" is a client's connection number (as \"state\" "
                      "lists it in \"clients\") or \"next\"; without it, every client",
                      error);
    }
    *client = FaultClient::Number(static_cast<std::uint32_t>(number));
    return true;
}

// Tries a string as an operation name first, then reads it as a code, so "GetObject" and "0x1009"
// both work. Either way the code comes from the operation table, and one the table lacks is
// refused.
bool ParseOperation(const json &value, std::uint16_t *code)
{
    if (value.is_string()) {
        const Operation *named = FindOperationByName(value.get<std::string>().c_str());
        if (named != nullptr) {
            *code = named->code;
            return true;
        }
    }
    std::uint64_t number = 0;
    // The range test must run before the cast: 0x11009 would otherwise be cut to 0x1009 and pass
    // as a different operation.
    if (!Unsigned(value, 0xFFFF, true, &number) || FindOperation(static_cast<std::uint16_t>(number)) == nullptr) {
        return false;
    }
    *code = static_cast<std::uint16_t>(number);
    return true;
}

}  // namespace

std::string HexCode(std::uint32_t code, int digits)
{
    char text[16];
    // The width is a minimum: 5 with four digits gives "0x0005", and a longer code keeps all its
    // digits. A full 32-bit code needs 11 characters with its end, which the buffer holds.
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(code));
    return text;
}

bool ParseSet(const json &object, ControlRequest *request, std::string *error)
{
    std::uint64_t number = 0;
    if (!object.contains("property") || !Unsigned(object.at("property"), 0xFFFF, true, &number)) {
        return Refuse("\"set\" wants \"property\": a property code from 0 to 0xFFFF", error);
    }
    const auto value = object.find("value");
    if (value == object.end() ||
        !(value->is_number_integer() || value->is_string() || value->is_array())) {
        return Refuse("\"set\" wants \"value\": an integer, a string or an array of integers",
                      error);
    }
    request->kind = ControlRequest::Kind::kSet;
    request->property = static_cast<std::uint16_t>(number);
    request->value = *value;
    return true;
}

bool ParseBattery(const json &object, ControlRequest *request, std::string *error)
{
    std::uint64_t number = 0;
    if (!object.contains("level") || !Unsigned(object.at("level"), 100, false, &number)) {
        return Refuse("\"battery\" wants \"level\": a number from 0 to 100", error);
    }
    request->kind = ControlRequest::Kind::kBattery;
    request->level = static_cast<std::uint8_t>(number);
    return true;
}

bool ParseCard(const json &object, ControlRequest *request, std::string *error)
{
    const auto found = object.find("action");
    const auto free = object.find("free");
    if (found != object.end() && *found == "fill") {
        std::uint64_t number = 0;
        if (free == object.end() || !Unsigned(*free, ~std::uint64_t{0}, false, &number)) {
            return Refuse("\"card\" \"fill\" wants \"free\": the bytes to leave free, a "
                          "whole number",
                          error);
        }
        request->kind = ControlRequest::Kind::kCardFill;
        request->free = number;
        return true;
    }
    if (found == object.end() || !found->is_string() ||
        (*found != "remove" && *found != "insert")) {
        return Refuse("\"card\" wants \"action\": \"remove\" or \"insert\", or "
                      "\"fill\" with \"free\"",
                      error);
    }
    if (free != object.end()) {
        return Refuse("\"card\" \"" + found->get<std::string>() +
                          "\" takes no \"free\": it is for \"fill\"",
                      error);
    }
    request->kind = *found == "remove" ? ControlRequest::Kind::kCardRemove
                                       : ControlRequest::Kind::kCardInsert;
    return true;
}

bool ParsePower(const json &object, ControlRequest *request, std::string *error)
{
    std::string action;
    if (!Action(object, "power", "off", "on", &action, error)) {
        return false;
    }
    request->kind =
        action == "off" ? ControlRequest::Kind::kPowerOff : ControlRequest::Kind::kPowerOn;
    return true;
}

bool ParseFault(const json &object, ControlRequest *request, std::string *error)
{
    std::string action;
    if (!Action(object, "fault", "add", "clear", &action, error)) {
        return false;
    }
    if (!ParseFaultClient(object, &request->client, error)) {
        return false;
    }
    const auto rule = object.find("rule");
    if (action == "add") {
        if (rule == object.end() || !rule->is_string()) {
            return Refuse("\"fault\" \"add\" wants \"rule\", such as \"busy:GetObject:2\"",
                          error);
        }
        request->kind = ControlRequest::Kind::kFaultAdd;
        request->rule = rule->get<std::string>();
        return true;
    }
    if (rule != object.end()) {
        return Refuse("\"fault\" \"clear\" takes no \"rule\": it clears them all (or "
                      "one client's, with \"client\")",
                      error);
    }
    request->kind = ControlRequest::Kind::kFaultClear;
    return true;
}

bool ParseWait(const json &object, ControlRequest *request, std::string *error)
{
    if (!object.contains("operation") ||
        !ParseOperation(object.at("operation"), &request->operation)) {
        return Refuse("\"wait\" wants \"operation\": an operation the camera answers, by "
                      "name (GetObject) or code",
                      error);
    }
    std::uint64_t number = 0;
    if (object.contains("timeout_ms")) {
        if (!Unsigned(object.at("timeout_ms"), kMaxWaitMs, false, &number)) {
            return Refuse("\"timeout_ms\" is a number of milliseconds from 0 to " +
                              std::to_string(kMaxWaitMs),
                          error);
        }
        request->timeout_ms = static_cast<std::uint32_t>(number);
    }
    if (object.contains("count")) {
        if (!Unsigned(object.at("count"), UINT64_MAX, false, &number) || number == 0) {
            return Refuse("\"count\" is how many times in all, from 1", error);
        }
        request->count = number;
    }
    request->kind = ControlRequest::Kind::kWait;
    return true;
}

bool ParseSinceField(const json &object, ControlRequest *request, std::string *error)
{
    std::uint64_t number = 0;
    if (object.contains("since")) {
        if (!Unsigned(object.at("since"), UINT64_MAX, false, &number)) {
            return Refuse("\"since\" is the number of the last record already read, a whole "
                          "number",
                          error);
        }
        request->since = number;
    }
    return true;
}

bool ParseClock(const json &object, ControlRequest *request, std::string *error)
{
    request->kind = ControlRequest::Kind::kClock;
    if (object.contains("set")) {
        if (!object.at("set").is_string()) {
            return Refuse("\"clock\" \"set\" is a date and time as PTP writes it, such as "
                          "\"20240131T235959\"",
                          error);
        }
        request->date = object.at("set").get<std::string>();
        request->set_clock = true;
    }
    return true;
}

bool ParseControlRequest(const json &object, ControlRequest *request, std::string *error)
{
    if (!object.is_object()) {
        return Refuse("a request is a JSON object, such as {\"command\": \"state\"}", error);
    }
    const auto name = object.find("command");
    if (name == object.end() || !name->is_string()) {
        return Refuse("a request needs \"command\", one of " + ControlCommandList(), error);
    }
    const std::string command = name->get<std::string>();
    const ControlCommand *row = FindControlCommand(command);
    if (row == nullptr) {
        return Refuse("unknown command \"" + command + "\": the commands are " +
                          ControlCommandList(),
                      error);
    }
    for (const auto &field : object.items()) {
        bool known = field.key() == "command" || field.key() == "id" || field.key() == "camera";
        for (const char *taken : row->fields) {
            known = known || field.key() == taken;
        }
        if (!known) {
            return Refuse("\"" + command + "\" takes no field \"" + field.key() + "\"", error);
        }
    }
    // Read into a request of its own: a refused one leaves *request as it was.
    ControlRequest parsed;
    if (object.contains("id")) {
        parsed.id = object.at("id");
    }
    if (object.contains("camera")) {
        const json &camera = object.at("camera");
        if (!camera.is_number_unsigned() || camera.get<std::uint64_t>() < 1 ||
            camera.get<std::uint64_t>() > kMaxControlCamera) {
            return Refuse("\"camera\" is a camera's number, from 1 (the first) to " +
                              std::to_string(kMaxControlCamera),
                          error);
        }
        parsed.camera = camera.get<std::uint32_t>();
    }
    parsed.command = row;
    if (!row->parse(object, &parsed, error)) {
        return false;
    }
    *request = std::move(parsed);
    return true;
}

bool ParseControlLine(const std::string &line, ControlRequest *request, std::string *error)
{
    json object;
    std::string why;
    if (!ParseJsonLine(line, "a request", &object, &why)) {
        return Refuse(why, error);
    }
    // A line holding an array or a bare number is valid JSON and gets this far; the object test
    // there refuses it.
    return ParseControlRequest(object, request, error);
}

}  // namespace ptpcam
}  // namespace camdata
