#pragma once
// The airspace side of the database update, made over the program's airspace
// documents. The update of the region files runs without it (airspace files
// are then left as they are) until the airspace area provides one.

#include <memory>

class AirspaceUpdateStep;
class CDocumentSet;

// The airspace step for the update in the program directory of `documents`;
// null when airspace files cannot be updated.
std::unique_ptr<AirspaceUpdateStep> MakeAirspaceUpdateStep(CDocumentSet& documents);
