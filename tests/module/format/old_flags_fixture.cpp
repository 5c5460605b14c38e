// A library built as the modules were before they were built for the Pentium: the compiler's
// default processor (the Pentium Pro) and the runtime's start-up code. The instruction check
// must find the CMOV and FCOMI that a comparison of readings and a choice of picture compile to.
#include <windows.h>

extern "C" __declspec(dllexport) int brighterLamp(double left, double right, int leftPicture,
                                                  int rightPicture) {
    return left > right ? leftPicture : rightPicture;
}

extern "C" __declspec(dllexport) int clampedReading(int reading, int limit) {
    return reading > limit ? limit : reading;
}
