// Until the report run moves to the database action helper.
#ifndef QV_DATABASE_QUERY_FAILURE_H
#define QV_DATABASE_QUERY_FAILURE_H

#include "database/database_action.h"
#include "database/date_time.h"

using qvdb::PrintQueryFailure;

#endif
