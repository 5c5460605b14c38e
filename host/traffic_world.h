// The seam for the host's traffic world: the simulated objects, their properties by id and
// unit, flight plans, frequency records, the user's position record and state blocks that the
// traffic map reaches through the words the host keeps before its service table.
//
// The panel host owns no traffic of its own. A world (to be read from a scenario file) builds
// its records in host memory and, when a module is loaded, writes the three words before the
// table that lead to them; without a world the words stay 0 and a module that looks for
// traffic finds a host layout it does not know.
#pragma once

#include <memory>
#include <string>

#include "gauge_records.h"

namespace panelhost {

class TrafficWorld {
public:
    virtual ~TrafficWorld() = default;
    // Writes the words at table - 48 (layout marker), - 44 and - 28 that lead to the world's
    // records. Called once the block exists, before the module's first routine.
    virtual void attach(PanelServicesBlock& block) = 0;
    // Forgets the block again (the module is about to be unloaded).
    virtual void detach(PanelServicesBlock& block) = 0;
};

}  // namespace panelhost
