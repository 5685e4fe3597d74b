#include "connection/image_size_tokens.h"

#include <cstring>

namespace camdata {
namespace {
constexpr char kSkippedToken[] = "KVX";
constexpr std::size_t kSkippedTokenLength = sizeof kSkippedToken - 1;
}  // namespace

bool CutImageSizeToken(const CameraBytes &cameraField, ImageSizeToken *token)
{
    // The field's bytes first, at once: the reads below are then within a
    // field of known width.
    std::uint8_t bytes[kImageSizeTextField];
    cameraField.Copy(0, sizeof bytes, bytes);
    const CameraBytes textField(bytes, sizeof bytes);
    const std::size_t textLength = textField.TextLength(0, kImageSizeTextField);
    std::size_t colon = 0;
    while (colon < textLength && textField.U8(colon) != ':') {
        ++colon;
    }
    if (colon == textLength) {
        return false;  // no colon: an empty token
    }
    if (colon == 0) {
        return false;
    }
    if (colon == kSkippedTokenLength && textField.U8(0) == 'K' && textField.U8(1) == 'V' &&
        textField.U8(2) == 'X') {
        return false;
    }
    ImageSizeToken cut;
    for (std::size_t i = 0; i < colon; ++i) {
        const std::uint8_t byte = textField.U8(i);
        if (byte != ' ') {
            cut.text[cut.length++] = static_cast<char>(byte);
        }
    }
    cut.text[cut.length] = '\0';
    *token = cut;
    return true;
}

bool RememberedTokens::Take(const ImageSizeToken &token)
{
    for (ImageSizeToken &slot : slots_) {
        if (slot.length == 0) {
            slot = token;
            return true;
        }
        if (slot.length == token.length && std::memcmp(slot.text, token.text, token.length) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace camdata
