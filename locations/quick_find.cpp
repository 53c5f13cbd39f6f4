/*
 * Keeps the list of region files, two searchable indexes over the locations of the active regions
 * (names and latitude/longitude), and a cache of opened region documents. ScanRegions has to run
 * first: it loads each region file once to count its records and save converted or resorted ones,
 * drops regions whose file is gone and picks the current region. RebuildIndex sizes both indexes
 * from those counts, opens every active region with its number set as the current region, and then
 * sorts. Lookups turn an entry's region, type and place back into a record through the cached
 * documents.
 */
#include "locations/quick_find.h"

#include <algorithm>

#include "locations/loc_settings.h"
#include "locations/loc_doc.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"

CQuickFind::CQuickFind() = default;
CQuickFind::~CQuickFind() = default;

void CQuickFind::Attach(CLocDoc* doc) {
    m_pDoc = doc;
    if (doc) {
        doc->SetIndex(this);
        doc->ShareDamageNotices(m_pDamageNotices);
    }
}

void CQuickFind::SetRegionDir(const std::string& dir) { m_strRegionDir = withTrailingSeparator(dir); }

std::string CQuickFind::RegionName(int region) const {
    if (region < 0 || region >= m_Regions.Size()) return {};
    return m_Regions.Entries()[region].name;
}

std::string CQuickFind::RegionPath(int region) const {
    const std::string file = RegionName(region) + ".krd";
    // The file is looked for without regard to case; when none is found the path is built from the
    // region directory anyway.
    const auto found = findNoCase(m_strRegionDir, file);
    return found ? *found : m_strRegionDir + file;
}

// ---- scanning -------------------------------------------------------------------------

int CQuickFind::RenameEntry(int region, const std::string& newName) {
    // The new name may sort elsewhere, so the entry is removed and inserted again with count -1
    // and its old active flag; the returned place is the new region number.
    auto& entries = m_Regions.Entries();
    const bool active = entries[region].active;
    entries.erase(entries.begin() + region);
    const int renamed = m_Regions.Insert({newName, -1, active});
    if (active) entries[renamed].active = true;
    return renamed;
}

int CQuickFind::ScanRegions(LocSettings& settings) {
    CLocDoc* doc = m_pDoc;
    // The region directory is that of the current region's file, or the program directory when
    // that path has none.
    std::string dir = dirPart(settings.GetRegionPath());
    if (dir.empty()) dir = settings.GetProgramDir();
    SetRegionDir(dir);
    const std::string currentName = settings.GetRegionName();
    const bool freshList = m_Regions.Size() == 0;

    std::vector<std::string> files = listFilesWithSuffix(m_strRegionDir, ".krd");
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return compareNoCase(baseName(a), baseName(b)) < 0;
    });
    if (files.empty()) GetPrompt().Message(LoadStr(1791), MessageKind::Warning);

    // A region keeps the count -1 until its file is found again.
    for (auto& e : m_Regions.Entries()) e.count = -1;
    CLocDoc scratch;
    scratch.SetPrompt(GetPrompt());
    scratch.ShareDamageNotices(m_pDamageNotices);
    // Without an attached document a scratch one does the loading, so the counts can still be
    // taken.
    CLocDoc& loader = doc ? *doc : scratch;
    for (const std::string& file : files) {
        const std::string title = fileTitle(file);
        if (title.empty()) continue;
        int region = m_Regions.Find(title);
        if (region < 0) region = m_Regions.Insert({title, -1, false});
        loader.Clear();
        loader.SetRegionIndex(region);
        const bool loaded = loader.OnOpenDocument(file, m_bReadOnly);
        if (loaded) loader.CheckOrder();
        if (loader.GetRegionName() != title) {
            // The file was renamed while it was loaded.
            region = RenameEntry(region, loader.GetRegionName());
            loader.SetRegionIndex(region);
        }
        // Example: a format-5 file (72-byte records) with 720 bytes after the header counts 10
        // records; a file shorter than the header counts 0, and format 0 is read as 5. The count
        // comes from the file size, so it is set even when loading failed.
        const int recordSize = CLocation::RecordSize(loader.GetLoadedFormat() ? loader.GetLoadedFormat() : 5);
        const long long records = std::max(0LL, (fileSize(loader.GetPathName()) - CLocDoc::kHeaderSize) / recordSize);
        m_Regions.Entries()[region].count = clampTo<int16_t>(records);
        // Only a file that loaded and was converted or resorted is written back, and never in
        // read-only mode.
        if (loaded && !m_bReadOnly && (loader.IsConverted() || loader.IsResorted())) {
            loader.Save(loader.GetPathName(), false);
        }
    }

    // Regions whose file is gone leave the list.
    auto& entries = m_Regions.Entries();
    // i stays put after an erase, because the next entry has moved into place i.
    for (size_t i = 0; i < entries.size();) {
        if (entries[i].count != -1) {
            ++i;
            continue;
        }
        if (equalsNoCase(entries[i].name, "Germany") && !settings.IsNew()) {
            GetPrompt().Message(FormatStr(1789, entries[i].name.c_str()), MessageKind::Warning);
        }
        entries.erase(entries.begin() + i);
    }

    // The current region: the settings' one if it is active, else the first
    // active one; with none active, the first region becomes active.
    // Fresh settings come without a region list, so no region is active yet:
    // their own region (Germany by default) is the one to start with when its
    // file is there, rather than whichever region sorts first.
    int current = m_Regions.Find(currentName);
    if (current >= 0 && !entries[current].active) {
        if (settings.IsNew() && freshList) {
            entries[current].active = true;
        } else {
            current = -1;
        }
    }
    for (int i = 0; current < 0 && i < m_Regions.Size(); ++i) {
        if (entries[i].active) current = i;
    }
    if (current < 0 && !entries.empty()) {
        entries[0].active = true;
        current = 0;
    }
    // With no regions at all current stays -1 and the settings' path is left unchanged.
    if (current >= 0) settings.SetRegionPath(RegionPath(current));
    if (doc) {
        doc->Clear();
        doc->SetPathName(settings.GetRegionPath());
        doc->SetRegionIndex(current);
    }
    return current;
}

// ---- building -------------------------------------------------------------------------

int CQuickFind::SumRecordCounts() const {
    int sum = 0;
    for (const auto& e : m_Regions.Entries()) {
        // A count of -1 belongs to a region the last scan did not find; it adds nothing.
        if (e.count < 0) {
            GetPrompt().Message("Region Cnt = -1");
            continue;
        }
        sum += e.count;
    }
    return sum;
}

bool CQuickFind::MakeRoom(int count) {
    // The cached documents go with the old entries. Names get room for two entries per record
    // (name and ident); if either list cannot get its room, both are emptied.
    m_Cache.clear();
    if (count <= 0) {
        m_Names.Discard();
        m_LaLo.Discard();
        return true;
    }
    if (!m_Names.MakeRoom(2 * count) || !m_LaLo.MakeRoom(count)) {
        m_Names.Discard();
        m_LaLo.Discard();
        return false;
    }
    return true;
}

void CQuickFind::SetCurrentRegion(int region) {
    m_Names.SetCurrentRegion(region);
    m_LaLo.SetCurrentRegion(region);
}

void CQuickFind::Register(const CLocation& loc, int pos) {
    m_Names.Register(loc, pos);
    m_LaLo.Register(loc.m_dLat, loc.m_dLon, loc.GetType(), pos);
}

void CQuickFind::Sort() {
    m_Names.Sort();
    m_LaLo.Sort();
}

bool CQuickFind::RebuildIndex() {
    m_Names.SetPrompt(GetPrompt());
    m_LaLo.SetPrompt(GetPrompt());
    const bool room = MakeRoom(SumRecordCounts());
    if (!room) {
        GetPrompt().Message(LoadStr(1790), MessageKind::Error);
    } else {
        // Inactive regions keep an empty cache slot, which RegionData fills on demand.
        m_Cache.resize(static_cast<size_t>(m_Regions.Size()));
        for (int r = 0; r < m_Regions.Size(); ++r) {
            if (!m_Regions.Entries()[r].active) continue;
            auto region = std::make_unique<CLocDoc>();
            region->SetPrompt(GetPrompt());
            region->ShareDamageNotices(m_pDamageNotices);
            const std::string path = RegionPath(r);
            region->SetRegionIndex(r);
            // A file the document could not read has been reported already.
            if (!(m_pDoc && m_pDoc->HasFailed(path))) {
                // Entries registered while the file opens carry region r; the region goes back to
                // -1 afterwards, so the name list takes nothing from later loads, and the document
                // drops this index before it is cached.
                SetCurrentRegion(r);
                region->SetIndex(this);
                region->OnOpenDocument(path, m_bReadOnly);
                region->SetIndex(nullptr);
                SetCurrentRegion(-1);
            }
            // A region whose file failed is cached as an empty document, so RegionData does not
            // read it again.
            m_Cache[r] = std::move(region);
        }
        Sort();
    }
    if (m_pDoc) {
        // The attached document is read again with its path and region number kept; a missing or
        // failed file leaves it empty.
        const std::string path = m_pDoc->GetPathName();
        const int region = m_pDoc->GetRegionIndex();
        m_pDoc->Clear();
        if (!path.empty() && fileExists(path) && !m_pDoc->HasFailed(path)) m_pDoc->OnOpenDocument(path, m_bReadOnly);
        m_pDoc->SetRegionIndex(region);
    }
    return room;
}

bool CQuickFind::ApplyActivation(const std::vector<bool>& active, int shown) {
    auto& entries = m_Regions.Entries();
    bool changed = false;
    int firstActive = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool on = i < active.size() && active[i];
        if (entries[i].active != on) changed = true;
        entries[i].active = on;
        if (on && firstActive < 0) firstActive = static_cast<int>(i);
    }
    // An invalid shown region falls back to the first active one, or to -1 with none, which leaves
    // the document alone.
    if (shown < 0 || shown >= m_Regions.Size()) shown = firstActive;
    if (m_pDoc && shown >= 0 && shown != m_pDoc->GetRegionIndex()) {
        m_pDoc->Clear();
        m_pDoc->OnOpenDocument(RegionPath(shown));
        m_pDoc->SetRegionIndex(shown);
    }
    if (changed) RebuildIndex();
    return changed;
}

// ---- lookups --------------------------------------------------------------------------

const CLocDoc* CQuickFind::RegionData(int region) {
    if (region < 0 || region >= m_Regions.Size()) return nullptr;
    // The cache can be shorter than the region list when no rebuild has run since regions were
    // added.
    if (m_Cache.size() < static_cast<size_t>(m_Regions.Size())) m_Cache.resize(static_cast<size_t>(m_Regions.Size()));
    if (!m_Cache[region]) {
        auto doc = std::make_unique<CLocDoc>();
        doc->SetPrompt(GetPrompt());
        doc->ShareDamageNotices(m_pDamageNotices);
        // Regions opened here are read-only and never registered in the indexes.
        doc->OnOpenDocument(RegionPath(region), true);
        doc->SetRegionIndex(region);
        m_Cache[region] = std::move(doc);
    }
    return m_Cache[region].get();
}

CLocation CQuickFind::RecordOf(int region, int type, int pos) {
    const CLocDoc* data = RegionData(region);
    if (!data) return CLocation();
    // TypeToListPos picks the list the record sits in; the copy gets the region's name.
    CLocation loc = data->GetAt(TypeToListPos(type), pos);
    loc.SetRegion(RegionName(region));
    return loc;
}

bool CQuickFind::LocationOf(int index, CLocation& loc, int& region) {
    if (index < 0 || index >= m_Names.Count()) return false;
    const NameEntry& e = m_Names.At(index);
    if (e.region < 0 || e.region >= m_Regions.Size()) return false;
    region = e.region;
    loc = RecordOf(e.region, e.type, e.pos);
    return true;
}

bool CQuickFind::FindLocationByName(const std::string& text, CLocation& loc) {
    int first = 0;
    int last = 0;
    int region = 0;
    if (!m_Names.Range(text, first, last)) return false;
    // The first entry of the run is used, which after the stable sort is the one registered first
    // among texts equal without regard to case. If it lacks a valid position or variation the
    // lookup fails; the rest of the run is not tried.
    return LocationOf(first, loc, region) && loc.IsPositionAndVariationValid();
}

bool CQuickFind::FirstAirfield(CLocation& loc) {
    for (int i = 0; i < m_Names.Count(); ++i) {
        // The entry's type is checked before loading and the record's own type again after;
        // entries are in sorted order, so the first valid airport by name is returned.
        if (m_Names.At(i).type != WP_AIRPORT) continue;
        CLocation candidate;
        int region = 0;
        if (LocationOf(i, candidate, region) && candidate.IsPositionAndVariationValid() &&
            candidate.GetType() == WP_AIRPORT) {
            loc = candidate;
            return true;
        }
    }
    return false;
}

bool CQuickFind::StartSearch(const LatLonBox& box) { return m_LaLo.StartSearch(box, m_Regions.Size()); }

bool CQuickFind::NextHit(CLocation& loc, int& region) {
    const LaLoEntry* e = m_LaLo.NextHit();
    if (!e) return false;
    region = e->region;
    loc = RecordOf(e->region, e->type, e->pos);
    return true;
}
