// What the tables of a filled report page cost the HTML engine to lay out. The engine keeps
// a grid of every row and column that a table's cells and their spans reach, and sizes its
// columns against each other; a few characters of a span can promise gigabytes and hours.
#ifndef QV_PRINTING_QVPRINT_PAGE_TABLES_H
#define QV_PRINTING_QVPRINT_PAGE_TABLES_H

#include <wx/string.h>

// Whether the grids of all the tables of `page`, as the engine's table handler builds them
// (rows and columns that cells, row spans and column spans reach), hold no more than
// kLargestTableCells cells together, and their columns weighed against each other no more
// than kMostTableColumns squared. The page must already be known to be shallow and quick
// enough for the toolkit's parser.
bool PageTablesFit(const wxString& page);

#endif
