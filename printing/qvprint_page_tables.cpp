// The tables of a filled page, built as the HTML engine's table handler (wxHtmlTableCell)
// builds them, but only as far as the grid of their cells, and no further than the bounds.
#include "printing/qvprint_page_tables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <wx/html/htmlpars.h>

#include "printing/qvprint_limits.h"

namespace {

// One table's grid: which cells are taken, by a cell or by another's span.
class Grid {
public:
    // Takes the next cell, as AddCell does: a new row after a row tag, the first free
    // column, and the rows and columns that its spans reach. False once the page's grids
    // would pass the bounds.
    bool AddCell(int64_t colspan, int64_t rowspan, int64_t* pageCells);
    void AddRow() { column_ = -1; }
    int64_t Columns() const { return columns_; }

private:
    bool Grow(int64_t rows, int64_t columns, int64_t* pageCells);

    std::vector<std::vector<char>> taken_;
    int64_t columns_ = 0;
    int64_t row_ = -1;
    int64_t column_ = -1;
};

bool Grid::Grow(int64_t rows, int64_t columns, int64_t* pageCells)
{
    const int64_t before = static_cast<int64_t>(taken_.size()) * columns_;
    rows = std::max<int64_t>(rows, static_cast<int64_t>(taken_.size()));
    columns = std::max(columns, columns_);
    if (rows > kLargestTableCells || columns > kLargestTableCells ||
        *pageCells - before + rows * columns > kLargestTableCells)
        return false;
    *pageCells += rows * columns - before;
    if (columns > columns_)
        for (std::vector<char>& row : taken_)
            row.resize(static_cast<size_t>(columns), 0);
    taken_.resize(static_cast<size_t>(rows), std::vector<char>(static_cast<size_t>(columns), 0));
    columns_ = columns;
    return true;
}

bool Grid::AddCell(int64_t colspan, int64_t rowspan, int64_t* pageCells)
{
    if (column_ == -1) {
        if (!Grow(row_ + 2, columns_, pageCells))
            return false;
        ++row_;
    }
    const std::vector<char>* row = &taken_[static_cast<size_t>(row_)];
    do
        ++column_;
    while (column_ < columns_ && (*row)[static_cast<size_t>(column_)] != 0);
    if (!Grow(row_ + 1, column_ + 1, pageCells))
        return false;
    // Spans of less than one are taken as one.
    colspan = std::max<int64_t>(colspan, 1);
    rowspan = std::max<int64_t>(rowspan, 1);
    if (!Grow(row_ + rowspan, column_ + colspan, pageCells))
        return false;
    for (int64_t r = row_; r < row_ + rowspan; ++r)
        for (int64_t c = column_; c < column_ + colspan; ++c)
            taken_[static_cast<size_t>(r)][static_cast<size_t>(c)] = 1;
    return true;
}

// Walks the page's tags with the toolkit's own parsing, without recursion and without
// running a handler. A table's handler reads its tag's inner part, or on to the end of its
// parent when it is unclosed: the cells whose tags lie there are the table's.
class Tables : public wxHtmlParser {
public:
    bool Fit(const wxString& page)
    {
        struct Open {
            size_t end;
            Grid grid;
        };
        std::vector<Open> open;
        int64_t cells = 0;
        int64_t weighedColumns = 0;   // each table's columns, squared
        const auto closeTable = [&]() {
            const int64_t columns = open.back().grid.Columns();
            weighedColumns += columns * columns;
            open.pop_back();
        };
        bool fits = true;
        InitParser(page);
        const wxString::const_iterator start = GetSource()->begin();
        for (const wxHtmlTag* tag = m_Tags; tag != nullptr && fits; tag = tag->GetNextTag()) {
            const size_t at = static_cast<size_t>(tag->GetBeginIter() - start);
            while (!open.empty() && open.back().end <= at)
                closeTable();
            const wxString& name = tag->GetName();
            if (name == wxT("TABLE")) {
                open.push_back({static_cast<size_t>(tag->GetEndIter1() - start), Grid()});
            } else if (!open.empty() && name == wxT("TR")) {
                open.back().grid.AddRow();
            } else if (!open.empty() && (name == wxT("TD") || name == wxT("TH"))) {
                int colspan = 1;
                int rowspan = 1;
                tag->GetParamAsInt(wxT("COLSPAN"), &colspan);
                tag->GetParamAsInt(wxT("ROWSPAN"), &rowspan);
                fits = open.back().grid.AddCell(colspan, rowspan, &cells);
            }
            if (fits && open.size() > 0 && open.back().grid.Columns() > kMostTableColumns)
                fits = false;
        }
        while (fits && !open.empty())
            closeTable();
        DoneParser();
        return fits && weighedColumns <= kMostTableColumns * kMostTableColumns;
    }
    wxObject* GetProduct() override { return nullptr; }

protected:
    void AddText(const wxString&) override {}
};

}  // namespace

bool PageTablesFit(const wxString& page)
{
    return Tables().Fit(page);
}
