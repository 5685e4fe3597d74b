#include "tools/text/table.h"

#include <algorithm>
#include <utility>

namespace camdata::tool {
namespace {

// Width in characters: UTF-8 continuation bytes take no column.
std::size_t DisplayWidth(const std::string &text)
{
    std::size_t width = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) {
            ++width;
        }
    }
    return width;
}

}  // namespace

Table::Table(std::vector<Column> columns) : columns_(std::move(columns)) {}

void Table::AddRow(std::vector<std::string> cells)
{
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

std::string Table::Render(const std::string &indent) const
{
    const bool headed = std::any_of(columns_.begin(), columns_.end(),
                                    [](const Column &c) { return !c.heading.empty(); });
    std::vector<std::size_t> widths(columns_.size(), 0);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (headed) {
            widths[c] = DisplayWidth(columns_[c].heading);
        }
        for (const auto &row : rows_) {
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
        }
    }

    std::string out;
    const auto emit = [&](const std::vector<std::string> &cells) {
        std::string line = indent;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string padding(widths[c] - DisplayWidth(cells[c]), ' ');
            if (c > 0) {
                line += "  ";
            }
            if (columns_[c].align == Align::kRight) {
                line += padding + cells[c];
            } else {
                line += cells[c] + padding;
            }
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    };

    if (headed) {
        std::vector<std::string> headings;
        for (const auto &column : columns_) {
            headings.push_back(column.heading);
        }
        emit(headings);
    }
    for (const auto &row : rows_) {
        emit(row);
    }
    return out;
}

}  // namespace camdata::tool
