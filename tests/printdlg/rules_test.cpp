// The print dialog's two rules that need no database: where it opens, and how an
// instrument's serial appears in its combo box.
#include <gtest/gtest.h>

#include "printing/vuvuvuvizo.h"

namespace {

struct PlacementCase {
    const char* what;
    wxRect workArea;
    int savedLeft, savedTop;
    wxPoint expected;
};

TEST(PrintDialogPlacement, CentresByFixedHalvesUnlessBothSavedCoordinatesArePositive)
{
    const PlacementCase cases[] = {
        {"nothing saved, full HD", wxRect(0, 0, 1920, 1040), 0, 0, wxPoint(800, 300)},
        {"nothing saved, small laptop", wxRect(0, 0, 1365, 730), 0, 0, wxPoint(522, 145)},
        {"left 0, top 300", wxRect(0, 0, 1920, 1040), 0, 300, wxPoint(800, 300)},
        {"top negative", wxRect(0, 0, 1920, 1040), 250, -4, wxPoint(800, 300)},
        {"work area narrower than the dialog", wxRect(0, 0, 300, 1040), 0, 0,
         wxPoint(-10, 300)},
        {"work area lower than the dialog", wxRect(0, 0, 1920, 400), 0, 0, wxPoint(800, -20)},
        // The work area's origin (a panel on the left or at the top) is not added.
        {"work area offset by a panel", wxRect(64, 27, 1920, 1040), 0, 0, wxPoint(800, 300)},
        {"saved position", wxRect(0, 0, 1920, 1040), 250, 120, wxPoint(250, 120)},
        {"saved position off a small display", wxRect(0, 0, 300, 200), 250, 120,
         wxPoint(250, 120)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintDialogPosition(c.workArea, c.savedLeft, c.savedTop), c.expected)
            << c.what;
}

struct SerialCase {
    const char* serial;
    const char* shown;
};

TEST(InstrumentRows, NumericSerialsShowCharactersFiveToEight)
{
    const SerialCase cases[] = {
        {"12345678", "5678"},
        {"123456", "56"},
        {"1234", ""},
        {"123456789012", "123456789012"},  // beyond 32 bits: not a number
        {"2147483647", "4836"},
        {"2147483648", "2147483648"},
        {"-2147483648", "7483"},
        {"0765432", "432"},
        {"0", ""},
        {" 42", ""},                       // leading blanks and a sign are allowed
        {"+1234567", "4567"},
        {"1234567 ", "1234567 "},          // but nothing after the digits
        {"AB-17", "AB-17"},
        {"12AB5678", "12AB5678"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceRowText(c.serial), c.shown) << c.serial;
}

}  // namespace
