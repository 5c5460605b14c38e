#include "gauge_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_host_values.h"

TEST(PageButtons, SelectDeselectAndSwitch) {
    const struct {
        int current;
        int button;
        int after;
    } cases[] = {
        {0, 3, 3},  // no page: the button selects its page
        {3, 3, 0},  // its own page again: no page
        {3, 5, 5},  // another page: switch
        {7, 1, 1}, {1, 7, 7}, {7, 7, 0}, {0, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(varimon::pageAfterButton(c.current, c.button), c.after)
            << "page " << c.current << ", button " << c.button;
    }
}

TEST(PageLabels, PictureIndexFromSelectionAndAircraftKind) {
    // Index i shows picture imageId + 3 i: label 1 shows 280, 283 (propeller) or 286, 289 (jet).
    const struct {
        int page;
        int current;
        double engineOneScale;
        int32_t index;
    } cases[] = {
        {1, 0, 16384, 0},
        {1, 1, 16384, 1},
        {1, 0, 65535, 2},
        {1, 1, 65535, 3},
        {1, 2, 65535, 2},
        {4, 4, 65535, 3},
        {4, 3, 0, 0},
        {2, 2, 65534.5, 1},
        // Labels 5 to 7 never change with the aircraft kind.
        {5, 5, 65535, 1},
        {5, 0, 65535, 0},
        {6, 6, 16384, 1},
        {7, 7, 65535, 1},
        {7, 6, 65535, 0},
        // Not a label of the gauge.
        {0, 0, 65535, 0},
        {8, 8, 65535, 0},
    };
    for (const auto& c : cases) {
        FakeHostValues host;
        host.set(154, c.engineOneScale).set(189, 65535);  // only engine 1 decides the kind
        EXPECT_EQ(varimon::pageLabelState(host, c.page, c.current), c.index)
            << "label " << c.page << ", page " << c.current << ", scale " << c.engineOneScale;
        const bool kindDependent = c.page >= 1 && c.page <= 4;
        EXPECT_EQ(host.refreshed(),
                  kindDependent ? std::vector<uint32_t>{154} : std::vector<uint32_t>{})
            << "label " << c.page;
    }
}
