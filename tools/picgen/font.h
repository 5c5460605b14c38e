// Two small built-in bitmap fonts for the captions drawn into pictures.
//
// `labelFont`: proportional, 7 rows (capitals, digits and ascenders 7 high, small letters 5),
//   for button labels and numbers.
// `tinyFont`: proportional, 5 rows, capitals and digits only, for engraved captions where
//   there is no room for more.
#pragma once

#include <string_view>

#include "canvas.h"

namespace picgen {

struct Font;

const Font& labelFont();
const Font& tinyFont();

int fontHeight(const Font& font);
// Width in pixels of a text, the one-pixel gaps between glyphs included, before scaling.
int textWidth(const Font& font, std::string_view text);
bool hasGlyph(const Font& font, char c);

// Draws a text with its top left corner at (x, y); each font pixel becomes scale x scale
// pixels. Characters without a glyph are skipped as blanks.
void drawText(Canvas& canvas, const Font& font, int x, int y, std::string_view text, Rgb colour,
              int scale = 1);
// Draws a text centred across the column cx (the text's middle lands on cx, rounded left).
void drawTextCentred(Canvas& canvas, const Font& font, double cx, int y, std::string_view text,
                     Rgb colour, int scale = 1);

}  // namespace picgen
