// The fields of a recording's lines that the writer and the reader share:
// codes, ids and parameters are written as "0x" hex text (four digits for
// a code, eight for the rest) and read as that or as a plain number.
#ifndef CAMDATA_PTPCAM_RECORDING_RECORDING_FIELDS_H
#define CAMDATA_PTPCAM_RECORDING_RECORDING_FIELDS_H

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace camdata {
namespace ptpcam {

std::string HexField(std::uint32_t value, int digits);

// The number in `field` (a non-negative integer, or "0x" and 1 to 8 hex
// digits) when it is at most `most`. False otherwise.
bool ReadNumberField(const nlohmann::json &field, std::uint64_t most, std::uint64_t *value);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORDING_RECORDING_FIELDS_H
