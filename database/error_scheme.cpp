/*
 * Turns a caught library failure into a database error code and a recorded text, for the catch
 * clauses of RunGuardedBlock.
 */
#include "database/error_scheme.h"

namespace qvdb {

int CodeOf(const IBPP::SQLException& failure)
{
    return DBGetErrorCode(failure.EngineCode());
}

int CodeOf(const IBPP::Exception& failure)
{
    const int code = DBGetErrorCodeStr(failure.what());
    // A text that maps to no code must still not read as success.
    return code != DBERR_NONE ? code : DBERR_CONNECT;
}

int Caught(TQuorvanDatabase& db, Report report, int code, const IBPP::Exception& failure)
{
    const wxString text = std2wx(failure.ErrorMessage(), &wxConvUTF8);
    if (report == Report::AtOnce)
        db.ErrorOutput(text);
    LastDBError = text;
    return code;
}

}  // namespace qvdb
