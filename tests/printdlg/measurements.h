// Measurement databases for the print dialog's tests: rows given by instrument, time,
// group and note, built on the test server.
#ifndef QV_TESTS_PRINTDLG_MEASUREMENTS_H
#define QV_TESTS_PRINTDLG_MEASUREMENTS_H

#include <functional>
#include <optional>
#include <string>

#include "host/sample_database.h"
#include "ibpp/ibpp.h"

namespace printdlgtest {

// One DB_MEAS row: the instrument, when, its group and its NOTE (std::nullopt: NULL).
qvsample::Measurement Row(const std::optional<std::string>& serial, const IBPP::Timestamp& when,
                          int group, const std::optional<std::string>& note);

// A new database of the host's schema on the test server, filled by fill and closed.
std::string NewDatabase(const std::string& stem,
                        const std::function<void(qvsample::SampleDatabase&)>& fill);

// An attachment to a database of the test server, as SYSDBA.
IBPP::Database Attach(const std::string& path);

}  // namespace printdlgtest

#endif
