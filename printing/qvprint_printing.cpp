#include "printing/qvprint_printing.h"

#include <memory>

void TQvReportPrintout::OnPreparePrinting()
{
    wxHtmlPrintout::OnPreparePrinting();
    prepared_ = true;
}

void TQvReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom,
                                    int* selPageTo)
{
    wxHtmlPrintout::GetPageInfo(minPage, maxPage, selPageFrom, selPageTo);
    if (*selPageTo >= *selPageFrom)
        return;   // laid out: its sheets
    // No selection, which the print dialog takes for every page.
    *selPageFrom = 0;
    *selPageTo = 0;
    if (prepared_)
        *maxPage = *minPage;
}

bool TQvReportPrinting::PrintPage(const wxString& text, const wxString& location)
{
    const std::unique_ptr<wxHtmlPrintout> printout(CreatePrintout());
    // Given as text, the page is not decoded again by the toolkit, which would take a page
    // that declares no character set for Latin-1 and believe any that it declares.
    printout->SetHtmlText(text, location, false);
    return DoPrint(printout.get());
}

wxHtmlPrintout* TQvReportPrinting::CreatePrintout()
{
    // The report sets no fonts, headers or footers on its printing: the printout starts
    // with the same toolkit defaults. The margins are the page setup's.
    auto* printout = new TQvReportPrintout(GetName());
    printout->SetMargins(*GetPageSetupData());
    return printout;
}
