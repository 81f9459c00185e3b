/*
 * Writes a failure's text to standard output and flushes it at once.
 */
#include "database/query_failure.h"

#include <cstdio>

void PrintQueryFailure(const IBPP::Exception& failure)
{
    std::fputs(failure.ErrorMessage(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
