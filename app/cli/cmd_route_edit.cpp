// navora-cli route-edit: builds or changes a route by typed names with the
// rules of the route editor, without a window. The steps run left to right
// as the editor's buttons would; nothing is written unless every step
// succeeds.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "aircraft/plane_doc.h"
#include "aircraft/plane_file.h"
#include "app/cli/cli.h"
#include "app/cli/cli_session.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "route/route_edit_model.h"
#include "route/way_doc.h"
#include "shell/init_doc.h"

namespace {

constexpr const char* kUsage =
    "Aufruf: navora-cli route-edit STRECKE.way [--new] SCHRITT... [--out AUSGABE.way]\n"
    "        SCHRITT: --add NAME | --insert N NAME | --remove N | --alt N HÖHE | --alternates 0|1|2\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

// The editor's dialogs without a window: a name that needs a choice or a
// position is refused with the reason.
class ToolDialogs : public NoRouteEditDialogs {
public:
    // Filled by the dialogs with the reason for a refused name. Callers clear it before each step
    // so that an older reason is not reported.
    std::string refusal;
    bool AbsolutePosition(CLocation& loc) override {
        // A name that needs a position is refused with string 1775 formatted with the name.
        refusal = FormatStr(1775, loc.GetName().c_str());
        return false;
    }
    bool ChooseLocation(CLocation& loc) override {
        // A name that matches several locations is refused instead of asking for a choice.
        refusal = "»" + loc.GetName() + "« ist mehrdeutig; geben Sie den vollständigen Namen oder die Kennung an.";
        return false;
    }
};

// number is a 1-based waypoint number for Insert, Remove and Altitude, and the alternate count for
// Alternates. text holds the name, or the altitude as typed.
struct Step {
    enum Kind { Add, Insert, Remove, Altitude, Alternates } kind;
    int number = 0;
    std::string text;
};

void loadAircraft(CliSession& session) {
    PlaneFileContents contents;
    const std::string path = session.Settings().GetPlanesPath();
    // Any missing or unreadable database leaves the aircraft unloaded, without a message.
    if (!fileExists(path) || ReadPlaneFile(path, contents) != PlaneReadResult::Ok) return;
    CPlaneDoc& planes = session.Documents().Plane();
    planes.CopyFrom(contents.planes);
    planes.SelectByName(session.Settings().GetPlaneName());
    planes.SetModifiedFlag(false);
}

// Both bounds are inclusive; anything unparsable or out of range gives nullopt. For example, ("3",
// 1, 2) gives nullopt.
std::optional<int> number(const std::string& text, int min, int max) {
    const std::optional<long long> n = parseInteger(text);
    if (!n || *n < min || *n > max) return std::nullopt;
    return static_cast<int>(*n);
}

RouteEditFields fieldsOf(const RouteEditModel& model, int alternates) {
    // The fields the editor's dialog would show: the model's current altitude as text, its unit,
    // and the alternate count kept by the caller.
    return RouteEditFields{std::to_string(model.Altitude()), model.AltitudeUnit(), alternates};
}

// Adds `name` after the selection as "Hinzufügen" does; false with the reason.
bool addName(RouteEditModel& model, ToolDialogs& dialogs, const std::string& name, int alternates) {
    // Add may succeed without adding anything, so the list size before the call is compared
    // afterwards.
    const size_t before = model.List().size();
    dialogs.refusal.clear();
    model.NameTyped(name);
    // The whole name as given, not a completion of it.
    model.NameTyped(name);
    // Fails when Add refuses or the list did not grow. The message is the dialog's reason if one
    // was given, otherwise string 1775 with the name.
    if (!model.Add(fieldsOf(model, alternates)) || model.List().size() == before) {
        std::fprintf(stderr, "%s\n",
                     dialogs.refusal.empty() ? FormatStr(1775, name.c_str()).c_str() : dialogs.refusal.c_str());
        return false;
    }
    return true;
}

}  // namespace

int CmdRouteEdit(const Args& args) {
    std::string path;
    std::string out;
    bool fresh = false;
    std::vector<Step> steps;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Counts the arguments after this one, so an option missing its values ends in usage().
        const size_t left = args.size() - i - 1;
        if (a == "--out" && left >= 1) {
            out = ArgPath(args[++i]);
        } else if (a == "--new") {
            fresh = true;
        } else if (a == "--add" && left >= 1) {
            steps.push_back({Step::Add, 0, args[++i]});
        } else if ((a == "--insert" || a == "--alt") && left >= 2) {
            // --insert and --alt take a waypoint number and a text. The number must lie from 1 to
            // kMaxWayPoints; only the --alt text is checked, when its step runs.
            const std::optional<int> n = number(args[i + 1], 1, CWayDoc::kMaxWayPoints);
            if (!n) {
                std::fprintf(stderr, "»%s« ist keine Wegpunktnummer (1, 2, ...).\n", args[i + 1].c_str());
                return 1;
            }
            steps.push_back({a == "--insert" ? Step::Insert : Step::Altitude, *n, args[i + 2]});
            i += 2;
        } else if ((a == "--remove" || a == "--alternates") && left >= 1) {
            const bool remove = a == "--remove";
            // --remove takes a waypoint number; --alternates takes 0, 1 or 2.
            const std::optional<int> n = number(args[i + 1], remove ? 1 : 0, remove ? CWayDoc::kMaxWayPoints : 2);
            if (!n) {
                std::fprintf(stderr, "»%s« ist hier nicht erlaubt (%s).\n", args[i + 1].c_str(),
                             remove ? "Wegpunktnummer 1, 2, ..." : "0, 1 oder 2");
                return 1;
            }
            steps.push_back({remove ? Step::Remove : Step::Alternates, *n, {}});
            ++i;
        } else if (path.empty() && a.rfind("--", 0) != 0) {
            path = ArgPath(a);
        } else {
            return usage();
        }
    }
    if (path.empty() || steps.empty()) return usage();
    if (!fresh && !fileExists(path)) {
        std::fprintf(stderr, "Die Datei »%s« ist nicht vorhanden (eine neue Flugstrecke mit --new).\n", path.c_str());
        return 1;
    }

    CliSession session;
    if (!session.Open()) return 1;
    session.LoadIndex();
    loadAircraft(session);
    CWayDoc route;
    session.Connect(route);
    // With --new the route starts empty, even if the file exists.
    if (!fresh && !ReadRouteForTool(path, route)) return 1;

    ToolDialogs dialogs;
    RouteEditModel model(route, dialogs);
    // Starts from the alternates the loaded route already has; --alternates steps and removals
    // change it.
    int alternates = model.Alternates();
    // Steps number from 1, so n is always at least 1 here. Only the upper bound against the
    // current list needs checking.
    auto inList = [&model](int n) {
        if (n <= static_cast<int>(model.List().size())) return true;
        std::fprintf(stderr, "Die Liste hat keinen Wegpunkt %d (sie hat %zu).\n", n, model.List().size());
        return false;
    };
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Add:
            // Selecting the last waypoint makes the name go in at the end, since a name is added
            // after the selection.
            if (!model.List().empty()) model.Select(static_cast<int>(model.List().size()) - 1, fieldsOf(model, alternates));
            if (!addName(model, dialogs, step.text, alternates)) return 1;
            break;
        case Step::Insert:
            // "--insert N" selects waypoint N-1 so the name lands at position N; N == 1 selects
            // nothing and the name goes first. Example: "--insert 3 X" selects index 1, and X
            // becomes waypoint 3. One past the end is allowed.
            if (step.number > 1 && !inList(step.number - 1)) return 1;
            if (step.number > 1)
                model.Select(step.number - 2, fieldsOf(model, alternates));
            else
                model.SelectNone();
            if (!addName(model, dialogs, step.text, alternates)) return 1;
            break;
        case Step::Remove:
            if (!inList(step.number)) return 1;
            model.Select(step.number - 1, fieldsOf(model, alternates));
            model.Remove();
            // Alternates cannot exceed the remaining list; for example, 2 alternates and one
            // waypoint left give 1.
            alternates = std::min(alternates, static_cast<int>(model.List().size()));
            break;
        case Step::Altitude: {
            if (!inList(step.number)) return 1;
            // The altitude text must be a whole number from -5000 to 99999 before anything is
            // changed.
            if (!number(step.text, -5000, 99999)) {
                std::fprintf(stderr, "Die Flughöhe »%s« ist keine ganze Zahl von -5000 bis 99999.\n", step.text.c_str());
                return 1;
            }
            // The fields are built after Select, so they carry the selected waypoint's unit; only
            // the altitude text is replaced.
            model.Select(step.number - 1, fieldsOf(model, alternates));
            RouteEditFields fields = fieldsOf(model, alternates);
            fields.altitude = step.text;
            dialogs.refusal.clear();
            if (!model.Change(fields)) return 1;
            // Change can succeed without taking the altitude, so the stored planned altitude is
            // compared with the number typed.
            if (model.List()[static_cast<size_t>(step.number - 1)].GetPlannedAltitude() != *number(step.text, -5000, 99999)) {
                std::fprintf(stderr, "%s\n", dialogs.refusal.empty() ? "Die Flughöhe wurde nicht übernommen." : dialogs.refusal.c_str());
                return 1;
            }
            break;
        }
        case Step::Alternates:
            // Only the count is kept; it reaches the model through the fields of the following
            // Select, Add and Finish calls.
            alternates = step.number;
            break;
        }
    }
    // "&Fertig" on the departure, so that its altitude is not left below
    // its elevation.
    if (!model.List().empty()) model.Select(0, fieldsOf(model, alternates));
    // A refused Finish exits with 1 before anything is written. FinishRouteEdit runs only when
    // Apply reports a change.
    if (!model.Finish(fieldsOf(model, alternates))) return 1;
    if (model.Apply()) FinishRouteEdit(route);
    const std::string target = out.empty() ? path : out;
    if (!route.OnSaveDocument(target)) return 1;
    // The alternate count is reported only when the route has RTE_ALTERNATES set, otherwise 0. The
    // lines below list number, shown text, planned altitude and its unit.
    std::printf("%s: %d Wegpunkte, %d Ausweichflugplätze\n", baseName(target).c_str(), route.GetCount(),
                route.HasOption(RTE_ALTERNATES) ? alternates : 0);
    for (int i = 0; i < route.GetCount(); ++i) {
        const CWayPoint wp = route.GetWayPoint(i);
        std::printf("%2d %-17s %6d %s\n", i + 1, wp.ShownText().c_str(), wp.GetPlannedAltitude(),
                    UnitName(wp.GetAltitudeUnit()));
    }
    return 0;
}
