// GetStorageIDs and GetStorageInfo.
#include "ptpcam/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/handlers.h"

namespace camdata {
namespace ptpcam {

Reply GetStorageIDs(OperationCall &call)
{
    // An AUINT32 of the storage ids.
    std::vector<std::uint8_t> ids(4, 0);
    (void)call;
    return RespondWithData(std::move(ids));
}

}  // namespace ptpcam
}  // namespace camdata
