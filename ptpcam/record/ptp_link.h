// A host's link to a camera, for the recorder's walk: one transaction at a
// time and the events that arrive while it waits, the same over PTP/IP
// (CameraLink) and USB (UsbLink).
#ifndef CAMDATA_PTPCAM_RECORD_PTP_LINK_H
#define CAMDATA_PTPCAM_RECORD_PTP_LINK_H

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "ptpcam/recording/recording.h"

namespace camdata {
namespace ptpcam {
namespace record {

class PtpLink {
public:
    virtual ~PtpLink() = default;

    // Who the camera said it was on its transport (valid once connected).
    virtual const RecordedIdentity &identity() const = 0;

    // Performs `code` with `params` (and a data-out phase when `data_out`
    // is given): *out gets the request, the data-in phase and the response.
    // False with *error when the link fails; a refusing response is true.
    virtual bool Transact(std::uint16_t code, const std::vector<std::uint32_t> &params,
                          const std::vector<std::uint8_t> *data_out, RecordedTransaction *out,
                          std::string *error) = 0;

    // The events that arrive within `wait` (every one already there, at
    // least), oldest first, each with the transaction id it carried.
    virtual std::vector<RecordedEvent> Events(std::chrono::milliseconds wait) = 0;

protected:
    // The record of the next transaction, as a transport starts it: the
    // session's next id (from 1), the code and the parameters.
    RecordedTransaction NextTransaction(std::uint16_t code, const std::vector<std::uint32_t> &params)
    {
        RecordedTransaction transaction;
        transaction.transaction_id = next_transaction_++;
        transaction.code = code;
        transaction.params = params;
        return transaction;
    }

private:
    std::uint32_t next_transaction_ = 1;
};

}  // namespace record
}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_RECORD_PTP_LINK_H
