/*
 * Writes a database failure's text to standard output and flushes it immediately.
 */
#include "database/database_action.h"

#include <cstdio>

namespace qvdb {

void PrintQueryFailure(const IBPP::Exception& failure)
{
    std::fputs(failure.ErrorMessage(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace qvdb
