// How deep the toolkit's HTML engine recurses to read a page. Its parser calls itself once
// for every level of nesting, on the thread's own stack, and a page nested deeply enough
// ends the process; the run measures a page here, without the toolkit, before showing it.
#ifndef QV_PRINTING_QVPRINT_PAGE_DEPTH_H
#define QV_PRINTING_QVPRINT_PAGE_DEPTH_H

#include <cstddef>

#include <wx/string.h>

// The deepest the toolkit's parser goes to read the page: its levels of recursion while it
// builds the page's tag tree and while it hands the tags to their handlers, counted as the
// toolkit counts them (which tags have an ending, which handlers read on past an unclosed
// tag, a preformatted block read as a page of its own). Counting stops once the page is
// deeper than `stopAbove`: the result is then some figure above it, as it is for a page
// whose preformatted blocks would be read again past the length of the largest page, and
// for one whose scans (ending tags stepping back to their opening ones, comments and
// scripts read to their ends) would take the parser more than kMostParsingWork.
size_t PageNestingDepth(const wxString& page, size_t stopAbove);

#endif
