// What every database action does with a failed query: the database library's message,
// which has several lines of its own, goes to standard output closed by one line end, and
// nothing is shown to the user.
#ifndef QV_DATABASE_QUERY_FAILURE_H
#define QV_DATABASE_QUERY_FAILURE_H

#include "ibpp/ibpp.h"

void PrintQueryFailure(const IBPP::Exception& failure);

// The seconds since midnight of a stored time; fractions of a second are dropped.
inline int SecondOfDay(const IBPP::Timestamp& stamp)
{
    return stamp.Hours() * 3600 + stamp.Minutes() * 60 + stamp.Seconds();
}

#endif
