// Page selection of the engine multi-gauge: what a page button does to the selected page and
// which picture each page label shows.
//
// Pure code: the aircraft kind is read through HostValues, like the readings.
#pragma once

#include <cstdint>

#include "engine_readings.h"

namespace varimon {

// The selected page after a click on the button of page 1 to 7: the button's own page when
// another page (or none) was selected, no page when its page was already selected.
int pageAfterButton(int currentPage, int page);

// Picture index of the label of page 1 to 7: 1 when the page is selected, else 0; labels 1 to
// 4 add 2 on a jet aircraft, whose instruments on those pages differ (RPM/N1, MP/N2, CHT/HY-P,
// FF-G/FF-P). Only labels 1 to 4 refresh the aircraft kind. Any other page gives 0.
int32_t pageLabelState(HostValues& host, int page, int currentPage);

}  // namespace varimon
