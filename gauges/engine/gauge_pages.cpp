#include "gauge_pages.h"

namespace varimon {

namespace {

// Pages whose instrument, and so whose label, depends on the aircraft kind.
constexpr int LastKindDependentPage = 4;

constexpr int32_t SelectedLabel = 1;
constexpr int32_t JetLabels = 2;

}  // namespace

int pageAfterButton(int currentPage, int page) { return currentPage == page ? NoPage : page; }

int32_t pageLabelState(HostValues& host, int page, int currentPage) {
    if (page < 1 || page > PageCount) return 0;
    const int32_t selected = currentPage == page ? SelectedLabel : 0;
    if (page > LastKindDependentPage) return selected;
    return selected + (isJetAircraft(host) ? JetLabels : 0);
}

}  // namespace varimon
