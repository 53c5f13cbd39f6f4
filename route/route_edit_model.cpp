/*
 * Holds the state of a route editor that works on a copy of the route. The list holds the route's
 * waypoints without climb and descent points, with the valid alternates at its end. One entry is
 * edited at a time and mirrored in the name, country and altitude texts. Add, Change, Select and
 * Finish go through Exchange, which reads the altitude field, resolves the typed name against the
 * name index, the route or a position dialog, and then inserts or replaces the entry. Apply writes
 * the list back into the route. Free helpers below handle the pattern-altitude check after
 * editing, relative positions and receivable radio stations.
 */
#include "route/route_edit_model.h"

#include <algorithm>
#include <cmath>

#include "core/unit_fields.h"
#include "core/units.h"
#include "locations/name_completion.h"
#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "platform/encoding.h"
#include "platform/prompt.h"
#include "platform/rounding.h"
#include "platform/string_table.h"
#include "route/route_transforms.h"
#include "route/terrain_source.h"
#include "route/way_doc.h"

namespace {

constexpr int kGridElevation = 1773;
constexpr int kNotInDatabase = 1775;
constexpr int kNoIdent = 1774;
constexpr int kTooClose = 1777;
constexpr int kUseDatabase = 1792;
constexpr size_t kNameChars = CLocation::kNameChars;
// Two waypoints closer than this in latitude and longitude are one place.
constexpr double kTooCloseDegrees = 0.001;
// Lines of the completion list under "Name:".
constexpr size_t kCandidates = 12;
// The planned altitude the editor accepts, in the unit of its selector.
constexpr long long kLowestAltitude = -5000;
constexpr long long kHighestAltitude = 99999;

// Counts code points, not bytes, so typed lengths and selections are in characters.
int chars(const std::string& text) {
    return static_cast<int>(utf8Length(text));
}

// The position of the first blank or hyphen at or after character `from`;
// -1 when there is none.
int separatorFrom(const std::string& text, int from) {
    // `pos` walks bytes and `index` counts code points, so `from` and the result are character
    // positions. For example, "BAD ABBACH" with from 2 gives 3.
    size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        const char32_t cp = nextCodePoint(text, pos);
        if (index >= from && (cp == U' ' || cp == U'-')) return index;
        ++index;
    }
    return -1;
}

// Whether the database's location holds the entry's data; whether it is
// shown by its name or its ident is the entry's own choice.
bool sameData(const CLocation& database, const CLocation& entry, const std::string& shownText) {
    // MatchText is applied to a copy, so the database record itself is left unchanged.
    CLocation probe = database;
    probe.MatchText(shownText);
    return probe == entry;
}

bool hasPosition(const CLatLon& p) {
    // Only the no-value markers are tested; any other coordinates count as a position.
    return p.m_dLat != CLatLon::NoValue && p.m_dLon != CLatLon::NoValue;
}

}  // namespace

// ---- opening -----------------------------------------------------------------------------------

RouteEditModel::RouteEditModel(CWayDoc& route, RouteEditDialogs& dialogs)
    : route_(route), dialogs_(dialogs), entry_(route.Units().m_nAltitude) {
    for (int i = 0; i < route_.GetCount(); ++i) {
        const CWayPoint wp = route_.GetWayPoint(i);
        // Top-of-climb and top-of-descent points stay out of the list; Apply rebuilds them from
        // the route option, so the editor never shows or moves them.
        if (wp.HasMark(WPT_TOP_OF_CLIMB) || wp.HasMark(WPT_TOP_OF_DESCENT)) continue;
        list_.push_back(wp);
    }
    // Alternates count while they are valid, the first one first, so the
    // list holds only alternates that have a place.
    int valid = 0;
    if (route_.HasOption(RTE_ALTERNATES)) {
        for (int j = 1; j <= 2; ++j) {
            CWayPoint alt;
            // The break drops alternate 2 whenever alternate 1 is missing or has no valid position
            // and variation.
            if (!route_.GetAlternate(j, alt) || !alt.IsPositionAndVariationValid()) break;
            list_.push_back(alt);
            ++valid;
        }
    }
    // initialAlternates_ lets Apply notice a change in the number of alternates even when the list
    // itself is unchanged.
    alternates_ = initialAlternates_ = valid;
    // The last row is selected; -1 stands for an empty list.
    selection_ = static_cast<int>(list_.size()) - 1;
    if (selection_ >= 0) {
        entry_ = list_[static_cast<size_t>(selection_)];
        known_ = bearings_ = showing_ = true;
    } else {
        // With an empty list, the entry is blank: variation 0 and planned altitude 0 in the
        // route's altitude unit.
        entry_ = NewEntry("", 0, 0, route_.Units().m_nAltitude);
    }
    ShowEntry();
    focus_ = {};
    FocusName();
}

CQuickFind* RouteEditModel::Index() const {
    return route_.NameIndex();
}

Prompt& RouteEditModel::Ask() const {
    return route_.GetPrompt();
}

int RouteEditModel::PositionFormat() const {
    return route_.Units().m_nPositionFormat;
}

CWayPoint RouteEditModel::NewEntry(const std::string& name, int variation, int32_t planned, int16_t unit) const {
    CWayPoint wp(CLocation(name, variation, LOC_MIN_500), unit);
    wp.SetPlannedAltitude(planned);
    return wp;
}

// The new location is built from the name alone; only the entry's variation, planned altitude and
// altitude unit carry over.
CWayPoint RouteEditModel::Renewed(const std::string& name) const {
    return NewEntry(name, entry_.GetVariation(), entry_.GetPlannedAltitude(), entry_.GetAltitudeUnit());
}

void RouteEditModel::Renew() {
    entry_ = Renewed(nameText_);
}

std::vector<std::string> RouteEditModel::ListLines() const {
    std::vector<std::string> lines;
    lines.reserve(list_.size());
    for (const CWayPoint& wp : list_) lines.push_back(wp.ShownText());
    return lines;
}

void RouteEditModel::ShowEntry() {
    altitude_ = entry_.GetPlannedAltitude();
    altitudeUnit_ = entry_.GetAltitudeUnit();
    nameText_ = entry_.ShownText();
    // The whole shown text counts as typed, so NameTyped completes again only once the name grows
    // beyond it.
    typedLength_ = chars(nameText_);
    countryText_ = CountryName(entry_.GetCountry());
    // The counter changes on every refill of the fields from the entry.
    ++shownRevision_;
}

void RouteEditModel::FocusName(int from, int to) {
    focus_ = {Field::Name, from, to};
}

RouteEditModel::Focus RouteEditModel::TakeFocus() {
    // A focus request is handed out once; the next call returns an empty one until something sets
    // focus_ again.
    const Focus f = focus_;
    focus_ = {};
    return f;
}

// ---- buttons ------------------------------------------------------------------------------------

bool RouteEditModel::BeaconNear() {
    if (!entry_.IsValid()) return false;
    CQuickFind* index = Index();
    if (!index) return false;
    // Results are cached per exact latitude and longitude, negative ones included. Regions clears
    // the cache because a new region choice changes what the index finds.
    const auto key = std::make_pair(entry_.m_dLat, entry_.m_dLon);
    const auto it = beaconCache_.find(key);
    if (it != beaconCache_.end()) return it->second;
    bool near = false;
    if (index->StartSearch(CLatLon::MakeBox(entry_.m_dLat, entry_.m_dLon, 2.0))) {
        CLocation hit;
        int region = 0;
        double distance = 0.0;
        while (index->NextHit(hit, region)) {
            // A single navaid that has the entry in range is enough to set the result.
            if (hit.IsNavaid() && hit.IsInRange(entry_, distance)) near = true;
        }
    }
    beaconCache_.emplace(key, near);
    return near;
}

RouteEditModel::Buttons RouteEditModel::ButtonStates() {
    Buttons b;
    b.ident = b.coordinates = !nameText_.empty();
    // Bearings are offered only for an entry that is not being typed over and has a navaid in
    // range.
    b.bearings = !typed_ && BeaconNear();
    b.relative = b.change = b.remove = !list_.empty();
    // While a list entry is shown, Add stays off until its name is typed over and is not empty.
    // Right after Select, showing_ is true and typed_ is false, so Add is disabled.
    b.add = !(showing_ && (nameText_.empty() || !typed_));
    return b;
}

// ---- typing -------------------------------------------------------------------------------------

void RouteEditModel::NameTyped(const std::string& typedText) {
    // The text is cut to the name length in characters before anything else.
    const std::string t = utf8Left(typedText, kNameChars);
    const int n = chars(t);
    std::string text = t;
    bool completed = false;
    candidates_.clear();
    // Completion runs only when the text grew. After deleting characters n is not above
    // typedLength_, so the shortened text is kept as typed.
    if (n > typedLength_) {
        if (CQuickFind* index = Index()) {
            std::string s = t;
            if (index->Complete(s, n)) {
                text = s;
                completed = true;
            }
        }
        // route_ still holds waypoints removed from the list until Apply. After a Remove,
        // completing from the route could bring a deleted waypoint back, so this step is skipped.
        if (!completed && !deleted_) {
            for (int i = 0; i < route_.GetCount(); ++i) {
                const std::string shown = route_.GetWayPoint(i).ShownText();
                if (chars(shown) >= n && equalsNoCase(utf8Left(shown, static_cast<size_t>(n)), t)) {
                    text = shown;
                    completed = true;
                    break;
                }
            }
        }
        // The focus request selects from after the typed characters, so further typing replaces
        // the completed tail.
        if (completed) FocusName(n, -1);
    }
    if (CQuickFind* index = Index(); index && n > 0) {
        // The candidate list is rebuilt on every keystroke, whether or not the text grew, as long
        // as something is typed.
        for (int i : NameCompletions(index->Names(), t, kCandidates)) candidates_.push_back(index->Names().Text(i));
    }
    nameText_ = text;
    // The text goes to whichever of ident or name the entry shows.
    if (entry_.GetFlags() & LOC_SHOW_IDENT)
        entry_.SetIdent(text);
    else
        entry_.SetName(text);
    // known_ says the text came from a completion. Resolve, RefreshEntry and the dialogs rely on
    // it.
    known_ = completed;
    typed_ = true;
    typedLength_ = n;
}

// ---- resolving and storing -------------------------------------------------------------------------

bool RouteEditModel::ChooseFromList() {
    CLocation loc = entry_.Location();
    if (dialogs_.ChooseLocation(loc)) {
        entry_.SetLocation(loc);
        FocusName();
        return true;
    }
    // On cancel, focus returns to the name field with the selection after the typed characters.
    FocusName(typedLength_, -1);
    return false;
}

bool RouteEditModel::Resolve() {
    if (nameText_.empty()) return false;
    bool success = false;
    bool chooseFromList = false;
    int first = 0;
    int last = 0;
    CQuickFind* index = Index();
    if (index && index->Range(nameText_, first, last)) {
        // Several index entries carry this text, so the user must pick one.
        if (last > first) {
            chooseFromList = true;
        } else {
            bool unique = true;
            // A single match that was completed beyond what was typed may still be ambiguous. The
            // name is cut at the first blank or hyphen after the typed part, and AmbiguousPrefix
            // decides whether the list must be shown instead.
            if (typedLength_ < chars(nameText_)) {
                const int cut = separatorFrom(nameText_, typedLength_);
                int f = 0;
                int l = 0;
                if (cut >= 0 && index->AmbiguousPrefix(cut, first, f, l)) {
                    unique = false;
                    chooseFromList = true;
                }
            }
            if (unique) {
                CLocation loc;
                int region = 0;
                if (index->LocationOf(first, loc, region)) {
                    // A new entry, or one without a usable position, takes the database location
                    // directly. An edited entry with its own data is replaced only when the data
                    // differ and the user agrees.
                    if (adding_ || !entry_.IsPositionAndVariationValid()) {
                        entry_.SetLocation(loc);
                        success = true;
                    } else if (!sameData(loc, entry_.Location(), nameText_) &&
                               Ask().AskYesNo(FormatStr(kUseDatabase, loc.GetName().c_str())) == Answer::Yes) {
                        entry_.SetLocation(loc);
                        success = true;
                    }
                }
            }
        }
    }
    if (chooseFromList) {
        if (!ChooseFromList()) return false;
        success = true;
    }
    // These are the fallbacks. When adding, a route waypoint with the same shown text is copied
    // whole, altitude included; otherwise a completed name is accepted. When changing, an entry
    // that keeps a valid position is accepted. Anything else goes to the coordinates dialog, and
    // cancelling that fails the resolution.
    if (!success) {
        if (adding_) {
            for (int i = 0; i < route_.GetCount() && !success; ++i) {
                const CWayPoint wp = route_.GetWayPoint(i);
                if (wp.ShownText() == nameText_) {
                    entry_ = wp;
                    success = true;
                }
            }
            if (!success && known_) success = true;
        } else if (entry_.IsPositionAndVariationValid()) {
            success = true;
        }
        if (!success) {
            Renew();
            success = dialogs_.AbsolutePosition(entry_);
        }
    }
    // The entry is matched to the text as it stands in the field, whether that is its name or its
    // ident.
    if (success) entry_.MatchText(nameText_);
    return success;
}

bool RouteEditModel::ResolveAndStore() {
    // The position from before resolving decides below whether the bearings still apply.
    const CLatLon before = entry_;
    if (!Resolve()) return false;
    // An elevation of 0 counts as unknown and is filled from the terrain grid when one is linked.
    // For example, 305 m in a feet entry becomes 1000.66 ft, which rounds to 1001.
    if (!entry_.GetElevation() && entry_.IsValid()) {
        const TerrainSource* terrain = route_.Links().terrain ? route_.Links().terrain() : nullptr;
        if (const std::optional<int> metres = terrain ? terrain->GridElevationMetres(entry_) : std::nullopt) {
            const long value = static_cast<long>(
                addHalfTruncate(ConvertLength(*metres, DIM_METER, entry_.GetElevationUnit())));
            entry_.SetElevation(static_cast<int32_t>(value));
            Ask().Message(FormatStr(kGridElevation, value, UnitName(entry_.GetElevationUnit())));
        }
    }
    // readUnit_ and readAltitude_ come from Exchange, which must run before this.
    entry_.SetAltitudeUnit(static_cast<int16_t>(readUnit_));
    entry_.SetPlannedAltitude(readAltitude_);
    // Bearings survive only when the position is unchanged at the precision of the position format
    // and they were confirmed (bearings_).
    if (!entry_.IsSamePosition(before, PositionFormat()) || !bearings_) {
        entry_.ClearBearings();
        bearings_ = false;
    }
    return true;
}

std::optional<int32_t> RouteEditModel::ReadAltitude(const RouteEditFields& fields) {
    // The planned altitude is accepted from -5000 to 99999 in the unit of the selector. Otherwise
    // a warning is shown and focus moves to the altitude field.
    const PlainFieldValue<long long> value = ReadIntegerField(fields.altitude, kLowestAltitude, kHighestAltitude);
    if (!value) {
        Ask().Message(value.message, MessageKind::Warning);
        focus_ = {Field::Altitude, 0, -1};
        return std::nullopt;
    }
    return static_cast<int32_t>(*value.value);
}

void RouteEditModel::InsertEntry(int at) {
    list_.insert(list_.begin() + at, entry_);
    selection_ = at;
    // listChanged_ is what makes Apply rewrite the route.
    listChanged_ = true;
    route_.SignalSaved();
}

void RouteEditModel::ReplaceEntry(int at) {
    list_[static_cast<size_t>(at)] = entry_;
    listChanged_ = true;
    route_.SignalSaved();
}

bool RouteEditModel::Exchange(const RouteEditFields& fields) {
    // The index is taken before anything changes. Select calls this before moving the selection,
    // so the fields go into the row that was selected.
    editedIndex_ = selection_;
    const std::optional<int32_t> altitude = ReadAltitude(fields);
    if (!altitude) return false;
    readAltitude_ = *altitude;
    readUnit_ = fields.altitudeUnit;
    alternates_ = std::clamp(fields.alternates, 0, 2);
    const int count = static_cast<int>(list_.size());
    if (adding_) {
        // A failed resolution still returns true. The list stays unchanged, and the caller goes on
        // as after success.
        if (!ResolveAndStore()) return true;
        const CWayPoint* close = nullptr;
        // Only the neighbours of the insert position are checked: the selected row and the one
        // after it. With selection 2, rows 2 and 3 are compared and the entry goes in at 3.
        for (int i = selection_; i <= selection_ + 1; ++i) {
            if (i < 0 || i >= count) continue;
            const CWayPoint& n = list_[static_cast<size_t>(i)];
            // Both latitude and longitude must differ by less than 0.001 degrees for the entry to
            // be rejected.
            if (std::fabs(n.m_dLat - entry_.m_dLat) < kTooCloseDegrees &&
                std::fabs(n.m_dLon - entry_.m_dLon) < kTooCloseDegrees)
                close = &n;
        }
        if (close) {
            Ask().Message(FormatStr(kTooClose, entry_.GetName().c_str(), close->GetName().c_str()),
                          MessageKind::Warning);
            FocusName();
            return false;
        }
        InsertEntry(selection_ + 1);
        return true;
    }
    if (editedIndex_ < 0 || editedIndex_ >= count) return true;
    if (!ResolveAndStore()) return true;
    // For the departure, the planned altitude is converted to the elevation unit and rounded. If
    // it falls below the elevation, the elevation in that unit replaces it. For example, 1000 ft
    // becomes 305 m, which is below an elevation of 400 m, so 400 m is stored.
    if (editedIndex_ == 0 && entry_.GetElevation()) {
        // An unknown elevation says nothing about the departure altitude.
        const long long planned =
            addHalfTruncate(ConvertLength(entry_.GetPlannedAltitude(), entry_.GetAltitudeUnit(), entry_.GetElevationUnit()));
        if (planned < entry_.Elevation()) {
            entry_.SetPlannedAltitude(entry_.Elevation());
            entry_.SetAltitudeUnit(entry_.GetElevationUnit());
        }
    }
    // Replacing only a changed waypoint keeps an idle Change from marking the list changed.
    if (!SameWayPoint(entry_, list_[static_cast<size_t>(editedIndex_)])) ReplaceEntry(editedIndex_);
    return true;
}

bool RouteEditModel::SameWayPoint(const CWayPoint& a, const CWayPoint& b) {
    // The planned altitudes are compared across their units, so the same altitude in feet and in
    // metres can still count as equal. The name-or-ident choice and both bearings must match as
    // well.
    return a.Location() == b.Location() &&
           CompareLengths(a.GetPlannedAltitude(), a.GetAltitudeUnit(), b.GetPlannedAltitude(), b.GetAltitudeUnit(),
                          NOVALUE_ALTITUDE) == 0 &&
           (a.GetFlags() & LOC_SHOW_IDENT) == (b.GetFlags() & LOC_SHOW_IDENT) &&
           a.GetBearing(0) == b.GetBearing(0) && a.GetBearing(1) == b.GetBearing(1);
}

// ---- the buttons -----------------------------------------------------------------------------------

bool RouteEditModel::Add(const RouteEditFields& fields) {
    typed_ = false;
    // adding_ is set only while Exchange runs, which sends Resolve and Exchange down the insert
    // path.
    adding_ = true;
    const bool ok = Exchange(fields);
    if (ok) {
        ShowEntry();
        FocusName();
        showing_ = true;
    }
    adding_ = false;
    return ok;
}

bool RouteEditModel::Change(const RouteEditFields& fields) {
    typed_ = false;
    const bool ok = Exchange(fields);
    if (ok) {
        ShowEntry();
        FocusName();
    }
    return ok;
}

void RouteEditModel::Remove() {
    if (selection_ < 0 || selection_ >= static_cast<int>(list_.size())) return;
    // The route itself is untouched until Apply.
    list_.erase(list_.begin() + selection_);
    typed_ = false;
    listChanged_ = deleted_ = true;
    // Alternates need entries to stand for.
    alternates_ = std::min(alternates_, static_cast<int>(list_.size()));
    if (!list_.empty()) {
        // The selection moves to the previous row, or stays at 0. Removing row 0 of three shows
        // the former row 1 at index 0.
        selection_ = std::max(selection_ - 1, 0);
        entry_ = list_[static_cast<size_t>(selection_)];
        known_ = bearings_ = showing_ = true;
        ShowEntry();
        FocusName();
    } else {
        showing_ = false;
        selection_ = -1;
    }
}

bool RouteEditModel::Select(int row, const RouteEditFields& fields) {
    if (row < 0 || row >= static_cast<int>(list_.size())) return false;
    // Choosing the selected row again only refills the fields; nothing is stored.
    if (row == selection_) {
        ShowEntry();
        FocusName();
        return true;
    }
    typed_ = false;
    showing_ = true;
    // The edits of the old row are stored first. If the altitude is invalid, the selection stays
    // where it was.
    if (!Exchange(fields)) return false;
    selection_ = row;
    entry_ = list_[static_cast<size_t>(row)];
    known_ = bearings_ = true;
    ShowEntry();
    FocusName();
    return true;
}

bool RouteEditModel::Finish(const RouteEditFields& fields) {
    // The alternates take the last rows of the list, so a list must have at least as many rows as
    // alternates. Otherwise a warning is shown and focus moves to the alternates field.
    if (fields.alternates > static_cast<int>(list_.size())) {
        Ask().Message(fields.alternates == 2
                          ? "Für zwei Ausweichflugplätze muss die Liste mindestens zwei Wegpunkte enthalten."
                          : "Für einen Ausweichflugplatz muss die Liste mindestens einen Wegpunkt enthalten.",
                      MessageKind::Warning);
        focus_ = {Field::Alternates, 0, 0};
        return false;
    }
    return Exchange(fields);
}

void RouteEditModel::Ident() {
    if (nameText_.empty()) return;
    CWayPoint c = entry_;
    bool found = false;
    int at = 0;
    CQuickFind* index = Index();
    // Only an exact index match is used; otherwise the text must equal the entry's own name or
    // ident.
    if (index && index->Find(nameText_, true, at)) {
        CLocation loc;
        int region = 0;
        if (index->LocationOf(at, loc, region)) {
            c.SetLocation(loc);
            found = true;
        }
    }
    if (!found) found = nameText_ == c.GetName() || nameText_ == c.GetIdent();
    if (!found) {
        Ask().Message(FormatStr(kNotInDatabase, nameText_.c_str()), MessageKind::Warning);
    } else if (!equalsNoCase(nameText_, c.GetName())) {
        nameText_ = c.GetName();
    } else if (!c.GetIdent().empty()) {
        nameText_ = c.GetIdent();
    } else {
        Ask().Message(LoadStr(kNoIdent), MessageKind::Warning);
    }
    FocusName();
}

void RouteEditModel::Regions() {
    if (!dialogs_.Regions()) {
        FocusName(typedLength_, -1);
        return;
    }
    beaconCache_.clear();
    // Completion is retried only for an unresolved name with at least two characters typed.
    // Lowering typedLength_ by one makes NameTyped see the text as grown. For example, typed
    // length 4 of "EDDF" becomes 3, and NameTyped with 4 characters completes against the new
    // regions.
    if (known_ || typedLength_ < 2) {
        FocusName();
        return;
    }
    --typedLength_;
    NameTyped(nameText_);
}

void RouteEditModel::RefreshEntry() {
    // An unresolved entry has nothing to reload. It is no longer shown as a list entry.
    if (!known_) {
        showing_ = false;
        return;
    }
    const std::string shown = entry_.ShownText();
    int first = 0;
    int last = 0;
    CQuickFind* index = Index();
    // The first index match of the shown text replaces the location. When the position moves, the
    // bearings are dropped and the entry no longer counts as shown.
    if (!index || !index->Range(shown, first, last)) return;
    CLocation loc;
    int region = 0;
    if (!index->LocationOf(first, loc, region)) return;
    const CLatLon before = entry_;
    entry_.SetLocation(loc);
    entry_.MatchText(shown);
    if (!entry_.IsSamePosition(before, PositionFormat())) {
        entry_.ClearBearings();
        bearings_ = showing_ = false;
    }
}

// This is the shared end of the position dialogs. On OK, the name, country and typed length are
// taken from the new location, but the altitude field is not refilled.
void RouteEditModel::EndPositionDialog(bool ok, const CLatLon& before) {
    if (!ok) {
        FocusName(typedLength_, -1);
        return;
    }
    if (!entry_.IsSamePosition(before, PositionFormat())) {
        entry_.ClearBearings();
        bearings_ = false;
    }
    typed_ = false;
    known_ = true;
    nameText_ = entry_.ShownText();
    countryText_ = CountryName(entry_.GetCountry());
    typedLength_ = chars(nameText_);
    FocusName();
}

void RouteEditModel::LocationList() {
    RefreshEntry();
    const CLatLon before = entry_;
    const bool wasKnown = known_;
    CLocation loc = entry_.Location();
    const bool ok = dialogs_.ChooseLocation(loc);
    if (ok) {
        entry_.SetLocation(loc);
        // A list entry that gets a new location stops being shown as that entry, which makes Add
        // available for it.
        if (wasKnown) showing_ = false;
    }
    EndPositionDialog(ok, before);
}

void RouteEditModel::RelativePosition() {
    if (list_.empty()) return;
    const int count = static_cast<int>(list_.size());
    int reference = std::clamp(selection_, 0, count - 1);
    if (known_) {
        // For a resolved entry, the reference is the row before the selection. From row 0 it is
        // row 1, or row 0 when the list has only one row. For example, 3 rows with selection 0
        // give reference 1.
        reference = selection_ > 0 ? selection_ - 1 : (count > 1 ? 1 : 0);
    } else {
        RefreshEntry();
        Renew();
    }
    const CLatLon before = entry_;
    CLocation loc = entry_.Location();
    const bool ok = dialogs_.RelativePosition(loc, list_, reference);
    if (ok) entry_.SetLocation(loc);
    EndPositionDialog(ok, before);
}

void RouteEditModel::Coordinates() {
    if (nameText_.empty()) return;
    // An unresolved name starts from a fresh entry, so the typed coordinates become a new waypoint
    // rather than a change to the shown one.
    if (!known_) {
        showing_ = false;
        Renew();
    }
    const CLatLon before = entry_;
    CLocation loc = entry_.Location();
    const bool ok = dialogs_.AbsolutePosition(loc);
    if (ok) entry_.SetLocation(loc);
    EndPositionDialog(ok, before);
}

void RouteEditModel::RadioBearings(const RouteEditFields& fields) {
    RefreshEntry();
    CWayPoint wp = entry_;
    if (dialogs_.Bearings(wp)) {
        entry_ = wp;
        // bearings_ is true when either of the two bearings is set.
        bearings_ = entry_.GetBearing(0).IsSet() || entry_.GetBearing(1).IsSet();
        // A shown list entry stores its new bearings at once through Change.
        if (showing_) Change(fields);
    }
    FocusName();
}

// ---- applying ----------------------------------------------------------------------------------------

bool RouteEditModel::Apply() {
    // Nothing is written when the list and the alternate count are unchanged and the route was not
    // converted.
    if (!listChanged_ && !route_.IsConverted() && alternates_ == initialAlternates_) return false;
    const int n = static_cast<int>(list_.size());
    // The last b rows become alternates 1..b in order, and the rest become the route. With 5 rows
    // and 2 alternates, rows 0 to 2 are the route, row 3 is alternate 1 and row 4 is alternate 2.
    const int b = std::clamp(alternates_, 0, n);
    while (route_.GetCount() > 0) route_.RemoveAt(route_.GetCount() - 1);
    for (int j = 1; j <= 2; ++j) {
        route_.SetAlternate(j, CWayPoint(route_.Units().m_nAltitude));
        route_.SetFlightPlanAlternate(j, "");
    }
    route_.SetOption(RTE_ALTERNATES, b > 0);
    for (int i = 0; i < n - b; ++i) route_.Append(list_[static_cast<size_t>(i)]);
    for (int j = 1; j <= b; ++j) {
        const CWayPoint& alt = list_[static_cast<size_t>(n - b + j - 1)];
        route_.SetAlternate(j, alt);
        // The flight-plan alternate takes the first four bytes of the ident.
        route_.SetFlightPlanAlternate(j, alt.GetIdent().substr(0, 4));
    }
    // Climb, descent and great-circle points are generated again from the new waypoints. This is
    // why the constructor left the climb and descent points out of the list.
    if (route_.HasOption(RTE_CLIMB_DESCENT)) RebuildClimbDescentPoints(route_);
    if (route_.HasOption(RTE_GREAT_CIRCLE)) InsertGreatCirclePoints(route_);
    route_.SetModifiedFlag(true);
    return true;
}

void FinishRouteEdit(CWayDoc& route) {
    constexpr int kRaiseAltitude = 1772;
    // The last waypoint becomes active even when the route has fewer than two.
    route.SetActive(route.GetCount() - 1);
    if (route.GetCount() < 2) return;
    // The departure is skipped. Every later waypoint below its pattern altitude, in its own
    // altitude unit, brings a yes/no question, and yes raises it to the pattern altitude.
    for (int i = 1; i < route.GetCount(); ++i) {
        CWayPoint wp = route.GetWayPoint(i);
        const int unit = wp.GetAltitudeUnit();
        const int32_t pattern = wp.PatternAltitude(unit);
        if (pattern == NOVALUE_ALTITUDE || wp.GetPlannedAltitude() >= pattern) continue;
        const long elevation = static_cast<long>(addHalfTruncate(ConvertLength(wp.Elevation(), wp.GetElevationUnit(), unit)));
        const std::string question =
            FormatStr(kRaiseAltitude, wp.ShownText().c_str(), elevation, UnitName(unit),
                      static_cast<long>(wp.GetPlannedAltitude()), static_cast<long>(pattern), UnitName(unit));
        if (route.GetPrompt().AskYesNo(question) == Answer::Yes) {
            wp.SetPlannedAltitude(pattern);
            route.ReplaceAt(i, wp);
        }
    }
}

// ---- relative positions ------------------------------------------------------------------------------

double InitialGreatCircleCourse(const CLatLon& from, const CLatLon& to) {
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double p1 = from.m_dLat * rad;
    const double p2 = to.m_dLat * rad;
    const double dl = CLatLon::LonDifference(from.m_dLon, to.m_dLon) * rad;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // Equal points give no course, so 0 is returned instead of atan2(0, 0).
    if (y == 0.0 && x == 0.0) return 0.0;
    double course = std::atan2(y, x) / rad;
    // atan2 gives -180..180; shifting the negative half gives 0..360.
    if (course < 0.0) course += 360.0;
    return course;
}

RelativeValues RelativeFrom(const CLocation& loc, const CLatLon& reference, int distanceUnit) {
    RelativeValues v;
    if (!hasPosition(loc) || !hasPosition(reference)) return v;
    const double course = InitialGreatCircleCourse(reference, loc);
    // The magnetic bearing subtracts the location's own variation, not the reference's. The result
    // is brought into 0..360, with 360 kept as is. For example, a course of 5 with variation 10
    // gives -5, which becomes 355.
    long long bearing = floorHalf(course - loc.GetVariation());
    while (bearing < 0) bearing += 360;
    while (bearing > 360) bearing -= 360;
    v.bearing = static_cast<int>(bearing);
    // The distance is the great-circle distance in NM, converted to the caller's unit.
    v.distance = ConvertLength(reference.GreatCircle(loc).distance, DIM_NM, distanceUnit);
    return v;
}

CLatLon RelativeDestination(const CLatLon& reference, int bearing, int variation, double distance, int distanceUnit) {
    // This is the inverse of RelativeFrom: bearing plus variation gives the true course, and the
    // distance is converted back to NM.
    return CLatLon::GreatCircleDestination(reference, bearing + variation, ConvertLength(distance, distanceUnit, DIM_NM));
}

// ---- radio stations ----------------------------------------------------------------------------------

std::vector<CLocation> ReceivableStations(CQuickFind& index, const CLatLon& position) {
    std::vector<std::pair<long long, CLocation>> found;
    if (hasPosition(position) && index.StartSearch(CLatLon::MakeBox(position.m_dLat, position.m_dLon, 2.0))) {
        CLocation hit;
        int region = 0;
        double distance = 0.0;
        while (index.NextHit(hit, region)) {
            if (!hit.IsNavaid() || !hit.IsInRange(position, distance)) continue;
            // Distances are truncated to tenths before sorting, so 12.34 and 12.38 count as equal.
            const long long tenths = truncateToLong(distance * 10.0);
            // upper_bound places a station after others at the same distance, so ties keep the
            // order the index returned them.
            const auto at = std::upper_bound(found.begin(), found.end(), tenths,
                                             [](long long t, const auto& e) { return t < e.first; });
            found.insert(at, {tenths, hit});
        }
    }
    std::vector<CLocation> stations;
    stations.reserve(found.size());
    for (auto& f : found) stations.push_back(std::move(f.second));
    return stations;
}
