// The traffic map's binding to the host's internal traffic records: found at set-up from the
// words before the panel service table, it serves the traffic table, the property reads of the
// other parts, the user's position record and state block, and writes the traffic dump.
//
// Module glue: reads and writes host memory through the declarations of host_traffic.h.
#pragma once

#include <cstdint>

#include "host_traffic.h"
#include "traffic_table.h"

// The traffic table, rebuilt before every drawing; empty while nothing is bound.
extern vistrak::TrafficTable trafficTable;

// Set-up: checks the host layout ("Error 5020" when it is not the known one), binds the host's
// records, builds the traffic table and writes the dump file. False when nothing is bound; the
// set-up then ends and the table stays empty until a later set-up binds.
bool bindHostTraffic();

// Whether the last set-up bound the host's records.
bool hostTrafficBound();

// Set-up, after a binding: frequencyCode from the user's COM radio (unit 113).
void takeUserFrequencyCode();

// Before a drawing: rebuilds the traffic table from the host's object list (nothing unbound).
void refreshTraffic();

// Before a drawing: the radio match for the user's frequency code (-1 while unbound).
int32_t matchRadioRecord();

// A number property of an object (null: the user object) in a unit, read as the host's
// property read is always called: preset to 185.0, -65536.0 for an object without a method
// table, and -65536.0 while nothing is bound.
double readNumberProperty(const SimObject* object, uint32_t property, uint32_t unit);

// The nine words of the host's position record that place the user's aircraft, or null while
// nothing is bound.
uint8_t* userPositionWords();

// The user's state block (word 2 of the user object), or null while nothing is bound.
uint8_t* userStateBlock();
