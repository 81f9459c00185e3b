// What code under test writes to the toolkit's log, kept instead of shown.
#ifndef QV_TESTS_SUPPORT_LOG_CAPTURE_H
#define QV_TESTS_SUPPORT_LOG_CAPTURE_H

#include <vector>

#include <wx/log.h>

namespace qvtest {

// The active log target while it lives: records every message as it was logged (without
// the time stamp and level prefix the toolkit's formatter adds) and counts flushes.
class LogCapture : public wxLog {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        wxLogLevel level;
        wxString text;
        int flushesBefore;    // how many flushes came before the line was logged
    };
    std::vector<Line> lines;
    int flushes = 0;
    // The number of lines that had been written at the first flush; -1 before any flush.
    int linesAtFirstFlush = -1;

    // The texts of the lines of level wxLOG_Error or more severe, in order.
    std::vector<wxString> Errors() const;

    void Flush() override;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* previous_;
};

}  // namespace qvtest

#endif
