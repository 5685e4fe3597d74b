// GetStorageIDs and GetStorageInfo.
#include "ptpcam/ptp/ptp_codes.h"
#include "ptpcam/session/camera_state.h"
#include "ptpcam/session/handlers.h"
#include "ptpcam/storage/object_store.h"

namespace camdata {
namespace ptpcam {

// Without a store the list stays empty and goes out through the same RespondWithData call.
Reply GetStorageIDs(OperationCall &call)
{
    std::vector<StorageId> ids;
    if (call.state.store() != nullptr) {
        ids = call.state.store()->StorageIds();
    }
    return RespondWithData(U32Array(ids));
}

Reply GetStorageInfo(OperationCall &call)
{
    return StoreDataset(call, kRcInvalidStorageId,
                        [&](const ObjectStore &store, std::vector<std::uint8_t> *dataset) {
                            // The lambda is handed the store by const reference, so it has no null
                            // case of its own and can only read the store.
                            return store.StorageInfo(call.request.Param(0), dataset);
                        });
}

}  // namespace ptpcam
}  // namespace camdata
