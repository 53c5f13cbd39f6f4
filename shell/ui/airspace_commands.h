#pragma once
// The airspace editor, 32836 "&Luftraum..." of the menu "&Ortsdaten": dialog
// "Luftraum" on the airspace regions of the settings, with the route of the
// main window for the segment editor's route export and import.

#include <string>

class CDocumentSet;
class CMainFrame;
class QWidget;

constexpr int ID_AIRSPACE_EDIT = 32836;

// Registers the command with theCommands(); `frame` and `documents` must
// outlive the registration.
void RegisterAirspaceCommands(CMainFrame& frame, CDocumentSet& documents);
// Opens the editor on an airspace (the map's context menu); empty names open
// the selected region.
void OpenAirspaceEditor(QWidget* window, CDocumentSet& documents, const std::string& region,
                        const std::string& ident);
