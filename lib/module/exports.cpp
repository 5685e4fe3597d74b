// The nine exported functions. Each forwards its arguments unchanged to the
// operation that serves it; this is the one place where C++ exceptions stop
// and become a result code.
#include "camdata/camdata.h"
#include "catalogue/catalogue_lookup.h"
#include "connection/connection_build.h"
#include "items/item_query.h"
#include "base/record.h"
#include "props/operations.h"

namespace {

// Runs one operation to completion and hands back its result code. The catch-all inside keeps C++
// exceptions from crossing the extern "C" boundary. Because the operation has finished when this
// returns, the lambdas below can capture their arguments by reference.
template <typename Operation>
uint32_t Guarded(Operation operation) noexcept
{
    try {
        return operation();
    } catch (...) {
        // An exception of whatever type gives the code that refused arguments also give, so a
        // caller cannot tell the two apart.
        return RESULT_INVALID_PARAMETER;
    }
}

}  // namespace

extern "C" {

// Without a buffer, `count` receives the number of names N. With one, it must come in as at least
// N, counted in names and not bytes, and the buffer needs 4 + 260 * N bytes.
CAMDATA_API uint32_t CAMDATA_CALL ZvEnumCamModelName(uint32_t *count, void *buffer)
{
    return Guarded([&] { return camdata::props::EnumCamModelName(count, buffer); });
}

// Only the low 16 bits of `code` pick the property: 0x1D00A is served as 0xD00A.
CAMDATA_API uint32_t CAMDATA_CALL ZvGetDevicePropDesc(const char *name, uint32_t code,
                                                      uint32_t *size, void *buffer,
                                                      const uint32_t *context)
{
    return Guarded(
        [&] { return camdata::props::GetDevicePropDesc(name, code, size, buffer, context); });
}

// The last argument is dropped here, so its value cannot change the answer.
CAMDATA_API uint32_t CAMDATA_CALL ZvGetDevicePropValue(const char *name, uint32_t code,
                                                       uint32_t *size, void *buffer,
                                                       uint32_t /*reserved*/)
{
    return Guarded([&] { return camdata::props::GetDevicePropValue(name, code, size, buffer); });
}

CAMDATA_API uint32_t CAMDATA_CALL QsCamDataRelease(CamData *record)
{
    // Runs outside Guarded, so it has to stay free of exceptions.
    camdata::DestroyRecord(record);
    return RESULT_OK;
}

CAMDATA_API uint32_t CAMDATA_CALL QsCamDataResetByConnection(DeviceConnection *connection,
                                                             uint32_t handle, CamData **out)
{
    return Guarded([&] { return camdata::CamDataResetByConnection(connection, handle, out); });
}

CAMDATA_API uint32_t CAMDATA_CALL QsCamDataResetByID(uint32_t model_id, CamData **out)
{
    return Guarded([&] { return camdata::CamDataResetById(model_id, out); });
}

CAMDATA_API uint32_t CAMDATA_CALL QsCamDataResetByModelName(const char *name, CamData **out)
{
    return Guarded([&] { return camdata::CamDataResetByModelName(name, out); });
}

CAMDATA_API uint32_t CAMDATA_CALL QsGetCamData(CamData *record, uint32_t item, uint32_t *size,
                                               void *buffer)
{
    return Guarded([&] { return camdata::GetCamData(record, item, size, buffer); });
}

CAMDATA_API uint32_t CAMDATA_CALL QsEnumCamModelID(uint32_t index, uint32_t *id)
{
    return Guarded([&] { return camdata::EnumCamModelId(index, id); });
}

}  // extern "C"
