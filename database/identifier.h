// The one rule by which a column name taken from the data may be written into a query.
#ifndef QV_DATABASE_IDENTIFIER_H
#define QV_DATABASE_IDENTIFIER_H

#include <wx/string.h>

namespace qvdb {

// True when name is a letter from A to Z or a to z followed only by such letters, digits,
// '_' and '$'. Only such a name is put into a query, unquoted, so that the server matches
// it to its column without regard to case and no text from the data can change the query.
bool IsPlainIdentifier(const wxString& name);

}  // namespace qvdb

#endif
