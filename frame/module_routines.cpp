/*
 * Defines the empty routine singleGaugeLinkage installs as moduleStart and moduleStop.
 */
#include "standard_routines.h"

void PANEL_CALL emptyModuleRoutine() {}
