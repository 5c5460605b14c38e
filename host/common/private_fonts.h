// The faces the gauges name ("Arial", "Courier New", "Small Fonts") and the metric-compatible
// faces shipped beside the host in its `fonts` folder. Where a named face is not installed (a
// fresh Wine set-up has none of them), text is drawn with the shipped stand-in, so that the
// drawing matches the previews on any machine.
//   in:  the font files in <folder of the program>\fonts, loaded privately (only this process
//        sees them, nothing is installed)
//   out: the face to draw for a face asked for by name
#pragma once

#include <string>

namespace panelhost {

// Loads every .ttf file of the fonts folder beside the program, once per process; later calls
// do nothing. Returns the number of files loaded (by the first call).
int loadPrivateFonts();

// The face to draw when `face` is asked for: the face itself when it is installed or has no
// stand-in, otherwise its stand-in once that is available ("Small Fonts" -> "Liberation Sans
// Narrow"). Compared without regard to case.
std::string faceToDraw(const std::string& face);

}  // namespace panelhost
