/*
 * Gathers what is to be sent as a list of pieces, each with its own bytes and then at most one
 * shared slice, so that bytes added after a slice need a new piece to stay in order.
 */
#include "ptpcam/ptpip/outgoing.h"

namespace camdata {
namespace ptpcam {

std::vector<std::uint8_t> *Outgoing::Own()
{
    // Own, Share, Own gives two pieces. The pointer returned holds only until another piece is
    // added, which may move them all.
    if (pieces.empty() || pieces.back().shared.length != 0) {
        pieces.emplace_back();
    }
    return &pieces.back().own;
}

void Outgoing::Share(const SharedSlice &slice)
{
    // A zero length marks a piece as having no slice.
    if (slice.length == 0) {
        return;
    }
    if (pieces.empty() || pieces.back().shared.length != 0) {
        pieces.emplace_back();
    }
    pieces.back().shared = slice;
}

bool Outgoing::empty() const
{
    return size() == 0;
}

std::size_t Outgoing::size() const
{
    std::size_t total = 0;
    for (const Piece &piece : pieces) {
        total += piece.own.size() + piece.shared.length;
    }
    return total;
}

void Outgoing::AppendTo(std::vector<std::uint8_t> *out) const
{
    for (const Piece &piece : pieces) {
        out->insert(out->end(), piece.own.begin(), piece.own.end());
        if (piece.shared.length != 0) {
            const std::uint8_t *start = piece.shared.bytes->data() + piece.shared.offset;
            out->insert(out->end(), start, start + piece.shared.length);
        }
    }
}

}  // namespace ptpcam
}  // namespace camdata
