#pragma once
// The airspace regions at start-up: found in the airspace folder for a new
// settings file, their paths repaired for an existing one, and in both cases
// made active exactly where the location region of the same name is.

class CInitDoc;

// A new settings file: the list is made from the ".spa" files of the
// airspace folder.
void InitAirspaceRegions(CInitDoc& settings);
// Existing settings: regions whose file moved are re-based onto the airspace
// folder (or dropped).
void RefreshAirspaceRegions(CInitDoc& settings);
// The active flags follow the active location regions. True when a flag
// changed (the settings are then modified).
bool UpdateAirspaceActiveFlags(CInitDoc& settings);
