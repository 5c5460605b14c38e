/*
 * trackComFrequency has an empty body and changes no state.
 */
#include "radio_tuning.h"

void trackComFrequency() {}
