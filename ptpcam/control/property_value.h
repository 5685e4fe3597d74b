// A property value as a test writes it in JSON, in the wire form of the
// property's DataType: an integer for the integer types (INT8 to UINT64), a
// string for a PTP string, an array of integers for the array types.
#ifndef CAMDATA_PTPCAM_CONTROL_PROPERTY_VALUE_H
#define CAMDATA_PTPCAM_CONTROL_PROPERTY_VALUE_H

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace camdata {
namespace ptpcam {

// The wire form of `value` as one value of `data_type`; false with a
// one-line reason in *error when `value` is not one (the wrong kind, out of
// the type's range, a type the channel cannot write).
bool PropertyValueToWire(std::uint16_t data_type, const nlohmann::json &value,
                         std::vector<std::uint8_t> *wire, std::string *error);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_CONTROL_PROPERTY_VALUE_H
