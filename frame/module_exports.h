// The two records a gauge module exports. ImportTable is defined once for every module by the
// frame; Linkage by each gauge, listing its one GaugeHeader.
#pragma once

#include "gauge_records.h"

extern "C" __declspec(dllexport) ImportTableRecord ImportTable;
extern "C" __declspec(dllexport) LinkageRecord Linkage;

// The host's service table as the host wrote it into ImportTable. Read afresh at every use: a
// module never keeps the address anywhere else.
inline PanelServices& panel() { return *ImportTable.services; }
