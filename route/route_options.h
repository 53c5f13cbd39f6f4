#pragma once
// The six switches of the menu "Be&rechnen" as commands: their numbers,
// the names the command-line tool uses for them, when they can be chosen,
// when they show a tick, and what choosing one does.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/commands.h"

class CWayDoc;

struct RouteOptionCommand {
    int id;              // menu command number
    uint8_t option;      // RTE_*
    const char* name;    // command-line name
};

// In menu order: reversed, climb-descent, safe-altitude, semicircle,
// great-circle, autoroute.
const std::vector<RouteOptionCommand>& RouteOptionCommands();
// The command of a command-line name or a number; nullptr when none.
const RouteOptionCommand* FindRouteOptionCommand(const std::string& name);
const RouteOptionCommand* FindRouteOptionCommand(int id);

// Enabled with more than one waypoint (safe altitudes also need maximum-
// elevation areas); ticked while the option is set.
CommandState RouteOptionState(const CWayDoc& route, int id);

// What a command did, for its caller.
struct RouteOptionResult {
    bool ran = false;          // the command was enabled and ran
    bool updateViews = false;  // the views are to be updated
    bool fitMap = false;       // auto-routing changed the route: the map refits
};

// Inverts the option of command `id` as the menu does. The return flight
// first saves the route when `saveFirst` is set (the desktop program; the
// command-line tool saves at its end instead). Messages go to the route's
// prompt.
RouteOptionResult RunRouteOptionCommand(CWayDoc& route, int id, bool saveFirst);
