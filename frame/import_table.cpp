// The import table every module exports: one entry asking for the panel service table, whose
// address the host writes into `services` before it calls anything in the module, then the
// all-zero end entry.
#include "module_exports.h"

ImportTableRecord ImportTable = {ImportPanelServices, nullptr, 0, nullptr};
