// Aligned text tables: columns as wide as their widest cell, two blanks
// between columns, numbers right-aligned, no blanks at the end of a line.
#ifndef CAMDATA_TOOLS_TEXT_TABLE_H
#define CAMDATA_TOOLS_TEXT_TABLE_H

#include <string>
#include <vector>

namespace camdata::tool {

enum class Align { kLeft, kRight };

class Table {
public:
    struct Column {
        std::string heading;
        Align align;
    };

    explicit Table(std::vector<Column> columns);

    // One row; a row with fewer cells than columns leaves the rest empty.
    void AddRow(std::vector<std::string> cells);

    // The table, each line prefixed by `indent` and ended by a newline. The
    // heading line is printed when any column has a heading.
    std::string Render(const std::string &indent = std::string()) const;

    std::size_t RowCount() const { return rows_.size(); }

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace camdata::tool

#endif  // CAMDATA_TOOLS_TEXT_TABLE_H
