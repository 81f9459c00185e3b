// Measurement databases of the host's kind on the test server, made by the sample builder.
#ifndef QV_TESTS_SUPPORT_SAMPLE_DATABASES_H
#define QV_TESTS_SUPPORT_SAMPLE_DATABASES_H

#include <functional>
#include <optional>
#include <string>

#include "host/sample_database.h"
#include "ibpp/ibpp.h"

namespace qvtest {

// Where the builder makes path on the test server, as SYSDBA.
qvsample::Target ServerTarget(const std::string& path);

using SampleFill = std::function<void(qvsample::SampleDatabase&)>;

// A new database at a path of its own on the test server, laid out by schema, filled by
// fill (when given; else it holds only the builder's fixed rows) and closed; its path.
std::string NewSampleDatabase(const std::string& stem, const qvsample::Schema& schema,
                              const SampleFill& fill = {});
// The same, in the host's real schema.
std::string NewSampleDatabase(const std::string& stem, const SampleFill& fill = {});

// One DB_MEAS row: the instrument, when, its group and its NOTE (std::nullopt: NULL); the
// other columns keep the builder's defaults.
qvsample::Measurement MeasurementRow(const std::optional<std::string>& serial,
                                     const IBPP::Timestamp& when, int group,
                                     const std::optional<std::string>& note);

}  // namespace qvtest

#endif
