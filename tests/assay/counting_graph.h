// Shared by the assay graph tests that load from the test server: a graph that counts its
// redraw requests, and the noon of a calendar day.
#ifndef QV_TESTS_ASSAY_COUNTING_GRAPH_H
#define QV_TESTS_ASSAY_COUNTING_GRAPH_H

#include <wx/datetime.h>

#include "graphs/assaygraph.h"

namespace assaytest {

// The graph's redraw request has no panel to go to here: count it instead.
class CountingGraph : public TAssayGraph {
public:
    int refreshes = 0;
    void Refresh() override { refreshes++; }
};

inline wxDateTime Day(int year, int month, int day)
{
    return wxDateTime(wxDateTime::wxDateTime_t(day), wxDateTime::Month(month - 1), year, 12);
}

}  // namespace assaytest

#endif
