#pragma once
// Shared pieces of the command-line tool.

#include <string>
#include <vector>

#include "platform/scripted_prompt.h"

// Messages go to standard error; questions are never asked: they get the
// default answer (No), so a command never waits for input.
class ConsolePrompt : public ScriptedPrompt {
public:
    bool CanAsk() const override { return false; }

protected:
    void OnShown(const Entry& e) override;
};

using Args = std::vector<std::string>;

// A file named on the command line, relative to the folder the tool was
// started in (not to the program directory given with --dir).
std::string ArgPath(const std::string& arg);

int CmdSettings(const Args& args);
int CmdCourse(const Args& args);
int CmdSun(const Args& args);
int CmdImport(const Args& args);
int CmdRegion(const Args& args);
int CmdFind(const Args& args);
int CmdNear(const Args& args);
int CmdPlanes(const Args& args);
int CmdPlane(const Args& args);
int CmdPlanesMake(const Args& args);
int CmdRoute(const Args& args);
int CmdLog(const Args& args);

// Database update from a folder of new region files.
int CmdUpdate(const Args& args);
// GPS.
int CmdNmea(const Args& args);
// Garmin receivers (cmd_gps.cpp).
int CmdGpsInfo(const Args& args);
// Airspaces (cmd_airspace.cpp).
int CmdAirspaces(const Args& args);
int CmdAirspace(const Args& args);
int CmdAirspaceAt(const Args& args);
// Tracks, KML, GCAS and GPX.
class CTrackDoc;
class CWayDoc;
// Reads a track without asking (an old version is converted in memory) or
// a route without asking or writing; false after the reason was shown.
bool ReadTrackForTool(const std::string& path, CTrackDoc& track);
bool ReadRouteForTool(const std::string& path, CWayDoc& route);
int CmdTrack(const Args& args);
int CmdKml(const Args& args);
int CmdGcas(const Args& args);
int CmdGpx(const Args& args);
int CmdGpxImport(const Args& args);
// Terrain.
int CmdElev(const Args& args);
int CmdLev(const Args& args);
int CmdElevImport(const Args& args);
// Colour tables and images (cmd_maps.cpp).
int CmdCtb(const Args& args);
int CmdBmpInfo(const Args& args);
// The flight plan as an ICAO message and the printing of route views
// (cmd_flightplan.cpp).
int CmdFlightPlan(const Args& args);
int CmdPrint(const Args& args);
// Registers the route views the print command can print (once).
void RegisterCliPrintViews();
