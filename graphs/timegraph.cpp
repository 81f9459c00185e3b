// Construction, the buffers and the visible window of the time-series graph.
#include "graphs/timegraph.h"

#include <algorithm>
#include <limits>

#include <wx/datetime.h>

namespace {

// The smallest visible window, as a fraction of the time range.
constexpr float kMinZoom = 1.0f / 256;

// The locale's own time format tells whether its clock runs to 23 or to 11 pm.
bool LocaleUses12HourClock()
{
    const wxDateTime lateEvening(23, 0, 0, 0);
    return !lateEvening.FormatTime().Contains(wxS("23"));
}

float ClampedToUnit(float value)
{
    if (value < 0) return 0;
    if (value > 1) return 1;
    return value;
}

template <typename T>
T* NewCells(int count)
{
    return count > 0 ? new T[count]() : nullptr;
}

template <typename T>
void DeleteCells(T*& cells)
{
    delete[] cells;
    cells = nullptr;
}

template <typename T>
void ClearCells(T* cells, int count)
{
    if (cells && count > 0) std::fill_n(cells, count, T(0));
}

}  // namespace

// ---------------------------------------------------------------------------
// construction
// ---------------------------------------------------------------------------

TTimeGraph::TTimeGraph(int numFloatSeries, int numIntSeries, int timeLength)
    : Position(0), Zoom(1), NumYAxes(0), NumIntSeries(numIntSeries),
      NumFloatSeries(numFloatSeries), TimeLength(0), ScreenLength(0), AutoScaleStart(-1),
      AutoScaleEnd(-1), ScreenFlags(nullptr), ScreenInt(), ScreenFloat(),
      TimeFlags(nullptr), TimeInt(), TimeFloat(), Use12Hour(true), GraphLeft(0),
      GraphTop(0), GraphWidth(0), GraphHeight(0), GraphRight(0), GraphBottom(0),
      LastHour(-1), LastMinute(-1), ParentDrawer(nullptr)
{
    AllocTimeBuff(timeLength);
    // Two edge cells and no pixel column until the first layout.
    AllocScreenBuff(1);
    ScreenLength = 0;
    Use12Hour = LocaleUses12HourClock();
    // Called directly: the buffers are zero before any derived constructor runs.
    TTimeGraph::ResetData(true, true);
}

TTimeGraph::~TTimeGraph()
{
    DisposeTimeBuff();
    DisposeScreenBuff();
}

void TTimeGraph::DrawGraph(wxDC*, int, int, int, int, float)
{
}

void TTimeGraph::Refresh()
{
    if (ParentDrawer) ParentDrawer->Refresh();
}

void TTimeGraph::SetParentDrawer(TTimeGraphPanel* panel)
{
    ParentDrawer = panel;
}

// ---------------------------------------------------------------------------
// buffers
// ---------------------------------------------------------------------------

void TTimeGraph::AllocTimeBuff(int length)
{
    TimeFlags = NewCells<int>(length);
    for (int s = 0; s < NumFloatSeries; ++s) TimeFloat[s] = NewCells<float>(length);
    for (int s = 0; s < NumIntSeries; ++s) TimeInt[s] = NewCells<int>(length);
    TimeLength = length;
}

void TTimeGraph::AllocScreenBuff(int length)
{
    const int cells = length + 2;
    ScreenFlags = NewCells<int>(cells);
    for (int s = 0; s < NumFloatSeries; ++s) ScreenFloat[s] = NewCells<float>(cells);
    for (int s = 0; s < NumIntSeries; ++s) ScreenInt[s] = NewCells<int>(cells);
    ScreenLength = length;
}

void TTimeGraph::DisposeTimeBuff()
{
    DeleteCells(TimeFlags);
    for (int s = 0; s < NumFloatSeries; ++s) DeleteCells(TimeFloat[s]);
    for (int s = 0; s < NumIntSeries; ++s) DeleteCells(TimeInt[s]);
}

void TTimeGraph::DisposeScreenBuff()
{
    DeleteCells(ScreenFlags);
    for (int s = 0; s < NumFloatSeries; ++s) DeleteCells(ScreenFloat[s]);
    for (int s = 0; s < NumIntSeries; ++s) DeleteCells(ScreenInt[s]);
}

void TTimeGraph::ResetData(bool time, bool screen)
{
    if (time) {
        ClearCells(TimeFlags, TimeLength);
        for (int s = 0; s < NumIntSeries; ++s) ClearCells(TimeInt[s], TimeLength);
        for (int s = 0; s < NumFloatSeries; ++s) ClearCells(TimeFloat[s], TimeLength);
    }
    if (screen) {
        const int cells = ScreenLength + 2;
        ClearCells(ScreenFlags, cells);
        for (int s = 0; s < NumIntSeries; ++s) ClearCells(ScreenInt[s], cells);
        for (int s = 0; s < NumFloatSeries; ++s) ClearCells(ScreenFloat[s], cells);
    }
}

// ---------------------------------------------------------------------------
// the visible window
// ---------------------------------------------------------------------------

void TTimeGraph::ZoomIn()
{
    if (Zoom > kMinZoom) {
        const float old = Zoom;
        Zoom = std::max(old / 2, kMinZoom);
        Position = ClampedToUnit(Position + old / 4);
    }
    Refresh();
}

void TTimeGraph::ZoomOut()
{
    if (Zoom < 1) {
        const float old = Zoom;
        Zoom = std::min(2 * old, 1.0f);
        Position = Position - old / 2;
        if (Position + Zoom > 1) Position = 1 - Zoom;
        Position = ClampedToUnit(Position);
    }
    Refresh();
}

void TTimeGraph::ZoomFull()
{
    Zoom = 1;
    Position = 0;
    Refresh();
}

void TTimeGraph::ZoomRect(int start, int end)
{
    // A graph without cells has no fraction to show: its window stays as it was.
    if (TimeLength != 0) {
        // In double precision, then stored: the window is what the stored floats give.
        Position = static_cast<double>(start) / TimeLength;
        Zoom = static_cast<double>(end) / TimeLength - Position;
        if (Zoom < kMinZoom) Zoom = kMinZoom;
    }
    AutoScaleStart = start;
    // Automatic scaling reads no further than the buffer's end anyway.
    AutoScaleEnd = end > std::numeric_limits<int>::max() - 30 ? std::numeric_limits<int>::max()
                                                               : end + 30;
    Refresh();
}

void TTimeGraph::SetPosition(float position)
{
    Position = position;
    Refresh();
}
