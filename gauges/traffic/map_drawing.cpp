#include "map_drawing.h"

void drawMap(HDC, int, int) {}
