/*
 * Runs one query over the description list and streams each name, converted to wide text, to the
 * caller's callback.
 */
#include "database/description_names.h"

#include <string>

#include "database/database.h"

namespace qvdb {

void ReadDescriptionNames(IBPP::Statement& statement, DescriptionRows rows,
                          const std::function<void(const wxString& name)>& take)
{
    statement->Prepare(rows == DescriptionRows::Distinct
                           ? "SELECT DISTINCT NAME FROM DB_MEAS_DESCRIPTION"
                           : "SELECT NAME FROM DB_MEAS_DESCRIPTION");
    statement->Execute();
    while (statement->Fetch()) {
        // Fresh for each row: a NULL leaves it untouched, so an outer variable would repeat the
        // previous name.
        std::string name;
        statement->Get(1, name);
        // Runs between fetches, so take must not prepare another query on this statement.
        take(std2wx(name, &wxConvUTF8));
    }
}

}  // namespace qvdb
