// The time-series graph at the root of every graph of the plug-in, and the on-screen
// panel that can show one.
//
// A graph keeps one fixed time range in its time buffers (one cell per time unit) and
// shows a window of it, given as fractions of the range. Laying it out for a device
// context gives it screen buffers with one cell per pixel column of the plot plus two
// edge cells; the resampling fills those from the time buffers and the drawing reads
// only them. Derived classes fill the time buffers and draw in their own order with the
// primitives below.
#ifndef QV_GRAPHS_TIMEGRAPH_H
#define QV_GRAPHS_TIMEGRAPH_H

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/string.h>

class wxBitmap;
class wxMemoryDC;
class TTimeGraphPanel;

// Command id that the panel posts to its parent after every zoom by the mouse.
constexpr int ID_ZOOM_EXT = 44733;

// Steps of the time axis, in seconds, from the finest to the coarsest.
extern const int time_scale_list[14];

class TTimeGraph {
public:
    TTimeGraph(int numFloatSeries, int numIntSeries, int timeLength);
    // Not virtual: graphs are deleted through their most derived type, and a derived
    // class that is deleted through a base pointer declares a virtual destructor itself.
    ~TTimeGraph();

    TTimeGraph(const TTimeGraph&) = delete;
    TTimeGraph& operator=(const TTimeGraph&) = delete;

    // The drawing contract: CalcScreenData lays the plot out inside the area with the
    // corners (x1, y1) and (x2, y2) and resamples the data; DrawGraph then draws with that
    // layout. scale enlarges fonts, margins, ticks and pens (1.0 on screen).
    virtual void DrawGraph(wxDC* dc, int x1, int y1, int x2, int y2, float scale);
    virtual void CalcScreenData(wxDC* dc, int x1, int y1, int x2, int y2, float scale);
    // Asks the panel that shows the graph, if any, to lay it out again and repaint it.
    virtual void Refresh();
    virtual void ResetData(bool time, bool screen);

    void SetParentDrawer(TTimeGraphPanel* panel);

    // The visible window.
    void ZoomIn();
    void ZoomOut();
    void ZoomFull();
    void ZoomRect(int start, int end);
    void SetPosition(float position);

    // Buffers. The Alloc operations do not free what was there: free it first.
    void AllocTimeBuff(int length);
    void AllocScreenBuff(int length);
    void DisposeTimeBuff();
    void DisposeScreenBuff();

    // Resampling of the visible window into the pixel columns.
    void TimeDataToScreen(int series, int mask);
    void TimeDataToScreenInt(int series, int mask);
    void TimeFlagsToScreen();
    int FindMaximum(int series, const int* list, int count, int start, int end);
    float GetClosestValue(int column, int series, int mask, int stopMask, bool nearest,
                          bool* found);
    int GetClosestValueInt(int column, int series, int mask, bool* found, int* foundColumn);

    // Layout and drawing primitives.
    void GetGraphRect(wxDC* dc, int x1, int y1, int x2, int y2, int* left, int* top,
                      int* width, int* height, int scale);
    void DrawLine(wxDC* dc, int x1, int y1, int x2, int y2, int clipY);
    void DrawRect(wxDC* dc, int x1, int y1, int x2, int y2, int clipY, wxColour fill,
                  wxColour border);
    void DrawData(wxDC* dc, wxColour colour, int mask, int breakMask, float fullScale,
                  int series, float penWidth);
    void DrawDataBorders(wxDC* dc, wxColour colour, int mask, int breakMask, float fullScale,
                         int series, float penWidth);
    void DrawGraphFrame(wxDC* dc, float scale);
    void DrawYAxis(wxDC* dc, int axis, wxColour colour, const int* list, int count, int index,
                   wxString unit, float scale);

    // Time axis.
    void GetTimeAxisLabel(int tick, int step, wxString* hour, wxString* minute,
                          wxString* ampm, wxColour* hourColour, wxColour* minuteColour);
    void DrawTimeAxis(wxDC* dc, float scale);

    // Everything below is read and written directly by derived classes and the panel.
    float Position;       // start of the visible window, fraction of TimeLength
    float Zoom;           // width of the visible window, fraction of TimeLength
    int NumYAxes;         // value axes the layout leaves room for
    int NumIntSeries;     // at most 32
    int NumFloatSeries;   // at most 32
    int TimeLength;       // cells of every time array
    int ScreenLength;     // pixel columns of the screen arrays (each has two more cells)
    int AutoScaleStart;   // first cell automatic scaling looks at; -1 = cell 0
    int AutoScaleEnd;     // end (exclusive) of that range; -1 = TimeLength

    // Screen buffer: cells 0 .. ScreenLength-1 are the pixel columns, cell ScreenLength
    // is the left edge and ScreenLength+1 the right edge of the visible window.
    int* ScreenFlags;
    int* ScreenInt[32];
    float* ScreenFloat[32];
    // Time buffer: TimeLength cells each.
    int* TimeFlags;
    int* TimeInt[32];
    float* TimeFloat[32];

    bool Use12Hour;       // time labels with am/pm, from the locale's clock

    // The plot rectangle of the last layout, in device units.
    int GraphLeft;
    int GraphTop;
    int GraphWidth;
    int GraphHeight;
    int GraphRight;
    int GraphBottom;

    // Hour (24-hour form) and minute of the time label produced last; -1 = none.
    int LastHour;
    int LastMinute;

    TTimeGraphPanel* ParentDrawer;  // not owned
};

// A child window that shows one graph through an off-screen bitmap and lets the user
// zoom its visible window with the mouse wheel and, once armed, by dragging a span.
class TTimeGraphPanel : public wxPanel {
public:
    TTimeGraphPanel(wxWindow* parent, int style, TTimeGraph* graph);
    virtual ~TTimeGraphPanel();

    void ZoomExt(bool enable);
    void Paint(bool fromPaintEvent, bool recalc);
    void DrawBuff(wxDC* dc, int width, int height);
    void DrawMouseSelection(wxDC* dc);
    void SendZoomExtEvent();

    // The graph's own redraw request; not the window's Refresh(bool, const wxRect*), which
    // it hides on purpose: a using-declaration would make a call without arguments
    // ambiguous, since the window's takes defaults for both.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    virtual void Refresh();
#pragma GCC diagnostic pop
    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnMouseDown(wxMouseEvent& event);
    virtual void OnMouseUp(wxMouseEvent& event);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnMouseWheel(wxMouseEvent& event);

    TTimeGraph* Graph;       // not owned
    wxMemoryDC* MemoryDC;    // owned
    wxBitmap* Bitmap;        // owned; null until the first paint
    int BufferWidth;
    int BufferHeight;
    bool ZoomMode;
    bool Selecting;
    int SelStartX;
    int SelStartY;
    int SelEndX;
    int SelEndY;

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
