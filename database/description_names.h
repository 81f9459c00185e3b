// The names that DB_MEAS_DESCRIPTION lists: the description columns of DB_MEAS, which mark
// a measurement as noted.
#ifndef QV_DATABASE_DESCRIPTION_NAMES_H
#define QV_DATABASE_DESCRIPTION_NAMES_H

#include <functional>

#include <wx/string.h>

#include "ibpp/ibpp.h"

namespace qvdb {

// Whether a name listed more than once is read once or as often as it is listed.
enum class DescriptionRows { All, Distinct };

// Reads the names on the action's statement, in the order the server returns them, and
// hands each to take as soon as it is read (a NULL name as the empty text): a failure
// part-way leaves the caller with the names read so far. The names come from the data and
// are not checked here; only a plain identifier among them may go into a query.
void ReadDescriptionNames(IBPP::Statement& statement, DescriptionRows rows,
                          const std::function<void(const wxString& name)>& take);

}  // namespace qvdb

#endif
