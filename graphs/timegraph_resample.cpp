// Resampling of the visible window into the pixel columns, and the questions asked of the
// data: the maximum for automatic scaling and the value near a pixel column.
#include <algorithm>

#include "graphs/timegraph.h"
#include "graphs/timegraph_window.h"

using timegraph_window::CellCount;
using timegraph_window::FirstCell;
using timegraph_window::ForEachColumnRun;

namespace {

// The value at cell 'at' on the straight line through the samples at cells a and b.
float Interpolated(const float* values, long long a, long long b, long long at)
{
    const double va = values[a];
    const double vb = values[b];
    return static_cast<float>(va + static_cast<double>(at - a) * (vb - va) /
                                       static_cast<double>(b - a));
}

}  // namespace

void TTimeGraph::TimeDataToScreen(int series, int mask)
{
    if (ScreenLength == 0) return;
    const float* values = TimeFloat[series];
    float* columns = ScreenFloat[series];
    long long first = -1;
    long long last = -1;

    // Each column receives one run of consecutive cells, so the sums and counts of a
    // column are complete when its run ends.
    ForEachColumnRun(*this, [&](int column, int tBegin, int tEnd) {
        float sum = columns[column];
        int flags = 0;
        int count = 0;
        for (int t = tBegin; t < tEnd; ++t) {
            sum += values[t];
            flags |= TimeFlags[t];
            count += (TimeFlags[t] & mask) != 0;
        }
        ScreenFlags[column] |= flags;
        // A column without masked cells keeps its sum: its cells are taken as zero there.
        columns[column] = count != 0 ? sum / count : sum;
        if (count == 0) return;
        if (first < 0) {
            first = tBegin;
            while (!(TimeFlags[first] & mask)) ++first;
        }
        last = tEnd - 1;
        while (!(TimeFlags[last] & mask)) --last;
    });

    const long long b = FirstCell(*this);
    const long long end = b + CellCount(*this);
    int& leftFlags = ScreenFlags[ScreenLength];
    int& rightFlags = ScreenFlags[ScreenLength + 1];
    float& leftValue = columns[ScreenLength];
    float& rightValue = columns[ScreenLength + 1];

    long long before = -1;  // the masked cell at or before the window's first cell
    for (long long t = std::min(b, TimeLength - 1LL); t >= 0; --t) {
        if (TimeFlags[t] & mask) {
            before = t;
            break;
        }
    }
    long long after = -1;  // the masked cell at or after the window's end
    for (long long t = std::max(end, 0LL); t < TimeLength; ++t) {
        if (TimeFlags[t] & mask) {
            after = t;
            break;
        }
    }

    if (first < 0) {
        // No sample inside the window: the edges lie on the line through the samples on
        // either side of it, so the curve crosses the window as one straight segment.
        // With a sample on one side only there is nothing to cross, and the edges stay
        // clear.
        if (before < 0 || after < 0) return;
        if (before == after) {  // an empty window on a sample
            leftValue = rightValue = values[before];
        } else {
            leftValue = Interpolated(values, before, after, b);
            rightValue = Interpolated(values, before, after, end);
        }
        leftFlags |= TimeFlags[before];
        rightFlags |= TimeFlags[after];
        return;
    }

    if (before >= 0) {
        leftValue = before == first ? values[before] : Interpolated(values, before, first, b);
        leftFlags |= TimeFlags[before];
    }
    if (after >= 0) {
        rightValue = Interpolated(values, last, after, end);
        rightFlags |= TimeFlags[after];
    }
}

void TTimeGraph::TimeDataToScreenInt(int series, int mask)
{
    const int* values = TimeInt[series];
    int* columns = ScreenInt[series];
    ForEachColumnRun(*this, [&](int column, int tBegin, int tEnd) {
        int value = columns[column];
        int flags = ScreenFlags[column];
        // The last masked cell of the column wins.
        for (int t = tBegin; t < tEnd; ++t) {
            if (TimeFlags[t] & mask) {
                value = values[t];
                flags |= TimeFlags[t];
            }
        }
        columns[column] = value;
        ScreenFlags[column] = flags;
    });
}

void TTimeGraph::TimeFlagsToScreen()
{
    ForEachColumnRun(*this, [&](int column, int tBegin, int tEnd) {
        int flags = 0;
        for (int t = tBegin; t < tEnd; ++t) flags |= TimeFlags[t];
        ScreenFlags[column] |= flags;
    });
}

int TTimeGraph::FindMaximum(int series, const int* list, int count, int start, int end)
{
    if (start < 0) start = 0;
    if (end == -1 || end > TimeLength) end = TimeLength;
    const float* values = TimeFloat[series];
    float maximum = 0;
    for (int t = start; t < end; ++t) maximum = std::max(maximum, values[t]);

    int index = 2;
    for (int j = 2; j <= count - 2; ++j) {
        if (maximum > static_cast<float>(list[j])) index = j + 1;
    }
    return index;
}

float TTimeGraph::GetClosestValue(int column, int series, int mask, int stopMask,
                                  bool nearest, bool* found)
{
    // Columns are reckoned in 64 bits: column +- d must not overflow near the int limits.
    auto isColumn = [&](long long c) { return c >= 0 && c < ScreenLength; };
    auto isMasked = [&](long long c) { return isColumn(c) && (ScreenFlags[c] & mask); };
    const long long at = column;

    long long left = -1;
    long long right = -1;
    for (int d = 0; d < 50; ++d) {
        // The stop mask ends the scan on the right side only.
        if (isColumn(at + d) && (ScreenFlags[at + d] & stopMask)) break;
        if (left == -1 && isMasked(at - d)) left = at - d;
        if (right == -1 && isMasked(at + d)) right = at + d;
    }

    float value = 0;
    bool haveValue = false;
    if (left != -1 && right != -1) {
        value = (ScreenFloat[series][left] + ScreenFloat[series][right]) / 2;
        haveValue = true;
    } else if (nearest) {
        for (int d = 0; d <= 12 && !haveValue; ++d) {
            for (long long c : {at - d, at + d}) {
                if (isMasked(c)) {
                    value = ScreenFloat[series][c];
                    haveValue = true;
                    break;
                }
            }
        }
    }
    if (found) *found = haveValue;
    return value;
}

int TTimeGraph::GetClosestValueInt(int column, int series, int mask, bool* found,
                                   int* foundColumn)
{
    if (foundColumn) *foundColumn = 0;
    // In 64 bits, as above; a column found is one of the screen's, so it fits an int.
    auto isMasked = [&](long long c) {
        return c >= 0 && c < ScreenLength && (ScreenFlags[c] & mask);
    };
    const long long at = column;

    long long taken = -1;
    for (int d = 0; d <= 12 && taken == -1; ++d) {
        // Of two columns at the same distance the left one wins.
        if (isMasked(at - d)) {
            taken = at - d;
        } else if (isMasked(at + d)) {
            taken = at + d;
        }
    }
    if (found) *found = taken != -1;
    if (taken == -1) return 0;
    if (foundColumn) *foundColumn = static_cast<int>(taken);
    return ScreenInt[series][taken];
}
