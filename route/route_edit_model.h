#pragma once
// The rules of the route editor "Flugstrecke", without any widget.
//
// The editor works on a copy of the route's waypoints (the working list) and
// on one waypoint the fields show (the entry). Typing a name completes it
// from the name index (or from the route's own waypoints); "Hinzufügen",
// "&Ändern", a change of the selection and "&Fertig" store the fields into
// the entry after resolving its name, and put it into the list. The route
// itself is changed only by Apply, after "&Fertig".
//
// The window shows what the model holds: after every call it takes the name
// text, the list lines, the selection, the button states and the focus
// request, and it refreshes the altitude field and its unit whenever
// ShownRevision() changed. The dialogs the editor opens (position dialogs,
// location list, radio bearings, regions) come through RouteEditDialogs, so
// tests and the command-line tool answer them without a window.
//
// Messages and questions go to the route's prompt; the name index, the
// preferred units and the terrain come from the route's connections.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/latlon.h"
#include "route/way_point.h"

class CQuickFind;
class CWayDoc;
class Prompt;

// The dialogs the editor opens. Each returns true when it ended with OK and
// changed its argument, false when it was cancelled (argument unchanged).
class RouteEditDialogs {
public:
    virtual ~RouteEditDialogs() = default;
    // "Absolute Ortsbestimmung" on `loc`.
    virtual bool AbsolutePosition(CLocation& loc) = 0;
    // "Relative Ortsbestimmung" on `loc`; `list` is the working list and
    // `reference` the index of the reference waypoint in it.
    virtual bool RelativePosition(CLocation& loc, const std::vector<CWayPoint>& list, int reference) = 0;
    // "Ortsliste", positioned at the name of `loc`; OK gives the chosen location.
    virtual bool ChooseLocation(CLocation& loc) = 0;
    // "Funkpeilungen" on a copy of `wp`; "&Fertig" writes it back.
    virtual bool Bearings(CWayPoint& wp) = 0;
    // The region activation; true when the active regions changed.
    virtual bool Regions() = 0;
};

// Dialogs that are all cancelled: for callers that offer none.
class NoRouteEditDialogs : public RouteEditDialogs {
public:
    bool AbsolutePosition(CLocation&) override { return false; }
    bool RelativePosition(CLocation&, const std::vector<CWayPoint>&, int) override { return false; }
    bool ChooseLocation(CLocation&) override { return false; }
    bool Bearings(CWayPoint&) override { return false; }
    bool Regions() override { return false; }
};

// What the editor's fields hold when the model reads them.
struct RouteEditFields {
    std::string altitude;   // "Flughöhe:" as typed
    int altitudeUnit = 0;   // unit code of its selector
    int alternates = 0;     // position in "Ausweichflugplätze:"
};

class RouteEditModel {
public:
    // The field that is to get the focus after a call, with the part of its
    // text to select (characters; end -1: to the end of the text).
    enum class Field { None, Name, Altitude, Alternates };
    struct Focus {
        Field field = Field::None;
        int selectFrom = 0;
        int selectTo = 0;
    };
    struct Buttons {
        bool ident = false;        // "Kennung ?"
        bool coordinates = false;  // "Koordinaten..."
        bool bearings = false;     // "Funk&peilung..."
        bool relative = false;     // "Abstand + Kurs..."
        bool change = false;       // "&Ändern"
        bool remove = false;       // "&Entfernen"
        bool add = false;          // "Hinzufügen"
    };

    // Opens the editor on `route`: the working list is the route's
    // waypoints without climb and descent points, then its valid alternates;
    // the last entry is selected and shown.
    RouteEditModel(CWayDoc& route, RouteEditDialogs& dialogs);

    // ---- what the window shows --------------------------------------------------------
    const std::vector<CWayPoint>& List() const { return list_; }
    // The list box lines: each entry's shown text.
    std::vector<std::string> ListLines() const;
    int Selection() const { return selection_; }
    const CWayPoint& Entry() const { return entry_; }
    const std::string& NameText() const { return nameText_; }
    int TypedLength() const { return typedLength_; }
    // "Flughöhe:" and its unit as last shown.
    int32_t Altitude() const { return altitude_; }
    int AltitudeUnit() const { return altitudeUnit_; }
    const std::string& CountryText() const { return countryText_; }
    int Alternates() const { return alternates_; }
    // Counts every time the fields show an entry anew.
    int ShownRevision() const { return shownRevision_; }
    Buttons ButtonStates();
    // The focus request of the last call, taken once.
    Focus TakeFocus();
    // The candidates of the last typed name (name index entries), for the
    // completion list under "Name:".
    const std::vector<std::string>& Candidates() const { return candidates_; }

    bool IsKnown() const { return known_; }
    bool IsTyped() const { return typed_; }
    bool IsShowing() const { return showing_; }
    bool HasBearings() const { return bearings_; }
    bool IsListChanged() const { return listChanged_; }

    // ---- what the user does ---------------------------------------------------------------
    // "Name:" was changed by the user to `text`.
    void NameTyped(const std::string& text);
    bool Add(const RouteEditFields& fields);     // "Hinzufügen"
    bool Change(const RouteEditFields& fields);  // "&Ändern"
    void Remove();                               // "&Entfernen"
    // Another list entry was chosen. False when the fields could not be
    // stored into the previous one: the selection stays.
    bool Select(int row, const RouteEditFields& fields);
    // No entry selected, so that "Hinzufügen" inserts at the front (for
    // callers without a list box: the command-line tool, the map).
    void SelectNone() { selection_ = -1; }
    // "&Fertig": stores the fields; false keeps the editor open.
    bool Finish(const RouteEditFields& fields);
    void Ident();                                   // "Kennung ?"
    void Regions();                                 // "Regionen..."
    void LocationList();                            // "&Liste..."
    void RelativePosition();                        // "Abstand + Kurs..."
    void Coordinates();                             // "Koordinaten..."
    void RadioBearings(const RouteEditFields& fields);  // "Funk&peilung..."

    // After "&Fertig": writes the working list into the route. False when
    // nothing was to be applied.
    bool Apply();

    // Equality of two waypoints as the editor decides whether "&Ändern"
    // changed anything.
    static bool SameWayPoint(const CWayPoint& a, const CWayPoint& b);

private:
    CQuickFind* Index() const;
    Prompt& Ask() const;
    int PositionFormat() const;
    CWayPoint NewEntry(const std::string& name, int variation, int32_t planned, int16_t unit) const;
    void ShowEntry();
    void FocusName(int from = 0, int to = -1);
    // The exchange of every storing button; false keeps the editor as it is.
    bool Exchange(const RouteEditFields& fields);
    std::optional<int32_t> ReadAltitude(const RouteEditFields& fields);
    bool Resolve();
    bool ChooseFromList();
    bool ResolveAndStore();
    void Renew();
    void RefreshEntry();
    void EndPositionDialog(bool ok, const CLatLon& before);
    void InsertEntry(int at);
    void ReplaceEntry(int at);
    bool BeaconNear();

    CWayPoint Renewed(const std::string& name) const;

    CWayDoc& route_;
    RouteEditDialogs& dialogs_;
    std::vector<CWayPoint> list_;
    CWayPoint entry_;
    std::string nameText_;
    int typedLength_ = 0;
    int32_t altitude_ = 0;
    int altitudeUnit_ = 0;
    std::string countryText_;
    int selection_ = -1;
    int editedIndex_ = -1;
    int alternates_ = 0;
    int initialAlternates_ = 0;
    bool known_ = false;
    bool bearings_ = false;
    bool showing_ = false;
    bool typed_ = false;
    bool adding_ = false;
    bool listChanged_ = false;
    bool deleted_ = false;
    int shownRevision_ = 0;
    Focus focus_;
    std::vector<std::string> candidates_;
    // Whether a receivable beacon lies near a position, by position.
    std::map<std::pair<double, double>, bool> beaconCache_;
    // The fields read by the last exchange.
    int32_t readAltitude_ = 0;
    int readUnit_ = 0;
};

// ---- the steps of the route's EditRoute after "&Fertig" -------------------------------------
// Makes the last waypoint active and offers to raise every planned altitude
// below its waypoint's pattern altitude (question 1772). Call after Apply
// returned true; the caller then updates the views.
void FinishRouteEdit(CWayDoc& route);

// ---- "Relative Ortsbestimmung" ---------------------------------------------------------------
// The initial true course of the great circle from `from` to `to`, in
// degrees 0..360 (unrounded).
double InitialGreatCircleCourse(const CLatLon& from, const CLatLon& to);

struct RelativeValues {
    int bearing = 0;        // magnetic, whole degrees 0..360
    double distance = 0.0;  // in the distance unit asked for
};
// The bearing and distance from `reference` to `loc` (both 0 when either has
// no position): the initial great-circle course less the location's
// variation, and the great-circle distance in `distanceUnit`.
RelativeValues RelativeFrom(const CLocation& loc, const CLatLon& reference, int distanceUnit);
// The position `distance` (in `distanceUnit`) from `reference` on the great
// circle that leaves it with the true course bearing + variation.
CLatLon RelativeDestination(const CLatLon& reference, int bearing, int variation, double distance, int distanceUnit);

// ---- "Funkpeilungen" ---------------------------------------------------------------------------
// The radio stations within range of `position` found by the position search
// over MakeBox(position, 2.0), by rising distance in tenths of a nautical
// mile (equal distances in the order found).
std::vector<CLocation> ReceivableStations(CQuickFind& index, const CLatLon& position);
