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
// A route built or changed by typed names with the editor's rules.
int CmdRouteEdit(const Args& args);
int CmdLog(const Args& args);

// Database update from a folder of new region files.
int CmdUpdate(const Args& args);
// GPS.
int CmdNmea(const Args& args);
// Garmin receivers (cmd_gps.cpp).
int CmdGpsInfo(const Args& args);
// GPS transfers (cmd_gps_transfer.cpp).
int CmdGpsRead(const Args& args);
int CmdGpsWrite(const Args& args);
// The same transfers with a Magellan or a GPS 100 (cmd_oldgps.cpp): the
// received routes or tracks are stored in `dir` (with its trailing "/").
class CGps;
class CliSession;
class CWayDoc;
int OldGpsRead(const CGps& type, const std::string& what, const std::string& port, const std::string& name,
               bool last, const std::string& dir, CliSession& session);
// `upload` is `route` as prepared for the receiver type.
struct GarminRouteUpload;
int OldGpsWrite(const CGps& type, const CWayDoc& route, const GarminRouteUpload& upload, const std::string& port);
// Airspaces (cmd_airspace.cpp).
int CmdAirspaces(const Args& args);
int CmdAirspace(const Args& args);
int CmdAirspaceAt(const Args& args);
class CAirspaceRegionsDoc;
class CliSession;
// The region list of the run: the settings' list with its paths repaired in
// memory, or one made from the airspace folder.
CAirspaceRegionsDoc& OpenAirspaceRegionsForTool(CliSession& session);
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
// The aircraft named on the command line (exact name first, then without
// regard to case), or the current aircraft of the settings (cmd_log.cpp).
class CPlane;
class CPlaneDoc;
const CPlane* ChoosePlaneForTool(CPlaneDoc& planes, const std::string& wanted, const std::string& settingsName);
// Reads the aircraft database of the session's program directory into
// `planes` and chooses as above; nullptr, with the reason written to
// stderr, when the file cannot be read or holds no such aircraft.
const CPlane* LoadPlaneForTool(CliSession& session, const std::string& wanted, CPlaneDoc& planes);
// The arguments of the commands that draw a route into an image or a
// printout: ROUTE.way --png OUT.png [--size WxH] [--plane NAME] [--pdf OUT.pdf]
// (drawing_args.cpp). Width and height hold the command's default size.
struct RouteDrawingArgs {
    std::string routePath, pngPath, pdfPath, planeName;
    int width = 0, height = 0;
};
enum class DrawingArgsResult { Ok, Usage, BadSize };
// BadSize has been reported on stderr; Usage is left to the command.
DrawingArgsResult ParseRouteDrawingArgs(const Args& args, int minSide, RouteDrawingArgs& out);
// "1400x1000": both sides from minSide to 10000 pixels.
bool ParseImageSize(const std::string& text, int minSide, int& width, int& height);
// Writes the German message for a size ParseImageSize refused; false.
bool ReportBadImageSize(const std::string& text, int minSide);
// The vertical profile of a route as an image or a printout (cmd_profile.cpp).
int CmdProfile(const Args& args);
// The drawn map of a route and the relief image (cmd_map.cpp).
int CmdMap(const Args& args);
int CmdRelief(const Args& args);
// The documents the drawn map reads, opened in the program directory of a
// session (cmd_map.cpp).
struct MapSources;
MapSources OpenMapSourcesForTool(CliSession& session);
// The flight plan as an ICAO message and the printing of route views
// (cmd_flightplan.cpp).
int CmdFlightPlan(const Args& args);
int CmdPrint(const Args& args);
// Registers the route views the print command can print (once).
void RegisterCliPrintViews();
// The route window's context menu at a position, and one of its commands.
int CmdMapMenu(const Args& args);
