/*
 * Manages the settings document, which owns eleven sub-documents and stores them with its own
 * fields in one binary file behind a magic and a version. A file is always read into a fresh
 * instance, and TakeOver then copies that instance into this one by serializing it to memory and
 * reading it back. If reading throws, the settings are reset to defaults, so no half-read values
 * remain. BuildPaths derives the paths of the other data files from the program directory and the
 * region name.
 */
#include "shell/init_doc.h"

#include <initializer_list>

#include <cstring>

#include "aircraft/load_doc.h"
#include "core/archive.h"
#include "core/file_reason.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "gps/gps_doc.h"
#include "locations/quick_find.h"
#include "maps/color_doc.h"
#include "maps/map_doc.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "airspace/airspace_regions_doc.h"
#include "tracks/moving_map_doc.h"
#include "views/appendix_doc.h"
#include "views/font_doc.h"
#include "shell/app_globals.h"

namespace {

// Seven letters plus a terminating NUL; all eight bytes are compared on load.
constexpr char kMagic[8] = {'V', 'X', '_', 'I', 'N', 'I', 'T', '\0'};

// The text is converted to Windows-1252 and cut to width - 1 bytes, so a zero byte always ends the
// field. For example, at width 8 a ten-character name keeps its first 7 bytes.
void setFixed(uint8_t* field, size_t width, const std::string& utf8) {
    std::string bytes = fromUtf8(utf8, CodePage::Windows1252);
    if (bytes.size() > width - 1) bytes.resize(width - 1);
    std::memset(field, 0, width);
    std::memcpy(field, bytes.data(), bytes.size());
}

// strnlen stops at width, so a field without a zero byte yields at most width characters.
std::string getFixed(const uint8_t* field, size_t width) {
    const char* p = reinterpret_cast<const char*>(field);
    return toUtf8(std::string_view(p, strnlen(p, width)), CodePage::Windows1252);
}

CInitDoc* currentInitDoc = nullptr;

}  // namespace

CInitDoc::CInitDoc(const std::string& programDirectory)
    : m_strProgramDir(withTrailingSeparator(programDirectory.empty() ? programDir() : programDirectory)) {
    std::memset(m_szReserved1, 0, sizeof m_szReserved1);
    std::memset(m_szReserved2, 0, sizeof m_szReserved2);
    std::memset(m_szReserved3, 0, sizeof m_szReserved3);
    // ResetToDefaults keeps the existing creation time instead of this new one.
    m_tCreation = static_cast<int32_t>(theClock().Now());
    setFixed(m_szPlaneName, sizeof m_szPlaneName, "C150");
    CreateSubDocuments();
    m_Home = MakeDefaultHome();
    // Runs after the sub-documents exist and the program directory is set, and before the settings
    // path is taken.
    BuildPaths();
    SetPathName(GetSettingsPath());
}

CInitDoc::~CInitDoc() = default;

void CInitDoc::CreateSubDocuments() {
    m_pFont = std::make_unique<CFontDoc>();
    m_pUnits = std::make_unique<CDimDoc>();
    m_pLoad = std::make_unique<CLoadDoc>();
    m_pCalc = std::make_unique<CCalcDoc>(CurrentClock());
    m_pAppendix = std::make_unique<CAppendixDoc>();
    m_pGps = std::make_unique<CGpsDoc>();
    m_pQuickFind = std::make_unique<CQuickFind>();
    m_pColors = std::make_unique<CColorDoc>();
    m_pMap = std::make_unique<CMapDoc>();
    m_pMovingMap = std::make_unique<CMovingMapDoc>();
    m_pAirspaceRegions = std::make_unique<CAirspaceRegionsDoc>();
    // The map centre starts at 1000/1000, the same value the view switch writes.
    m_MapCentre.Set(1000.0, 1000.0);
    // Only these seven documents get the prompt here; GPS, colours, map, moving map and airspace
    // regions do not.
    for (CDocument* doc : std::initializer_list<CDocument*>{this, m_pFont.get(), m_pUnits.get(), m_pLoad.get(),
                                                            m_pCalc.get(), m_pAppendix.get(), m_pQuickFind.get()})
        doc->SetPrompt(CurrentPrompt());
}

void CInitDoc::BuildPaths() {
    const std::string& dir = m_strProgramDir;
    m_strRegionPath = dir + m_strRegionName + ".krd";
    m_strPlanesPath = dir + LoadStr(1033);
    m_strElevGridPath = dir + LoadStr(1034);
    m_strProfileIndexPath = dir + LoadStr(1035);
    // An existing "Airspaces" directory is found in any letter case; otherwise that exact spelling
    // is used.
    const auto airspaces = findNoCase(dir, "Airspaces");
    m_strAirspaceDir = withTrailingSeparator(airspaces ? *airspaces : dir + "Airspaces");
    m_strSeaColorPath = dir + LoadStr(1037);
    m_strFlightColorPath = dir + LoadStr(1038);
}

std::string CInitDoc::GetSettingsPath() const { return m_strProgramDir + LoadStr(1032); }

void CInitDoc::SetRegionPath(const std::string& path) {
    m_strRegionPath = path;
    // The name follows the file title, so a later load rebuilds the same path from program
    // directory, name and ".krd".
    m_strRegionName = fileTitle(path);
}

// Only indexes 1 to 3 name a field; any other index gives an empty text.
std::string CInitDoc::GetReservedText(int i) const {
    if (i == 1) return getFixed(m_szReserved1, sizeof m_szReserved1);
    if (i == 2) return getFixed(m_szReserved2, sizeof m_szReserved2);
    if (i == 3) return getFixed(m_szReserved3, sizeof m_szReserved3);
    return {};
}

std::string CInitDoc::GetPlaneName() const { return getFixed(m_szPlaneName, sizeof m_szPlaneName); }

void CInitDoc::SetPlaneName(const std::string& name) { setFixed(m_szPlaneName, sizeof m_szPlaneName, name); }

CLocation CInitDoc::MakeEmptyLocation() { return CLocation(); }

CLocation CInitDoc::MakeDefaultHome() {
    CLocation home;
    home.SetName("Frankfurt-Egelsb.");
    home.SetIdent("EDFE");
    home.SetCountry("ED");
    home.Set(49.96, 8.64333);
    home.SetElevation(385);
    home.SetVariation(0);
    home.SetFrequencyCode(121725);
    home.SetRunwayLength(1166);
    home.SetHeightDifference(0);
    home.SetDirectionOrRange(9);  // "09/27"
    home.SetFlags(LOC_MIN_500);
    home.SetElevationUnit(DIM_FEET);
    home.SetRangeUnit(DIM_NM);
    home.SetRunwayUnit(DIM_METER);
    home.SetSlopeUnit(DIM_FEET);
    home.SetType(WP_AIRPORT);
    return home;
}

CElevColorDoc* CInitDoc::GetElevColorDoc(int kind) const {
    if (kind == 1) return m_pSeaColorDoc;
    if (kind == 2) return m_pFlightColorDoc;
    return nullptr;
}

void CInitDoc::SetElevColorDoc(CElevColorDoc* doc, int kind) {
    if (kind == 1) m_pSeaColorDoc = doc;
    if (kind == 2) m_pFlightColorDoc = doc;
}

// Storing writes the magic and the current version, while loading reads the version from the file.
// After that, both directions share one field sequence.
void CInitDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteRaw(kMagic, sizeof kMagic);
        ar.WriteI32(kVersion);
    } else {
        // Cleared first, so a file that carries the magic resets an earlier old-format mark.
        m_bOldFormat = 0;
        char magic[8];
        ar.ReadRaw(magic, sizeof magic);
        if (std::memcmp(magic, kMagic, sizeof magic) != 0) {
            // An older file without the magic: nothing is taken over and the
            // settings keep their defaults.
            m_bOldFormat = 1;
            return;
        }
        m_nVersion = ar.ReadI32();
    }
    // On loading this holds the file's version, captured before m_nVersion is overwritten; the
    // calculation, GPS and airspace sub-documents read it.
    const int32_t fileVersion = m_nVersion;
    ar.IoRaw(m_szReserved1, sizeof m_szReserved1);
    ar.IoRaw(m_szReserved2, sizeof m_szReserved2);
    ar.Io(m_tCreation);
    ar.Io(m_nReservedWord);
    ar.IoRaw(m_szReserved3, sizeof m_szReserved3);
    for (auto& spare : m_strSpare) ar.IoString(spare);
    m_nVersion = kVersion;
    // Loading any version other than 30, 32 or 40 stops after the header block. The reserved
    // fields and spares are taken, the rest keep their defaults, and m_bNew is not cleared.
    if (ar.IsLoading() && fileVersion != 30 && fileVersion != 32 && fileVersion != 40) return;

    ar.IoString(m_strRegionName);
    // On load the region path is rebuilt from the stored name under this program directory.
    if (ar.IsLoading()) m_strRegionPath = m_strProgramDir + m_strRegionName + ".krd";
    ar.IoRaw(m_szPlaneName, sizeof m_szPlaneName);
    ar.Io(m_bSignalOnSave);
    if (ar.IsStoring()) {
        m_Home.Write(ar);
    } else {
        // The home location is always read in the current location format, whatever the file
        // version.
        m_Home.Read(ar, CLocation::kCurrentFormat);
    }
    // The order of the sub-documents is the file layout; storing and loading must keep the same
    // order.
    m_pFont->Serialize(ar);
    m_pUnits->Serialize(ar);
    m_pLoad->Serialize(ar);
    m_pCalc->Serialize(ar, fileVersion);
    m_pAppendix->Serialize(ar);
    m_pGps->Serialize(ar, fileVersion);
    m_pQuickFind->Serialize(ar);
    m_pColors->Serialize(ar);
    m_pMap->Serialize(ar);
    m_pMovingMap->Serialize(ar);
    m_pAirspaceRegions->Serialize(ar, fileVersion);
    if (ar.IsLoading()) m_bNew = 0;
}

void CInitDoc::TakeOver(CInitDoc& other) {
    // Through the file layout itself: every stored value, every sub-document
    // record, and nothing else.
    CArchive out;
    // Only what Serialize covers is copied. The load clears m_bNew and changes m_nVersion and
    // m_bOldFormat, so the three lines after it restore the values of other.
    other.Serialize(out);
    CArchive in(out.Bytes());
    Serialize(in);
    m_bNew = other.m_bNew;
    m_bOldFormat = other.m_bOldFormat;
    m_nVersion = other.m_nVersion;
    // The paths are rebuilt from this instance's program directory, not from the directory of
    // other.
    BuildPaths();
    m_strRegionPath = m_strProgramDir + m_strRegionName + ".krd";
}

void CInitDoc::ReadWhole(const std::string& path) {
    // Reading into a throwaway instance means an exception leaves this one unchanged until
    // TakeOver.
    CInitDoc fresh(m_strProgramDir);
    CArchive ar(path, CArchive::load);
    fresh.Serialize(ar);
    ar.Close();
    TakeOver(fresh);
}

void CInitDoc::ResetToDefaults() {
    CInitDoc defaults(m_strProgramDir);
    // Only the creation time survives a reset to defaults.
    defaults.m_tCreation = m_tCreation;
    TakeOver(defaults);
}

bool CInitDoc::OnOpenDocument(const std::string& path) {
    // A missing file returns false with no message and leaves the settings unchanged.
    if (!fileExists(path)) return false;
    NoteDiskState(path);
    try {
        ReadWhole(path);
    } catch (const std::exception& e) {
        // A half-read file must not leave mixed values behind.
        ResetToDefaults();
        m_bBackupBeforeSave = true;
        GetPrompt().Message(OpenErrorText(baseName(path), e), MessageKind::Error);
        return false;
    }
    // Files this program cannot take over completely are kept once.
    m_bBackupBeforeSave = m_bOldFormat || m_bNew;
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CInitDoc::OnSaveDocument(const std::string& path) {
    // The lock is held through the backup and the store, and is released when lock leaves scope.
    const std::optional<FileLock> lock = LockForSave(*this, path);
    if (!lock) return false;
    // A failed backup aborts the save and leaves the backup flag set, so the next save tries
    // again.
    if (m_bBackupBeforeSave && fileExists(path) && !KeepBackupCopy(*this, path)) return false;
    if (!StoreDocumentFile(*this, path, [this](CArchive& ar) { Serialize(ar); })) return false;
    // Cleared only after a successful store.
    m_bBackupBeforeSave = false;
    if (m_bSignalOnSave) GetPrompt().Beep();
    return true;
}

// The current settings, set by CDocumentSet and cleared by it only while it still points at that
// set's settings.
CInitDoc* theInitDoc() { return currentInitDoc; }
void SetInitDoc(CInitDoc* doc) { currentInitDoc = doc; }
