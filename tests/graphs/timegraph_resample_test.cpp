// Resampling the visible window into pixel columns, and the questions asked of the data.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphs/timegraph.h"

namespace {

// Fills small time buffers by hand, resamples them and compares the screen buffers cell by cell,
// then checks the choice of full scale and the lookups around a column. ShowCells sets the window
// and allocates the screen buffers, so it comes before resampling that should have an effect. With
// n columns, index n of a screen buffer holds the left edge and n + 1 the right edge. The lookup
// tests skip resampling and write the columns directly.
constexpr int kMask = 0x1;
constexpr int kOther = 0x100;  // a flag bit that no resampling below masks

// A graph laid out with the given number of pixel columns, showing the cells
// [first, first + count) of its time buffer.
void ShowCells(TTimeGraph& g, int first, int count, int columns)
{
    // Position and Zoom are fractions of the whole buffer: cells 4..7 of 16 give 0.25 and 0.25.
    // The casts prevent an integer division, which would yield 0 here.
    g.Position = static_cast<float>(first) / g.TimeLength;
    g.Zoom = static_cast<float>(count) / g.TimeLength;
    // The width and the buffers change together, since resampling takes its number of columns from
    // GraphWidth and writes that many cells.
    g.GraphWidth = columns;
    g.DisposeScreenBuff();
    g.AllocScreenBuff(columns);
    // Clears the screen side only; time cells filled in before the call keep their data.
    g.ResetData(false, true);
}

struct ColumnCase {
    const char* name;
    int timeLength;
    float position, zoom;
    int columns;
    std::vector<int> cellsOfColumn;  // bit t set: cell t went into the column
};

class TimeGraphColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(TimeGraphColumns, EachCellGoesToItsColumn)
{
    const ColumnCase& c = GetParam();
    TTimeGraph g(0, 0, c.timeLength);
    // One bit per cell, so the flags gathered in a column spell out which cells went there: 0xC
    // means cells 2 and 3. This limits a case to fewer than 32 cells.
    for (int t = 0; t < c.timeLength; ++t) g.TimeFlags[t] = 1 << t;
    ShowCells(g, 0, c.timeLength, c.columns);
    // ShowCells serves for its buffers here; the case's own fractions then replace the window, and
    // they may reach outside the buffer.
    g.Position = c.position;
    g.Zoom = c.zoom;
    g.TimeFlagsToScreen();
    std::vector<int> got(g.ScreenFlags, g.ScreenFlags + c.columns);
    EXPECT_EQ(got, c.cellsOfColumn);
    EXPECT_EQ(g.ScreenFlags[c.columns], 0) << "the edge cells are not touched";
    EXPECT_EQ(g.ScreenFlags[c.columns + 1], 0);
}

// Cell i of the window goes to column i * columns / cells, rounded down. Four cells on ten columns
// land in 0, 2, 5 and 7, and the columns between them stay 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, TimeGraphColumns,
    testing::Values(
        ColumnCase{"MoreCellsThanColumns", 10, 0, 1, 5, {0x3, 0xC, 0x30, 0xC0, 0x300}},
        ColumnCase{"FewerCellsThanColumns", 4, 0, 1, 10,
                   {0x1, 0, 0x2, 0, 0, 0x4, 0, 0x8, 0, 0}},
        // Cells 5..14 of a 10-cell buffer: those past its end are skipped.
        ColumnCase{"WindowPastTheEnd", 10, 0.5f, 1, 5, {0x60, 0x180, 0x200, 0, 0}},
        // Cells -2..7: those before its start are skipped.
        ColumnCase{"WindowBeforeTheStart", 10, -0.2f, 1, 5, {0, 0x3, 0xC, 0x30, 0xC0}}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

// Column 0 gives (2 + 4) / 2 = 3 and column 1 gives (2 + 0) / 1 = 2. Column 2 has no masked cell
// to divide by, so 5 + 7 = 12 stays, which also shows that unmasked values enter the sum.
TEST(TimeGraphResample, ColumnIsTheSumOverItsMaskedCount)
{
    TTimeGraph g(1, 0, 6);
    // Columns of two cells: masked 2 and 4; masked 2 and unmasked 0; unmasked 5 and 7.
    const float values[] = {2, 4, 2, 0, 5, 7};
    const int flags[] = {kMask, kMask, kMask, kOther, kOther, 0x40};
    for (int t = 0; t < 6; ++t) g.TimeFloat[0][t] = values[t], g.TimeFlags[t] = flags[t];
    ShowCells(g, 0, 6, 3);
    g.TimeDataToScreen(0, kMask);
    EXPECT_EQ(g.ScreenFloat[0][0], 3);
    EXPECT_EQ(g.ScreenFloat[0][1], 2);
    EXPECT_EQ(g.ScreenFloat[0][2], 12) << "a column without masked cells keeps its sum";
    // Flags of every cell, masked or not.
    EXPECT_EQ(g.ScreenFlags[0], kMask);
    EXPECT_EQ(g.ScreenFlags[1], kMask | kOther);
    EXPECT_EQ(g.ScreenFlags[2], kOther | 0x40);
}

// Expected edge values and flags of a window shown on four columns; an edge that cannot be worked
// out is 0 with flags 0.
struct EdgeCase {
    const char* name;
    std::vector<std::pair<int, float>> samples;  // masked cells and their values
    int first, count;                            // the visible cells
    float left;
    int leftFlags;
    float right;
    int rightFlags;
};

class TimeGraphEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(TimeGraphEdges, EdgeValuesComeFromTheSamplesAroundTheWindow)
{
    const EdgeCase& c = GetParam();
    TTimeGraph g(1, 0, 16);
    for (const auto& [cell, value] : c.samples) {
        g.TimeFloat[0][cell] = value;
        // Must stay the same formula as CellFlags, which the expected values use: cell 2 gives
        // 0x21, cell 12 gives 0xC1.
        g.TimeFlags[cell] = kMask | (cell << 4);  // each sample's flags tell its cell
    }
    ShowCells(g, c.first, c.count, 4);
    g.TimeDataToScreen(0, kMask);
    EXPECT_FLOAT_EQ(g.ScreenFloat[0][4], c.left);
    EXPECT_EQ(g.ScreenFlags[4], c.leftFlags);
    EXPECT_FLOAT_EQ(g.ScreenFloat[0][5], c.right);
    EXPECT_EQ(g.ScreenFlags[5], c.rightFlags);
}

constexpr int CellFlags(int cell) { return kMask | (cell << 4); }

// The left edge is taken at the first visible cell, the right edge at the first cell after the
// window. For LeftInterpolated that is 10 + (20 - 10) * 2 / 4 = 15 at cell 4. In NoSampleInside
// the slope is 2 per cell, hence 14 at cell 4 and 22 at cell 8. An interpolated edge carries the
// flags of the sample outside the window, and it needs a sample on both sides.
INSTANTIATE_TEST_SUITE_P(
    Windows, TimeGraphEdges,
    testing::Values(
        // Window 4..7: the left edge lies on the line from cell 2 to cell 6.
        EdgeCase{"LeftInterpolated", {{2, 10}, {6, 20}}, 4, 4, 15, CellFlags(2), 0, 0},
        EdgeCase{"FirstCellMasked", {{2, 10}, {4, 30}}, 4, 4, 30, CellFlags(4), 0, 0},
        // Window 6..9: the right edge lies on the line from cell 8 to cell 12.
        EdgeCase{"RightInterpolated", {{8, 30}, {12, 10}}, 6, 4, 0, 0, 20, CellFlags(12)},
        EdgeCase{"NothingAfterTheWindow", {{1, 5}, {7, 9}}, 4, 4, 7, CellFlags(1), 0, 0},
        // Window 4..7 with samples on its last cell and on the first after it: the line
        // runs from the last sample inside, not from that cell itself.
        EdgeCase{"SamplesAcrossTheRightEdge", {{7, 30}, {8, 10}}, 4, 4, 0, 0, 10, CellFlags(8)},
        // No sample inside: the edges lie on the line from cell 2 to cell 12.
        EdgeCase{"NoSampleInside", {{2, 10}, {12, 30}}, 4, 4, 14, CellFlags(2), 22,
                 CellFlags(12)},
        EdgeCase{"NoSampleInsideNorAfter", {{2, 10}}, 4, 4, 0, 0, 0, 0},
        EdgeCase{"NoSampleInsideNorBefore", {{12, 10}}, 4, 4, 0, 0, 0, 0},
        EdgeCase{"NoSampleAtAll", {}, 4, 4, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Both series are constant, so interpolation returns 4 and 8 unchanged. Series 0 takes its left
// sample from cell 1, series 1 from cell 2, and the second call adds its flags to the shared edge
// cell instead of replacing those of the first.
TEST(TimeGraphResample, EdgeFlagsAreSharedWhileEdgeValuesAreEachSeriesOwn)
{
    TTimeGraph g(2, 0, 16);
    const int maskA = 0x1, maskB = 0x2;
    g.TimeFlags[1] = maskA, g.TimeFloat[0][1] = 4;
    g.TimeFlags[2] = maskB, g.TimeFloat[1][2] = 8;
    g.TimeFlags[5] = maskA | maskB, g.TimeFloat[0][5] = 4, g.TimeFloat[1][5] = 8;
    ShowCells(g, 4, 4, 4);
    g.TimeDataToScreen(0, maskA);
    g.TimeDataToScreen(1, maskB);
    EXPECT_EQ(g.ScreenFlags[4], maskA | maskB);
    EXPECT_FLOAT_EQ(g.ScreenFloat[0][4], 4);
    EXPECT_FLOAT_EQ(g.ScreenFloat[1][4], 8);
}

// No averaging here: column 0 holds 1 and 2 and yields 2. In column 1 the later cell is unmasked,
// so the 3 before it stands.
TEST(TimeGraphResample, IntSeriesTakesTheLastMaskedCellOfEachColumn)
{
    TTimeGraph g(0, 1, 8);
    const int values[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int flags[] = {kMask, kMask | 0x20, kMask, kOther, kOther, kOther, kMask, kMask};
    for (int t = 0; t < 8; ++t) g.TimeInt[0][t] = values[t], g.TimeFlags[t] = flags[t];
    ShowCells(g, 0, 8, 4);
    g.ScreenInt[0][4] = g.ScreenInt[0][5] = 99;  // edge cells must stay as they are
    g.TimeDataToScreenInt(0, kMask);
    EXPECT_EQ(g.ScreenInt[0][0], 2);
    EXPECT_EQ(g.ScreenInt[0][1], 3);
    EXPECT_EQ(g.ScreenInt[0][2], 0) << "unmasked cells change nothing";
    EXPECT_EQ(g.ScreenInt[0][3], 8);
    EXPECT_EQ(g.ScreenFlags[0], kMask | 0x20);
    // Unlike the float resampling, flags of unmasked cells are not gathered: kOther of cell 3 is
    // absent.
    EXPECT_EQ(g.ScreenFlags[1], kMask);
    EXPECT_EQ(g.ScreenFlags[2], 0);
    EXPECT_EQ(g.ScreenInt[0][4], 99);
    EXPECT_EQ(g.ScreenInt[0][5], 99);
}

// ShowCells is deliberately not called. With zero columns, indices 0 and 1 are the two edge cells,
// which exist even then.
TEST(TimeGraphResample, NothingHappensWithoutPixelColumns)
{
    TTimeGraph g(1, 1, 8);
    g.TimeFlags[3] = kMask;
    g.TimeFloat[0][3] = 5;
    g.TimeDataToScreen(0, kMask);
    g.TimeDataToScreenInt(0, kMask);
    g.TimeFlagsToScreen();
    EXPECT_EQ(g.ScreenFlags[0], 0);
    EXPECT_EQ(g.ScreenFlags[1], 0);
}

// ---------------------------------------------------------------------------
// FindMaximum
// ---------------------------------------------------------------------------

const int kScales[] = {1,    2,     5,     10,    20,    25,     50,  100, 200, 250,
                       500,  1000,  2000,  2500,  5000,  10000,  20000, 25000, 50000, 100000};

// The range is start up to but not including end, in cells; -1 for both searches the whole buffer.
struct MaximumCase {
    const char* name;
    std::vector<std::pair<int, float>> values;
    int start, end;
    int index;
};

class TimeGraphMaximum : public testing::TestWithParam<MaximumCase> {};

TEST_P(TimeGraphMaximum, ChoosesTheSmallestFullScaleThatHoldsTheMaximum)
{
    const MaximumCase& c = GetParam();
    TTimeGraph g(1, 0, 86400);
    for (const auto& [cell, value] : c.values) g.TimeFloat[0][cell] = value;
    EXPECT_EQ(g.FindMaximum(0, kScales, 20, c.start, c.end), c.index);
}

// The limit is inclusive: 25 fits the entry 25 at index 5, while 26 needs 50 at index 6. In
// OnlyInsideTheRange the 900 at cell 99 and the 70000 at cell 200 both fall outside, which leaves
// 60 and the entry 100 at index 7. Values beyond the list get its last index, and an empty range
// gets the minimum of 2.
INSTANTIATE_TEST_SUITE_P(
    Ranges, TimeGraphMaximum,
    testing::Values(MaximumCase{"AboveAnEntry", {{10, 26}}, -1, -1, 6},
                    MaximumCase{"EqualToAnEntry", {{10, 25}}, -1, -1, 5},
                    MaximumCase{"NeverBelowIndexTwo", {{10, 1.5f}}, -1, -1, 2},
                    MaximumCase{"ZeroAndNegative", {{10, -40}}, -1, -1, 2},
                    MaximumCase{"BeyondTheList", {{10, 300000}}, -1, -1, 19},
                    MaximumCase{"AtTheLastEntryButOne", {{10, 50000}}, -1, -1, 18},
                    MaximumCase{"OnlyInsideTheRange", {{99, 900}, {100, 60}, {200, 70000}},
                                100, 200, 7},
                    MaximumCase{"EndPastTheBufferReadsItsLastCell", {{86399, 30}}, 86000,
                                86430, 6},
                    MaximumCase{"EmptyRange", {{50, 30}}, 60, 60, 2}),
    [](const testing::TestParamInfo<MaximumCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// values near a pixel column
// ---------------------------------------------------------------------------

constexpr int kStop = 0x8;

class TimeGraphClosest : public testing::Test {
protected:
    // One cell per column and no flags set, so a lookup finds only what Mark has written.
    TimeGraphClosest() : g(1, 1, 100) { ShowCells(g, 0, 100, 100); }

    // Writes the same value to the float and the int series, so either lookup can be tested; the
    // int copy drops the fraction.
    void Mark(int column, int flags, float value)
    {
        g.ScreenFlags[column] = flags;
        g.ScreenFloat[0][column] = value;
        g.ScreenInt[0][column] = static_cast<int>(value);
    }

    TTimeGraph g;
};

TEST_F(TimeGraphClosest, MeanOfTheMaskedColumnsOnEitherSide)
{
    Mark(10, kMask, 4);
    Mark(30, kMask, 8);
    bool found = false;
    // A plain mean, (4 + 8) / 2, without weighting by distance: the next test also gets 6 from
    // column 27, where a straight line would give 7.4.
    EXPECT_FLOAT_EQ(g.GetClosestValue(20, 0, kMask, kStop, false, &found), 6);
    EXPECT_TRUE(found);
    // A masked column asked for directly counts as both neighbours, so its own value comes back.
    // The found pointer may be null.
    EXPECT_FLOAT_EQ(g.GetClosestValue(10, 0, kMask, kStop, false, nullptr), 4);
}

TEST_F(TimeGraphClosest, StopMaskOnTheRightEndsTheScan)
{
    Mark(10, kMask, 4);
    Mark(25, kStop, 100);
    Mark(30, kMask, 8);
    bool found = true;
    // Going right from 20, the stop at 25 comes before the sample at 30. One side alone makes no
    // mean, so the result is 0 even though column 10 was there on the left.
    EXPECT_FLOAT_EQ(g.GetClosestValue(20, 0, kMask, kStop, false, &found), 0);
    EXPECT_FALSE(found);
    // The nearest masked column within 12 answers instead: column 10 at distance 10.
    EXPECT_FLOAT_EQ(g.GetClosestValue(20, 0, kMask, kStop, true, &found), 4);
    EXPECT_TRUE(found);
    // A stop column on the left side does not stop the scan.
    EXPECT_FLOAT_EQ(g.GetClosestValue(27, 0, kMask, kStop, false, &found), 6);
}

// The only sample is 40 columns away and on one side, so neither the mean nor the nearest-column
// fallback applies. The stop mask of 0 matches no column.
TEST_F(TimeGraphClosest, NothingWithinReach)
{
    Mark(60, kMask, 4);
    bool found = true;
    EXPECT_FLOAT_EQ(g.GetClosestValue(20, 0, kMask, 0, true, &found), 0);
    EXPECT_FALSE(found);
    int column = -1;
    EXPECT_EQ(g.GetClosestValueInt(20, 0, kMask, &found, &column), 0);
    EXPECT_FALSE(found);
    // 0 is a valid column too, so callers have to look at found to tell the two apart.
    EXPECT_EQ(column, 0);
}

TEST_F(TimeGraphClosest, IntValueOfTheNearestColumnTheLeftOneOnATie)
{
    Mark(15, kMask, 3);
    Mark(25, kMask, 7);
    Mark(32, kMask, 9);
    bool found = false;
    int column = -1;
    // Columns 15 and 25 are both 5 away, and the left one wins.
    EXPECT_EQ(g.GetClosestValueInt(20, 0, kMask, &found, &column), 3);
    EXPECT_TRUE(found);
    EXPECT_EQ(column, 15);
    EXPECT_EQ(g.GetClosestValueInt(30, 0, kMask, nullptr, nullptr), 9);
    EXPECT_EQ(g.GetClosestValueInt(0, 0, kMask, &found, &column), 0)
        << "15 columns away is out of reach";
}

// Adding or subtracting the reach of 12 would overflow an int for each of these columns, even
// those 10 short of a limit. The samples sit on the first and last column, where a lookup that
// clamped its column into the plot would wrongly find them.
TEST_F(TimeGraphClosest, ColumnsNearTheIntLimitsFindNothing)
{
    Mark(0, kMask, 4);
    Mark(99, kMask, 8);
    for (int column : {INT_MAX, INT_MAX - 10, INT_MIN, INT_MIN + 10}) {
        SCOPED_TRACE(column);
        bool found = true;
        EXPECT_FLOAT_EQ(g.GetClosestValue(column, 0, kMask, kStop, true, &found), 0);
        EXPECT_FALSE(found);
        int at = -1;
        // Set to true again so that the second lookup has to clear it itself.
        found = true;
        EXPECT_EQ(g.GetClosestValueInt(column, 0, kMask, &found, &at), 0);
        EXPECT_FALSE(found);
        EXPECT_EQ(at, 0);
    }
}

}  // namespace
