/*
 * Host binding entry points with fixed results: nothing binds, no radio record matches (-1), the
 * user pointers are null, and readNumberProperty returns -65536.0.
 */
#include "traffic_binding.h"

vistrak::TrafficTable trafficTable;

bool bindHostTraffic() { return false; }
bool hostTrafficBound() { return false; }
void takeUserFrequencyCode() {}
void refreshTraffic() {}
int32_t matchRadioRecord() { return -1; }
double readNumberProperty(const SimObject*, uint32_t, uint32_t) { return -65536.0; }
uint8_t* userPositionWords() { return nullptr; }
uint8_t* userStateBlock() { return nullptr; }
