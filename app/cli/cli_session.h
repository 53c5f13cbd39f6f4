#pragma once
// The documents of one command's run: the settings of the program directory,
// the location database, the aircraft database and the weather, made and
// connected as the desktop program makes them. Nothing is saved unless a
// command saves it.

#include <string>

#include "shell/document_set.h"

class CQuickFind;
class CWayDoc;

class CliSession {
public:
    CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Reads the settings file when there is one; false (with the message
    // shown) when it cannot be read.
    bool Open();
    // Reads the settings file when there is one; when it cannot be read, the
    // reason goes to standard error, the defaults apply wholly, and the
    // result is false (the command goes on, and ends with a failure status).
    bool OpenOrDefaults();
    // Scans the regions and builds the name index, changing no file.
    void LoadIndex();

    CDocumentSet& Documents() { return documents_; }
    CInitDoc& Settings() { return documents_.Init(); }
    CLocDoc& Loc() { return documents_.Loc(); }
    CMetDoc& Weather() { return documents_.Met(); }
    CQuickFind& Index();

    // Hands `route` the settings, weather, name index and terrain of the run
    // (the terrain files are read the first time).
    void Connect(CWayDoc& route);

private:
    // Reads the maximum-elevation areas and the grid index of the program
    // directory when they are there, as the desktop program does at start-up.
    void OpenTerrain();

    CDocumentSet documents_;
    bool terrainOpen_ = false;
};
