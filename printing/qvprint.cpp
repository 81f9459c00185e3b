// The report window: a hidden dialog holding the page's HTML view and the printing object;
// it is shown, maximised, only as the preview of a report run.
#include "printing/qvprint.h"

#include <wx/intl.h>

#include "graphs/assaygraph.h"

TAssayGraph* AssayGraph = nullptr;

TQvReportFrame::TQvReportFrame(wxWindow* parent, const wxString& title, const wxPoint& pos,
                               const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, pos, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      HtmlWindow(nullptr),
      Printing(nullptr)
{
    // As the dialog's only child the view fills its client area.
    HtmlWindow = new TQvReportView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxHW_SCROLLBAR_AUTO, wxT("htmlWindow"));
    // The name is the title of the toolkit's printing dialogs and of the print job.
    Printing = new TQvReportPrinting(_("Report"), this);
    HtmlWindow->SetFonts(wxT("helvetica"), wxT("helvetica"), nullptr);
    // Millimetres: no side margins, 5 mm at the top and at the bottom.
    wxPageSetupDialogData* pageSetup = Printing->GetPageSetupData();
    pageSetup->SetMarginTopLeft(wxPoint(0, 5));
    pageSetup->SetMarginBottomRight(wxPoint(0, 5));
    Centre(wxBOTH);
    Maximize(true);
}

TQvReportFrame::~TQvReportFrame()
{
    delete Printing;
}
