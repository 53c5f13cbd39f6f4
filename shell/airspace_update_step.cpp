#include "shell/airspace_update_step.h"

#include "locations/loc_update.h"

std::unique_ptr<AirspaceUpdateStep> MakeAirspaceUpdateStep(CDocumentSet&) { return nullptr; }
