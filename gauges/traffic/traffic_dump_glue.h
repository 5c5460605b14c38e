// The traffic dump file ".\modules\AI.ck0" below the host's current directory: the whole
// traffic table as text, rewritten at every set-up that binds the host's traffic records.
//
// Module glue: writes through the C runtime's stream calls.
#pragma once

#include "traffic_table.h"

namespace vistrak::glue {

// Replaces the dump file with the table's header line and the two lines of every record. When
// the file cannot be opened (no modules folder, say) nothing is written and nothing reported.
void writeTrafficDump(const TrafficTable& table);

}  // namespace vistrak::glue
