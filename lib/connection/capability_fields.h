// The fields of a record built from a camera that follow from the camera's
// CapabilityTable. Only capabilities 1, 26, 33, 40, 41 and 51 are read, and
// in their values only the bits named in capability_fields.cpp.
#ifndef CAMDATA_CONNECTION_CAPABILITY_FIELDS_H
#define CAMDATA_CONNECTION_CAPABILITY_FIELDS_H

#include "connection/capability_lookup.h"
#include "base/record.h"

namespace camdata {

// Sets item5Flag, item6Flag, item10Mask, item12Flags, item14Level,
// item15Flag, item17Flag and item20Flag of `record` from `table`; an
// absent capability gives the field's "absent" value (mostly 0).
void ApplyCapabilityFields(const CapabilityTable &table, CamData &record);

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_CAPABILITY_FIELDS_H
