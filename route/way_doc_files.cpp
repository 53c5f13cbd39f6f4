// New, open and save of the route document, and the questions before a
// changed route is replaced.

#include <cerrno>

#include "core/archive.h"
#include "core/file_reason.h"
#include "platform/file_lock.h"
#include "core/units.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "route/route_strings.h"
#include "route/way_doc.h"
#include "route/way_doc_links.h"
#include "route/way_lookup.h"

namespace {

constexpr const char* kFilePattern = "*.way";
constexpr const char* kExtension = ".way";
constexpr const char* kSaveAsTitle = "Speichern unter";

// The extension is added only when there is none: "route" becomes "route.way", while "route.txt"
// stays as it is.
std::string withExtension(const std::string& path) {
    return fileExtension(path).empty() ? path + kExtension : path;
}

}  // namespace

// ---- new --------------------------------------------------------------------------------------

bool CWayDoc::OnNewDocument() {
    DeleteContents();
    SetPathName(std::string());
    SetTitle(LoadStr(kStrNoName));
    // When the flag is clear, the new route starts with no waypoints and no active one.
    if (m_bHomeAirfield) {
        // Even an empty home airfield (none was found) starts the route.
        const CLocation home = m_Links.homeAirfield ? m_Links.homeAirfield() : CLocation(Units());
        CWayPoint start(home, Units().m_nAltitude);
        start.SetPlannedAltitude(home.Elevation());
        start.SetAltitudeUnit(home.GetElevationUnit());
        Append(start);
        // SetActive(0) also clears the map centre through its link.
        SetActive(0);
    }
    if (m_Links.clearMapCentre) m_Links.clearMapCentre();
    // Setting the flag again here means a cleared flag affects only this one new route.
    m_bHomeAirfield = true;
    if (const auto& link = m_Links.routeForScannedMaps) link(*this);
    // Appending the start waypoint marked the route modified, so the flag is cleared again to
    // leave the new route unchanged.
    SetModifiedFlag(false);
    return true;
}

// ---- open ---------------------------------------------------------------------------------------

bool CWayDoc::OnOpenDocument(const std::string& path) {
    // The route is emptied before reading, so whatever Load adds goes into a clean document.
    DeleteContents();
    SetPathName(path);
    ReadResult result = ReadResult::Read;
    NoteDiskState(path);
    try {
        CArchive ar(path, CArchive::load);
        result = Load(ar, ReadMode::Ask);
        ar.Close();
    } catch (const std::exception& e) {
        GetPrompt().Message(OpenErrorText(GetTitle(), e), MessageKind::Error);
        // Nothing of the file is kept, and no later save may replace it.
        DeleteContents();
        SetPathName(std::string());
        SetModifiedFlag(false);
        return false;
    }
    if (m_Links.addRecentFile) m_Links.addRecentFile(path);
    // Cleared because reading fills the route through the same operations that mark it modified.
    SetModifiedFlag(false);

    if (result == ReadResult::Declined) {
        // An empty route under the file's name; saving it asks for a path,
        // so the file that was not read is never replaced unasked.
        const std::string title = GetTitle();
        // Only the path is dropped. The title is read before SetPathName and set again after it,
        // so the window keeps the file's name.
        SetPathName(std::string());
        SetTitle(title);
    } else {
        // Runs only for a route that was actually read, because a declined file has no waypoints
        // to refresh.
        const bool refreshed = RefreshFromDatabase();
        // A converted or refreshed route goes back to its file at once. A
        // failed save was reported and leaves the route modified.
        if (m_bConverted || refreshed) OnSaveDocument(path);
        // Cleared even when the save failed, so the converted state applies only to this open.
        m_bConverted = false;
    }

    const WayDocLinks& links = m_Links;
    if (links.routeForScannedMaps) links.routeForScannedMaps(*this);
    if (m_Links.clearMapCentre) m_Links.clearMapCentre();
    if (links.leaveTrackViews) links.leaveTrackViews();
    UpdateAllViews();
    if (links.centreScannedMap) links.centreScannedMap(*this);
    return true;
}

bool CWayDoc::RefreshFromDatabase() {
    CQuickFind* names = NameIndex();
    if (!names) return false;
    CQuickFind& index = *names;
    bool refreshed = false;
    for (int i = 0; i < GetCount(); ++i) {
        CWayPoint wp = GetWayPoint(i);
        CLocation found;
        // A point is replaced only when the database finds it, its data differ and the user
        // answers Yes. Each such point gets its own question.
        if (FindWayPointInDatabase(index, wp, found, Units().m_nPositionFormat) && !(found == wp.Location()) &&
            GetPrompt().AskYesNo(FormatStr(kStrUseDatabaseData, wp.ShownText().c_str())) == Answer::Yes) {
            // How the user named the point (name or ident) stays.
            const uint8_t shownByIdent = wp.GetFlags() & LOC_SHOW_IDENT;
            wp.SetLocation(found);
            wp.SetFlags(static_cast<uint8_t>((wp.GetFlags() & ~LOC_SHOW_IDENT) | shownByIdent));
        }
        for (int b = 0; b < 2; ++b) {
            CLocation station;
            CRadioBearing& bearing = wp.Bearing(b);
            // Stations are refreshed without asking. The station name as stored in the route is
            // put back whenever SetFromStation succeeds.
            if (!FindStationInDatabase(index, bearing, station)) continue;
            const std::string name = bearing.m_strStation;
            if (bearing.SetFromStation(station, wp)) bearing.m_strStation = name;
        }
        // The waypoint is written back only when its packed record changed, so `refreshed` reports
        // real changes only.
        if (wp.ToPackedWayPoint() != GetPacked(i)) {
            ReplaceAt(i, wp);
            refreshed = true;
        }
    }
    return refreshed;
}

// ---- save -----------------------------------------------------------------------------------------

bool CWayDoc::OnSaveDocument(const std::string& path) {
    const std::optional<FileLock> lock = LockForSave(*this, path);
    // When the file cannot be locked, nothing is written and the converted state stays.
    if (!lock) return false;
    if (!StoreDocumentFile(*this, path, [this](CArchive& ar) { Store(ar); })) return false;
    m_bConverted = false;
    SignalSaved();
    return true;
}

bool CWayDoc::DoFileSave() {
    if (GetPathName().empty()) return DoSaveAs();
    return OnSaveDocument(GetPathName());
}

bool CWayDoc::DoSaveAs() {
    std::string start = GetPathName();
    if (start.empty()) {
        const std::string dir = m_Links.saveDirectory ? m_Links.saveDirectory() : programDir();
        // Without a path, the proposal is the save directory (or the program directory) plus the
        // title, or "KeinName" when there is no title, plus ".way".
        start = withExtension(dir + (GetTitle().empty() ? std::string(kDefaultTitle) : GetTitle()));
    }
    const auto chosen = GetPrompt().ChooseSaveFile(kSaveAsTitle, start, FileFilter{kFileFilter, kFilePattern});
    // A cancelled chooser or an empty name saves nothing.
    if (!chosen || chosen->empty()) return false;
    const std::string path = withExtension(*chosen);
    if (!OnSaveDocument(path)) return false;
    // The comparison ignores case and must happen before SetPathName replaces the old path.
    const bool moved = !equalsNoCase(path, GetPathName());
    SetPathName(path);
    if (m_Links.addRecentFile) m_Links.addRecentFile(path);
    if (moved) UpdateAllViews();
    return true;
}

bool CWayDoc::SaveModified(const std::string& path, bool ask) {
    if (!IsModified()) return true;
    // Any answer but Yes drops the changes and reports that nothing was saved.
    if (ask && GetPrompt().AskYesNo(FormatStr(kStrRouteChanged, GetTitle().c_str())) != Answer::Yes) {
        SetModifiedFlag(false);
        return false;
    }
    if (!path.empty()) return OnSaveDocument(path);
    DoSaveAs();
    // The result of DoSaveAs is not used. Success is judged by the modified flag, which only a
    // successful save clears.
    return !IsModified();
}

bool CWayDoc::QuerySaveModified() {
    if (!IsModified()) return true;
    switch (GetPrompt().AskYesNoCancel(FormatStr(kStrRouteChanged, GetTitle().c_str()))) {
        case Answer::Yes:
            return DoFileSave();
        case Answer::No:
            SetModifiedFlag(false);
            return true;
        // Abbrechen, or any other answer, keeps the route and its changes.
        default:
            return false;
    }
}

// ---- the file commands ---------------------------------------------------------------------------

bool CWayDoc::NewRoute() {
    if (!QuerySaveModified()) return false;
    OnNewDocument();
    UpdateAllViews();
    return true;
}

bool CWayDoc::OpenRoute(const std::string& path) {
    // When the user keeps the current route, the open counts as a success and the file is not
    // read.
    if (!QuerySaveModified()) return true;
    if (OnOpenDocument(path)) return true;
    // A file that could not be read leaves an empty route, so a new one takes its place.
    OnNewDocument();
    UpdateAllViews();
    return false;
}
