// The report window: one protocol of one measurement. It unpacks the report template into a
// work folder, fills the page from the measurement's record, publishes the instrument's day
// graph for the page's graph tag, and shows the page or sends it to the printer.
#ifndef QV_PRINTING_QVPRINT_H
#define QV_PRINTING_QVPRINT_H

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include "ibpp/ibpp.h"
#include "printing/qvprint_printing.h"
#include "printing/qvprint_view.h"

class TAssayGraph;

// The graph of the report run in progress, drawn by the page's graph tag; null outside a run.
extern TAssayGraph* AssayGraph;

class TQvReportFrame : public wxDialog {
public:
    TQvReportFrame(wxWindow* parent, const wxString& title, const wxPoint& pos,
                   const wxSize& size);
    virtual ~TQvReportFrame();

    // The whole report run; returns when the page has been printed, the preview closed, or
    // the run has given up.
    void Print(wxDateTime day, wxString serial, int startSecond, int endSecond, int measId,
               IBPP::Ptr<IBPP::IDatabase> database, wxString templateName, bool preview);
    void DoPrint(wxString fileName, bool preview);

    // The template and its filling. UnpackTemplate is false also for a template that is
    // damaged or too big; LoadTemplate sets *notUtf8 when the page is there but is no
    // UTF-8 text.
    bool UnpackTemplate(wxString archive, wxString folder);
    bool LoadTemplate(wxString fileName, bool* notUtf8 = nullptr);
    void SubstituteTemplate(IBPP::Ptr<IBPP::IStatement> record);
    bool FindTokenCol(IBPP::Ptr<IBPP::IStatement> record, wxString name, wxString* value);
    bool SaveReport(wxString fileName);

    // The page's view in the preview and its printing: the toolkit's HTML window and HTML
    // printing, kept to the report's own page.
    TQvReportView* HtmlWindow;
    TQvReportPrinting* Printing;
    wxString TemplateText;
    wxString ReportText;

private:
    // The run itself; Print keeps whatever it throws from leaving the run.
    void MakeReport(wxDateTime day, wxString serial, int startSecond, int endSecond,
                    int measId, IBPP::Ptr<IBPP::IDatabase> database, wxString templateName,
                    bool preview);
};

#endif
