// The on-screen panel of a time-series graph: off-screen drawing, the wheel zoom and the
// one-shot drag zoom.
#include "graphs/timegraph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/utils.h>

namespace {

// The smallest visible window, as a fraction of the time range.
constexpr float kMinZoom = 1.0f / 256;

}  // namespace

// ---------------------------------------------------------------------------------------
// event table

// Chained to the plain window's table: the panel base class's own handlers stay out.
wxBEGIN_EVENT_TABLE(TTimeGraphPanel, wxWindow)
    EVT_PAINT(TTimeGraphPanel::OnPaint)
    EVT_SIZE(TTimeGraphPanel::OnSize)
    EVT_MOTION(TTimeGraphPanel::OnMouseMove)
    EVT_LEFT_DOWN(TTimeGraphPanel::OnMouseDown)
    EVT_LEFT_UP(TTimeGraphPanel::OnMouseUp)
    EVT_MOUSEWHEEL(TTimeGraphPanel::OnMouseWheel)
wxEND_EVENT_TABLE()

// ---------------------------------------------------------------------------------------
// construction

TTimeGraphPanel::TTimeGraphPanel(wxWindow* parent, int style, TTimeGraph* graph)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              style | wxFULL_REPAINT_ON_RESIZE, wxPanelNameStr),
      Graph(graph), MemoryDC(new wxMemoryDC), Bitmap(nullptr), BufferWidth(0),
      BufferHeight(0), ZoomMode(false), Selecting(false), SelStartX(0), SelStartY(0),
      SelEndX(0), SelEndY(0)
{
    Graph->SetParentDrawer(this);
}

TTimeGraphPanel::~TTimeGraphPanel()
{
    Graph->SetParentDrawer(nullptr);
    if (Bitmap) {
        MemoryDC->SelectObject(wxNullBitmap);
        delete Bitmap;
    }
    delete MemoryDC;
}

void TTimeGraphPanel::ZoomExt(bool enable)
{
    ZoomMode = enable;
    Selecting = false;
}

// ---------------------------------------------------------------------------------------
// drawing

void TTimeGraphPanel::Paint(bool fromPaintEvent, bool recalc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // A window without area (hidden, or not yet laid out) has nothing to show; a bitmap
    // of that size cannot be made.
    if (w <= 0 || h <= 0) {
        if (fromPaintEvent)
            wxPaintDC(this);  // a paint event must be answered with a paint DC
        return;
    }
    if (w != BufferWidth || h != BufferHeight) {
        if (Bitmap) {
            MemoryDC->SelectObject(wxNullBitmap);
            delete Bitmap;
        }
        Bitmap = new wxBitmap(w, h, -1);
        BufferWidth = w;
        BufferHeight = h;
        MemoryDC->SelectObject(*Bitmap);
        // A new size needs a new layout, also for a paint that comes before any size
        // event: the graph was never laid out for this window.
        recalc = true;
    }
    if (recalc)
        Graph->CalcScreenData(MemoryDC, 0, 0, w, h, 1.0);
    DrawBuff(MemoryDC, w, h);

    if (fromPaintEvent) {
        wxPaintDC dc(this);
        PrepareDC(dc);
        dc.Blit(0, 0, w, h, MemoryDC, 0, 0, wxCOPY, false);
    } else {
        wxClientDC dc(this);
        dc.Blit(0, 0, w, h, MemoryDC, 0, 0, wxCOPY, false);
    }
}

void TTimeGraphPanel::DrawBuff(wxDC* dc, int width, int height)
{
    dc->SetBackground(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc->Clear();
    // The band goes under the graph, so the curves, frame and axes lie over it.
    if (ZoomMode && Selecting && wxGetMouseState().LeftIsDown())
        DrawMouseSelection(dc);
    Graph->DrawGraph(dc, 0, 0, width - 1, height - 1, 1.0);
}

void TTimeGraphPanel::DrawMouseSelection(wxDC* dc)
{
    dc->SetPen(wxPen(wxColour(225, 225, 100), 1, wxPENSTYLE_SOLID));
    dc->SetBrush(*wxLIGHT_GREY_BRUSH);
    dc->DrawRectangle(std::min(SelStartX, SelEndX), Graph->GraphTop,
                      std::abs(SelEndX - SelStartX), Graph->GraphBottom - Graph->GraphTop);
}

void TTimeGraphPanel::SendZoomExtEvent()
{
    wxCommandEvent event(wxEVT_COMMAND_MENU_SELECTED, ID_ZOOM_EXT);
    wxPostEvent(GetParent()->GetEventHandler(), event);
}

// ---------------------------------------------------------------------------------------
// events

void TTimeGraphPanel::Refresh()
{
    Paint(false, true);
}

void TTimeGraphPanel::OnPaint(wxPaintEvent&)
{
    Paint(true, false);
}

void TTimeGraphPanel::OnSize(wxSizeEvent&)
{
    Paint(false, true);
}

namespace {

int ClampedToPlot(int x, const TTimeGraph& graph)
{
    if (x < graph.GraphLeft)
        x = graph.GraphLeft;
    if (x > graph.GraphRight)
        x = graph.GraphRight;
    return x;
}

}  // namespace

void TTimeGraphPanel::OnMouseDown(wxMouseEvent& event)
{
    if (!ZoomMode)
        return;
    Selecting = true;
    SelStartX = ClampedToPlot(event.GetX(), *Graph);
    SelStartY = event.GetY();
    SelEndX = SelStartX;
    SelEndY = SelStartY;
    Paint(false, false);
}

void TTimeGraphPanel::OnMouseMove(wxMouseEvent& event)
{
    // Without a press in this panel there is no start to draw a band from.
    if (!ZoomMode || !Selecting || !wxGetMouseState().LeftIsDown())
        return;
    SelEndX = ClampedToPlot(event.GetX(), *Graph);
    SelEndY = event.GetY();
    Paint(false, false);
}

void TTimeGraphPanel::OnMouseUp(wxMouseEvent& event)
{
    // A release whose press happened elsewhere (outside the panel, or before the mode was
    // armed) has no start: the mode stays armed for a real drag.
    if (!ZoomMode || !Selecting)
        return;
    SelEndX = ClampedToPlot(event.GetX(), *Graph);
    SelEndY = event.GetY();

    const int width = Graph->GraphWidth;
    // A plot without columns has no time under the pointer: the window stays as it is.
    if (width > 0) {
        // In single precision, the precision the window is kept in.
        const float p = Graph->Position;
        const float z = Graph->Zoom;
        float zoom = static_cast<float>(std::abs(SelStartX - SelEndX)) / width * z;
        if (zoom < kMinZoom)
            zoom = kMinZoom;
        float position =
            p + static_cast<float>(std::min(SelStartX, SelEndX) - Graph->GraphLeft) / width * z;
        // The end of the window may pass the end of the range a little, its start not.
        position = std::clamp(position, 0.0f, 1.0f);
        Graph->Position = position;
        Graph->Zoom = zoom;
    }
    ZoomMode = false;
    Selecting = false;
    Paint(false, true);
    SendZoomExtEvent();
}

void TTimeGraphPanel::OnMouseWheel(wxMouseEvent& event)
{
    const float p = Graph->Position;
    const float z = Graph->Zoom;
    const int span = Graph->GraphRight - Graph->GraphLeft;
    // The time under the pointer, in single precision like the window. Without plot
    // columns the wheel zooms around the middle of the window.
    const float centre = span > 0 ? p + z * (event.GetX() - Graph->GraphLeft) / span
                                  : static_cast<float>(p + z * 0.5);

    // The factors are doubles and each result is stored as a float; the new window is
    // centred with the zoom as stored, and pushed back inside with the stored values.
    float& zoom = Graph->Zoom;
    float& position = Graph->Position;
    zoom = static_cast<float>(event.GetWheelRotation() > 0 ? z * 0.7 : z / 0.7);
    if (zoom < kMinZoom)
        zoom = kMinZoom;
    if (zoom > 1)
        zoom = 1;
    position = static_cast<float>(centre - zoom * 0.5);
    if (position + zoom > 1)
        position = 1 - zoom;
    if (position < 0)
        position = 0;
    Paint(false, true);
    SendZoomExtEvent();
}
