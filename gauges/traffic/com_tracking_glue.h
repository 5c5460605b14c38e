// COM tracking after each drawing: with AUTO TUNE on, the user's COM radio is kept on the
// selected aircraft's frequency through key event 65707; otherwise the gauge follows the
// user's radio.
#pragma once

void trackComFrequency();
