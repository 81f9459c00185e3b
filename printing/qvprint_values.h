// The text that a template token becomes: the value of one result column of the
// measurement's record, formatted by the column's type.
#ifndef QV_PRINTING_QVPRINT_VALUES_H
#define QV_PRINTING_QVPRINT_VALUES_H

#include <wx/string.h>

#include "ibpp/ibpp.h"

// Throws the database library's exception when the column cannot be read.
wxString ColumnValueText(IBPP::IStatement& record, int column);

#endif
