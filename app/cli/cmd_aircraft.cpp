// navora-cli planes, plane NAME and planes-make: the aircraft database of the
// program directory as text, and a database built from text descriptions.

#include <cstdio>
#include <fstream>
#include <sstream>

#include "aircraft/plane_doc.h"
#include "aircraft/plane_dump.h"
#include "aircraft/plane_file.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "core/archive.h"
#include "shell/init_doc.h"
#include "shell/settings_dump.h"
#include "core/file_reason.h"
#include "core/units.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/string_table.h"

namespace {

// Reads the database of the program directory; prints the reason on failure.
bool readDatabase(const CInitDoc& settings, PlaneFileContents& contents) {
    // The path comes from the settings, so a session running on defaults reads the default
    // database location.
    const std::string path = settings.GetPlanesPath();
    const PlaneReadResult result = ReadPlaneFile(path, contents);
    if (result != PlaneReadResult::Ok) {
        std::fprintf(stderr, "%s\n", PlaneReadMessage(result, path, contents.problem).c_str());
        return false;
    }
    // A damaged end only produces a warning: the function still returns true, and the command goes
    // on with the aircraft that were read.
    if (contents.damagedEnd) std::fprintf(stderr, "%s\n", PlaneDamagedEndMessage(path, false).c_str());
    return true;
}

bool readText(const std::string& path, std::string& text) {
    // Binary mode keeps the bytes exactly as stored, with no newline translation, before the whole
    // stream is copied into the string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int CmdPlanes(const Args& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "Aufruf: navora-cli planes\n");
        return 1;
    }
    CliSession session;
    // Unreadable settings do not stop the command; the result is kept so the listing still prints
    // but the exit status becomes 1.
    const bool settingsRead = session.OpenOrDefaults();
    CInitDoc& settings = session.Settings();
    PlaneFileContents contents;
    if (!readDatabase(settings, contents)) return 1;
    CPlaneDoc doc;
    // A CPlaneDoc copy is built only to find the current aircraft's index by name; the listing
    // itself is built from contents.planes.
    doc.CopyFrom(contents.planes);
    const int current = doc.SelectByName(settings.GetPlaneName());
    // Speeds are shown in the unit that matches the chosen distance unit of the settings.
    const int speedUnit = SpeedUnitFor(settings.Units().m_nDistance);
    for (const auto& line : ListPlanes(contents.planes, current, speedUnit)) std::printf("%s\n", line.c_str());
    return settingsRead ? 0 : 1;
}

int CmdPlane(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "Aufruf: navora-cli plane NAME\n");
        return 1;
    }
    CliSession session;
    const bool settingsRead = session.OpenOrDefaults();
    CInitDoc& settings = session.Settings();
    PlaneFileContents contents;
    if (!readDatabase(settings, contents)) return 1;
    const CPlane* found = nullptr;
    // The first pass looks for an exact match. For example, with "abc" stored before "ABC" and the
    // argument "ABC", the second aircraft is chosen.
    for (const CPlane& plane : contents.planes) {
        if (plane.m_strName == args[0]) {
            found = &plane;
            break;
        }
    }
    for (const CPlane& plane : contents.planes) {
        // The !found test keeps the first case-insensitive match instead of the last, and it makes
        // this pass do nothing when the exact pass already succeeded.
        if (!found && equalsNoCase(plane.m_strName, args[0])) found = &plane;
    }
    if (!found) {
        std::fprintf(stderr, "Das Flugzeug »%s« ist nicht in der Flugzeugdatenbank.\n", args[0].c_str());
        return 1;
    }
    for (const auto& line : DumpPlane(*found)) std::printf("%s\n", line.c_str());
    return settingsRead ? 0 : 1;
}

int CmdPlanesMake(const Args& args) {
    // args[0] is the output file and at least one text file must follow it.
    if (args.size() < 2) {
        std::fprintf(stderr, "Aufruf: navora-cli planes-make AUSGABE.pln TEXTDATEI...\n");
        return 1;
    }
    std::vector<CPlane> planes;
    // Inputs are handled in order. The first unreadable file, parse error or duplicate name
    // returns 1 before WritePlaneFile runs, so no output file is written.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string text;
        if (!readText(ArgPath(args[i]), text)) {
            std::fprintf(stderr, "Die Datei »%s« kann nicht gelesen werden.\n", args[i].c_str());
            return 1;
        }
        CPlane plane;
        const std::string error = ParsePlaneText(text, plane);
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", args[i].c_str(), error.c_str());
            return 1;
        }
        for (const CPlane& other : planes) {
            // Names are compared exactly, so "Alpha" and "alpha" from two files are both accepted.
            if (other.m_strName == plane.m_strName) {
                std::fprintf(stderr, "%s: %s\n", args[i].c_str(), LoadStr(1776));
                return 1;
            }
        }
        planes.push_back(plane);
    }
    // Write failures arrive as exceptions and become a message built by SaveErrorText plus status
    // 1.
    try {
        WritePlaneFile(ArgPath(args[0]), planes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", SaveErrorText(args[0], e).c_str());
        return 1;
    }
    return 0;
}
