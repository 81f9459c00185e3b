/*
 * Takes over the toolkit's active log target for its lifetime and stores each message with the
 * flush count so far.
 */
#include "tests/support/log_capture.h"

namespace qvtest {

LogCapture::LogCapture() : previous_(wxLog::SetActiveTarget(this))
{
}

LogCapture::~LogCapture()
{
    // The earlier target is put back, not deleted, so nested captures must end in reverse order.
    wxLog::SetActiveTarget(previous_);
}

std::vector<wxString> LogCapture::Errors() const
{
    std::vector<wxString> errors;
    for (const Line& line : lines)
        if (line.level <= wxLOG_Error)
            errors.push_back(line.text);
    return errors;
}

void LogCapture::Flush()
{
    if (flushes++ == 0)
        linesAtFirstFlush = static_cast<int>(lines.size());
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    lines.push_back({level, msg, flushes});
}

}  // namespace qvtest
