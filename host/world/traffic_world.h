// The seam for the host's traffic world: the simulated objects, their properties by id and
// unit, flight plans, frequency records, the user's position record and state blocks that the
// traffic map reaches through the words the host keeps before its service table.
//
// The panel host owns no traffic of its own. A world (ScenarioWorld reads a scenario file)
// builds its records in host memory and, when a module is loaded, writes the three words before
// the table that lead to them; without a world the words stay 0 and a module that looks for
// traffic finds a host layout it does not know.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gauge_records.h"
#include "host_error.h"

namespace panelhost {

class TrafficWorld {
public:
    virtual ~TrafficWorld() = default;
    // Writes the words at table - 48 (layout marker), - 44 and - 28 that lead to the world's
    // records. Called once the block exists, before the module's first routine.
    virtual void attach(PanelServicesBlock& block) = 0;
    // Forgets the block again (the module is about to be unloaded).
    virtual void detach(PanelServicesBlock& block) = 0;
    // Before the host sends event 10: the world moves its aircraft.
    virtual void beforeDrawing() {}
    // After every event the host sent: the world checks its records for writes the module must
    // not make and appends what it found to `errors`; it takes over what the module wrote into
    // the user's position record.
    virtual void afterEvent(std::vector<HostError>& errors) { (void)errors; }
    // A key event the module sent; returns whether the world acted on it.
    virtual bool onKeyEvent(uint32_t id, uint32_t parameter) {
        (void)id;
        (void)parameter;
        return false;
    }
};

}  // namespace panelhost
