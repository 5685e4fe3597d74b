// The image-size tokens of a camera's DeviceImageSizeEntry texts. A text
// such as "Medium 1:J" gives the token "Medium1": the text is cut at its
// first colon, an entry whose token is exactly "KVX" or empty is skipped,
// then every blank is removed. Of several entries with the same token only
// the first is taken; four remembered-token slots tell which were taken.
#ifndef CAMDATA_CONNECTION_IMAGE_SIZE_TOKENS_H
#define CAMDATA_CONNECTION_IMAGE_SIZE_TOKENS_H

#include <cstddef>

#include "connection/camera_bytes.h"
#include "connection/device_info_block.h"

namespace camdata {

struct ImageSizeToken {
    char text[kImageSizeTextField] = {};  // NUL-terminated
    std::size_t length = 0;
};

// The token of one entry text field (20 bytes, read up to its NUL or its
// first 19 bytes). False when the entry is skipped: no colon, or a token
// that is empty or exactly "KVX" before its blanks are removed.
bool CutImageSizeToken(const CameraBytes &textField, ImageSizeToken *token);

// The four slots, empty at first. A slot that holds an empty token (from a
// text of blanks before the colon) still counts as empty.
class RememberedTokens {
public:
    // Whether the entry with this token is taken: false when a slot holds
    // the same token; otherwise true, and the token goes into the first
    // empty slot (if all four hold other tokens it is not remembered).
    bool Take(const ImageSizeToken &token);

private:
    static constexpr std::size_t kSlots = 4;
    ImageSizeToken slots_[kSlots];
};

}  // namespace camdata

#endif  // CAMDATA_CONNECTION_IMAGE_SIZE_TOKENS_H
