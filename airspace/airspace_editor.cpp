/*
 * Holds the widget-free logic of the two airspace dialogs. CAirspaceEditor copies one region's
 * airspace document into the working copy m_Work through loadWork and keeps a selected index into
 * it. It turns text fields into CAirspace records with range checks, and Finish asks whether to
 * save, copies the work back into the region's loaded document and updates the region list.
 * CSegmentEditor edits a caller-owned segment document, limited to one identifier; it recomputes
 * the list positions through Indices() on every call. It checks which coordinates each shape needs
 * and calls the window's links for arc centres and route import or export.
 */
#include "airspace/airspace_editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "airspace/airspace_regions_doc.h"
#include "airspace/airspace_strings.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"

namespace {

// Frequency bounds, checked on the raw number whatever freqUnit says; both ends are accepted.
constexpr double kMinFrequency = 108.0;
constexpr double kMaxFrequency = 1750.0;
// Altitude bounds for both upper and lower limit, checked as whole numbers whatever altUnit says.
constexpr long kMinAltitude = -5000;
constexpr long kMaxAltitude = 70000;

// True for empty text as well, because find_first_not_of gives npos when there is no character at
// all.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// An empty text is the no-value; anything else must be a number in range.
bool readCoordinate(const std::string& text, double limit, double& out) {
    // A blank field is a valid answer that stores AS_NOPOS, so a coordinate can be left empty.
    if (isBlank(text)) {
        out = AS_NOPOS;
        return true;
    }
    const auto v = parseDouble(text);
    // The check uses the absolute value, so with limit 90 both -90 and 90 pass while 90.5 or text
    // that does not parse fails.
    if (!v || std::fabs(*v) > limit) return false;
    out = *v;
    return true;
}

}  // namespace

// Formats with six decimals, then trims trailing zeros and a bare point: 12.5 gives "12.500000"
// and then "12.5", and 7.0 gives "7".
std::string CoordinateText(double value) {
    // -1.0 is what CSegmentEditor::ReadFields stores for a blank radius, so a blank radius comes
    // back as an empty field.
    if (value == AS_NOPOS || value == -1.0) return "";
    std::string text = strFormat("%.6f", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// ---- dialog "Luftraum" ----------------------------------------------------------------------

CAirspaceEditor::CAirspaceEditor(CAirspaceRegionsDoc& regions, Prompt& prompt) : m_Regions(regions), m_Prompt(prompt) {
    // The working copy reports its own messages through the editor's prompt.
    m_Work.SetPrompt(prompt);
}

// Names come in region-list order, so a position in the result is the index that ChangeRegion and
// loadWork expect.
std::vector<std::string> CAirspaceEditor::RegionNames() const {
    std::vector<std::string> names;
    for (const auto& r : m_Regions.m_Regions) names.push_back(r.m_strName);
    return names;
}

// Loads region `index` into the working copy; on failure m_Work, m_nRegion and the selection stay
// as they were.
bool CAirspaceEditor::loadWork(int index) {
    // The region's document is reached only through selecting it in the regions document, so any
    // failure there ends the load.
    CAirspaceDoc* doc = m_Regions.SelectRegion(index) ? m_Regions.LoadedDoc() : nullptr;
    if (!doc) return false;
    // The paths are set before the data is copied, so Finish's save question can name the region's
    // own files.
    m_Work.SetPathName(doc->GetPathName());
    m_Work.m_Segments.SetPathName(doc->m_Segments.GetPathName());
    m_Work.CopyDataFrom(*doc);
    // Both flags are cleared after copying, so that only later edits make Finish ask about saving.
    m_Work.SetModifiedFlag(false);
    m_Work.m_Segments.SetModifiedFlag(false);
    m_nRegion = index;
    // The selection starts at the first airspace, or at -1 for an empty region.
    m_nSelected = m_Work.GetCount() > 0 ? 0 : -1;
    return true;
}

bool CAirspaceEditor::Open(const std::string& regionName, const std::string& ident) {
    m_Regions.SetPrompt(m_Prompt);
    // An empty name takes the regions document's current selection; no selection (-1) or a
    // negative FindRegion result falls back to the first region.
    int first = regionName.empty() ? m_Regions.m_nSelected : m_Regions.FindRegion(regionName);
    if (first < 0) first = 0;
    // The wanted region first, then the others in list order; a region whose
    // file is gone is reported and dropped.
    for (int attempt = first; !m_Regions.m_Regions.empty();) {
        // `attempt` is not advanced after an erase, because the next region slides into the same
        // position. It wraps to 0 when it passes the end. Example: three regions and first = 2
        // missing, the erase leaves two, so attempt 2 wraps to 0.
        if (attempt >= static_cast<int>(m_Regions.m_Regions.size())) attempt = 0;
        const CAirspaceRegion& r = m_Regions.m_Regions[static_cast<size_t>(attempt)];
        if (fileExists(r.m_strFile)) {
            // A region whose file exists but does not load ends Open; the remaining regions are
            // not tried.
            if (!loadWork(attempt)) return false;  // damaged: the message was shown
            if (!ident.empty()) m_nSelected = m_Work.FindIndex(ident);
            // A negative FindIndex result for `ident` falls back to the first airspace.
            if (m_nSelected < 0 && m_Work.GetCount() > 0) m_nSelected = 0;
            return true;
        }
        m_Prompt.Message(FormatStr(kStrRegionGone, r.m_strName.c_str()), MessageKind::Warning);
        m_Regions.m_Regions.erase(m_Regions.m_Regions.begin() + attempt);
        // The shortened list is marked modified so the removal can be saved.
        m_Regions.SetModifiedFlag(true);
        // A selection that now points past the end is cleared rather than moved.
        if (m_Regions.m_nSelected >= static_cast<int>(m_Regions.m_Regions.size())) m_Regions.m_nSelected = -1;
        m_Regions.Release();
    }
    // Reached only when every region's file was missing and the list has become empty.
    return false;
}

std::vector<std::string> CAirspaceEditor::ListLabels() const {
    std::vector<std::string> labels;
    for (const auto& a : m_Work.m_Airspaces) labels.push_back(a.GetListLabel());
    return labels;
}

// An index out of range clears the selection to -1 instead of clamping it.
void CAirspaceEditor::Select(int index) { m_nSelected = index >= 0 && index < m_Work.GetCount() ? index : -1; }

AirspaceFields CAirspaceEditor::Fields() const {
    AirspaceFields f;
    CAirspace a;
    // Without a selection the default fields are returned: blanks, -1 for the lists and the
    // default units.
    if (!m_Work.GetAirspace(m_nSelected, a)) return f;
    f.countryCode = a.GetCountryCode();
    // The number is padded to five digits, so 42 shows as "00042".
    f.number = strFormat("%05ld", a.GetNumber());
    f.name = a.m_szName;
    // Stored codes outside the list ranges show as -1, and ReadFields maps -1 back to the NONE
    // constants.
    f.type = a.m_byType <= 11 ? a.m_byType : -1;
    f.cls = a.m_byClass <= 7 ? a.m_byClass : -1;
    f.level = a.m_byLevel <= 2 ? a.m_byLevel : -1;
    // A frequency of 0 means none and shows as empty; otherwise it has three decimals, so 123.5
    // gives "123.500".
    f.frequency = a.m_fFrequency > 0 ? strFormat("%.3f", static_cast<double>(a.m_fFrequency)) : "";
    f.freqUnit = a.m_nFreqUnit;
    // NOVALUE_ALTITUDE shows as an empty field, and readLimit turns a blank field back into it.
    f.upper = a.m_lUpper != NOVALUE_ALTITUDE ? strFormat("%ld", static_cast<long>(a.m_lUpper)) : "";
    f.lower = a.m_lLower != NOVALUE_ALTITUDE ? strFormat("%ld", static_cast<long>(a.m_lLower)) : "";
    f.altUnit = a.m_nAltUnit;
    f.user = (a.m_byFlags & AS_USER) != 0;
    return f;
}

// Stops at the first refused field in dialog order, so `out` may already be partly written when a
// reason comes back. Add and Change read into records they drop on refusal. The country code is
// only checked here; Add uses it to build the identifier.
std::string CAirspaceEditor::ReadFields(const AirspaceFields& f, CAirspace& out) const {
    // The country code is exactly two letters, so the identifier always fits
    // its field.
    if (f.countryCode.size() != 2 || !std::isalpha(static_cast<unsigned char>(f.countryCode[0])) ||
        !std::isalpha(static_cast<unsigned char>(f.countryCode[1])))
        return "Der Ländercode muss aus zwei Buchstaben bestehen.";
    if (f.name.size() >= CAirspace::kNameSize) return "Der Name ist zu lang (höchstens 39 Zeichen).";
    out.m_szName = f.name;
    // List positions outside the range are stored as the NONE constants, the reverse of the -1
    // mapping in Fields.
    out.m_byType = f.type >= 0 && f.type <= 11 ? static_cast<uint8_t>(f.type) : AS_TYPE_NONE;
    out.m_byClass = f.cls >= 0 && f.cls <= 7 ? static_cast<uint8_t>(f.cls) : AS_CLASS_NONE;
    out.m_byLevel = f.level >= 0 && f.level <= 2 ? static_cast<uint8_t>(f.level) : AS_LEVEL_NONE;
    if (isBlank(f.frequency)) {
        // A blank frequency is stored as 0, which Fields shows as empty again.
        out.m_fFrequency = 0.0f;
    } else {
        const auto v = parseDouble(f.frequency);
        if (!v || *v < kMinFrequency || *v > kMaxFrequency)
            return "Bitte geben Sie für die Frequenz eine Zahl zwischen 108 und 1750 ein.";
        out.m_fFrequency = static_cast<float>(*v);
    }
    out.m_nFreqUnit = static_cast<int16_t>(f.freqUnit);
    // A blank limit gives NOVALUE_ALTITUDE; anything else must parse as an integer within the
    // altitude bounds.
    auto readLimit = [](const std::string& text, int32_t& value) {
        if (isBlank(text)) {
            value = NOVALUE_ALTITUDE;
            return true;
        }
        const auto v = parseInteger(text);
        if (!v || *v < kMinAltitude || *v > kMaxAltitude) return false;
        value = static_cast<int32_t>(*v);
        return true;
    };
    if (!readLimit(f.upper, out.m_lUpper))
        return "Bitte geben Sie für die Obergrenze eine ganze Zahl zwischen -5000 und 70000 ein.";
    if (!readLimit(f.lower, out.m_lLower))
        return "Bitte geben Sie für die Untergrenze eine ganze Zahl zwischen -5000 und 70000 ein.";
    out.m_nAltUnit = static_cast<int16_t>(f.altUnit);
    // Only the AS_USER bit is set or cleared. The other flag bits of `out` are kept, which matters
    // in Change, where `out` starts as the stored record.
    if (f.user) {
        out.m_byFlags |= AS_USER;
    } else {
        out.m_byFlags &= static_cast<uint8_t>(~AS_USER);
    }
    return "";
}

bool CAirspaceEditor::Add(const AirspaceFields& fields) {
    CAirspace a;
    const std::string error = ReadFields(fields, a);
    if (!error.empty()) {
        m_Prompt.Message(error, MessageKind::Warning);
        return false;
    }
    // The code is upper-cased ("de" becomes "DE") before NextFreeNumber, so numbers are handed out
    // per upper-case code.
    std::string code = fields.countryCode;
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    a.m_szIdent = CAirspace::MakeIdent(code, m_Work.NextFreeNumber(code));
    // An identifier too long for its field and a refusal by AddAirspace both get the "region full"
    // message.
    if (a.m_szIdent.size() >= CAirspace::kIdentSize || !m_Work.AddAirspace(a)) {
        m_Prompt.Message("Der Luftraum kann nicht hinzugefügt werden: die Region ist voll.", MessageKind::Warning);
        return false;
    }
    // The new record's position is found again by its identifier, since AddAirspace does not
    // report it here.
    m_nSelected = m_Work.FindIndex(a.m_szIdent);
    return true;
}

bool CAirspaceEditor::Change(const AirspaceFields& fields) {
    CAirspace a;
    // With nothing selected there is nothing to change, and this counts as success so that Finish
    // can go on.
    if (!m_Work.GetAirspace(m_nSelected, a)) return true;
    CAirspace changed = a;
    const std::string error = ReadFields(fields, changed);
    if (!error.empty()) {
        m_Prompt.Message(error, MessageKind::Warning);
        return false;
    }
    // The identifier stays: its number is read-only and the country code
    // only matters for new airspaces.
    changed.m_szIdent = a.m_szIdent;
    // An unchanged record leaves the document and its modified flag untouched.
    if (changed == a) return true;
    // ReplaceAirspace returns the record's new position, which the selection follows.
    m_nSelected = m_Work.ReplaceAirspace(m_nSelected, changed);
    return true;
}

bool CAirspaceEditor::Remove() {
    CAirspace a;
    if (!m_Work.GetAirspace(m_nSelected, a)) return false;
    int count = 0;
    // FindFirst gives the first position and the count of the airspace's segments. Deleting at
    // `first` `count` times removes them all as the later ones move down.
    const int first = m_Work.m_Segments.FindFirst(a.m_szIdent, count);
    for (int i = 0; i < count; ++i) m_Work.m_Segments.DeleteSegment(first);
    m_Work.DeleteAirspace(m_nSelected);
    // Rebuilt only after both the segments and the airspace record are gone.
    m_Work.RebuildFromSegments();
    // When the last airspace was removed the selection moves to the new last one, or to -1 when
    // none are left.
    if (m_nSelected >= m_Work.GetCount()) m_nSelected = m_Work.GetCount() - 1;
    return true;
}

// The selected identifier is taken before the rebuild, because the rebuild can change positions.
void CAirspaceEditor::ApplySegments(const CAirspaceSegmentDoc& copy) {
    CAirspace selected;
    const bool had = m_Work.GetAirspace(m_nSelected, selected);
    m_Work.m_Segments.CopyDataFrom(copy);
    m_Work.RebuildFromSegments();
    // The selection is found again by identifier and follows whatever FindIndex returns.
    if (had) m_nSelected = m_Work.FindIndex(selected.m_szIdent);
}

bool CAirspaceEditor::Finish(const AirspaceFields& fields) {
    // Field changes are applied first; a refusal stops Finish before any save question.
    if (!Change(fields)) return false;
    // An unchanged copy, or an editor with no loaded region, ends without a question.
    if (!m_Work.AnyModified() || m_nRegion < 0) return true;
    // The question names the segment file when the segments changed, and the airspace file
    // otherwise.
    const std::string path = m_Work.m_Segments.IsModified() ? m_Work.m_Segments.GetPathName() : m_Work.GetPathName();
    if (m_Prompt.AskYesNo(FormatStr(kStrAirspaceChanged, path.c_str())) != Answer::Yes) {
        // Answering no only clears the flags; the edited data stays in the working copy until the
        // next load.
        m_Work.SetModifiedFlag(false);
        m_Work.m_Segments.SetModifiedFlag(false);
        return true;
    }
    // The region is selected again to reach its document. If that fails, the changes are neither
    // saved nor discarded, and the flags stay set.
    CAirspaceDoc* doc = m_Regions.SelectRegion(m_nRegion) ? m_Regions.LoadedDoc() : nullptr;
    if (!doc) return true;
    doc->CopyDataFrom(m_Work);
    // The boxes are rebuilt only when the copied header does not mark them valid.
    if (!(doc->m_Header.flags & SPA_BOXES_VALID)) doc->RebuildFromSegments();
    // When the save fails the flags stay set, so a later Finish asks again.
    if (doc->SaveRegion(false)) {
        // The region list keeps the new box and count.
        CAirspaceRegion& r = m_Regions.m_Regions[static_cast<size_t>(m_nRegion)];
        r.m_dNorth = doc->m_dNorth;
        r.m_dWest = doc->m_dWest;
        r.m_dSouth = doc->m_dSouth;
        r.m_dEast = doc->m_dEast;
        // The airspace count is narrowed to int16_t for the region entry.
        r.m_nCount = static_cast<int16_t>(doc->GetCount());
        r.m_bDateLine = (doc->m_Header.flags & SPA_DATELINE) ? 1 : 0;
        m_Regions.SetModifiedFlag(true);
        m_Work.SetModifiedFlag(false);
        m_Work.m_Segments.SetModifiedFlag(false);
    }
    return true;
}

bool CAirspaceEditor::ChangeRegion(int index, const AirspaceFields& fields) {
    // Changing regions runs Finish first, so refused fields block the switch. After Finish the
    // working copy is replaced whatever the save answer was.
    if (!Finish(fields)) return false;
    return loadWork(index);
}

// ---- dialog "Luftraum-Segmente" ---------------------------------------------------------------

CSegmentEditor::CSegmentEditor(CAirspaceSegmentDoc& copy, const std::string& ident, const std::string& name,
                               Prompt& prompt, const AirspaceEditLinks& links)
    : m_Copy(copy), m_strIdent(ident), m_strName(name), m_Prompt(prompt), m_Links(links) {
    // The selection starts at the first segment of the airspace, or at -1 when it has none.
    m_nSelected = Indices().empty() ? -1 : 0;
}

// Positions are recomputed from the copy on every call, so they stay correct after any add or
// delete. FindFirst gives one contiguous run starting at `first`.
std::vector<int> CSegmentEditor::Indices() const {
    std::vector<int> result;
    int count = 0;
    const int first = m_Copy.FindFirst(m_strIdent, count);
    for (int i = 0; i < count; ++i) result.push_back(first + i);
    return result;
}

std::vector<std::string> CSegmentEditor::ListTexts() const {
    std::vector<std::string> texts;
    // Each text comes from the segment at its copy position, in the same order as Indices().
    for (int i : Indices()) texts.push_back(m_Copy.m_Segments[static_cast<size_t>(i)].ListText());
    return texts;
}

void CSegmentEditor::Select(int listIndex) {
    // A list position outside the airspace's segments clears the selection to -1.
    m_nSelected = listIndex >= 0 && listIndex < static_cast<int>(Indices().size()) ? listIndex : -1;
}

SegmentFields CSegmentEditor::Fields() const {
    SegmentFields f;
    const std::vector<int> indices = Indices();
    // A selection outside the current list returns the default fields.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(indices.size())) return f;
    const CAirspaceSegment& s = m_Copy.m_Segments[static_cast<size_t>(indices[static_cast<size_t>(m_nSelected)])];
    // Shape codes above 6 show as shape 0.
    f.shape = s.m_byShape <= 6 ? s.m_byShape : 0;
    f.number = strFormat("%ld", static_cast<long>(s.m_lNumber));
    f.startLat = CoordinateText(s.m_dStartLat);
    f.startLon = CoordinateText(s.m_dStartLon);
    f.endLat = CoordinateText(s.m_dEndLat);
    f.endLon = CoordinateText(s.m_dEndLon);
    f.centreLat = CoordinateText(s.m_dCentreLat);
    f.centreLon = CoordinateText(s.m_dCentreLon);
    f.radius = CoordinateText(s.m_dRadius);
    f.radiusUnit = s.m_nRadiusUnit;
    return f;
}

// Always returns false after the warning, so ReadFields can refuse with `return message(...)`.
bool CSegmentEditor::message(int id, const std::string& shapeText) const {
    m_Prompt.Message(FormatStr(id, shapeText.c_str()), MessageKind::Warning);
    return false;
}

bool CSegmentEditor::ReadFields(const SegmentFields& f, CAirspaceSegment& s) const {
    // The identifier always comes from the editor, never from the fields.
    s.m_szIdent = m_strIdent;
    // The shape is clamped into 0..6, so 9 becomes 6 and -3 becomes 0.
    s.m_byShape = static_cast<uint8_t>(std::clamp(f.shape, 0, 6));
    // All three latitudes are checked before any longitude, and a bad value in any of them gives
    // the same latitude message.
    if (!readCoordinate(f.startLat, 90, s.m_dStartLat) || !readCoordinate(f.endLat, 90, s.m_dEndLat) ||
        !readCoordinate(f.centreLat, 90, s.m_dCentreLat)) {
        m_Prompt.Message("Bitte geben Sie für die Breite eine Zahl zwischen -90 und 90 ein.", MessageKind::Warning);
        return false;
    }
    if (!readCoordinate(f.startLon, 180, s.m_dStartLon) || !readCoordinate(f.endLon, 180, s.m_dEndLon) ||
        !readCoordinate(f.centreLon, 180, s.m_dCentreLon)) {
        m_Prompt.Message("Bitte geben Sie für die Länge eine Zahl zwischen -180 und 180 ein.", MessageKind::Warning);
        return false;
    }
    // A blank radius is stored as -1.0, which CoordinateText shows as empty.
    if (isBlank(f.radius)) {
        s.m_dRadius = -1.0;
    } else {
        const auto r = parseDouble(f.radius);
        // The radius must lie in (0, 10000]; 0 itself is refused here.
        if (!r || *r <= 0 || *r > 10000) {
            m_Prompt.Message("Bitte geben Sie für den Radius eine Zahl größer als 0 ein.", MessageKind::Warning);
            return false;
        }
        s.m_dRadius = *r;
    }
    s.m_nRadiusUnit = static_cast<int16_t>(f.radiusUnit);
    // A coordinate counts only with both of its halves.
    const bool line = s.HasStart() && s.HasEnd();
    const bool centre = s.HasCentre();
    const bool radius = s.HasRadius();
    const std::string shape = SegmentShapeText(s.m_byShape);
    // Line shapes need start and end, and must not have a centre or radius; a circle needs centre
    // and radius; arcs need all three; other shapes must not have a centre or radius. Example: a
    // rhumb line with a radius of 5 is refused with kStrArcParamsIgnored.
    switch (s.m_byShape) {
        case SEG_GREAT_CIRCLE:
        case SEG_GENERALIZED:
        case SEG_RHUMB:
            if (!line) return message(kStrNeedsLine, shape);
            if (centre || radius) return message(kStrArcParamsIgnored, shape);
            break;
        case SEG_CIRCLE:
            if (!centre || !radius) return message(kStrNeedsArc, shape);
            break;
        case SEG_CCW_ARC:
        case SEG_CW_ARC:
            if (!line || !centre || !radius) return message(kStrNeedsLineAndArc, shape);
            break;
        default:
            if (centre || radius) return message(kStrArcParamsIgnored, shape);
            break;
    }
    return true;
}

// One more than the highest number among this airspace's segments, or 1 when there are none;
// numbers 10 and 20 give 21.
int CSegmentEditor::nextNumber() const {
    int highest = 0;
    for (int i : Indices()) highest = std::max(highest, m_Copy.m_Segments[static_cast<size_t>(i)].m_lNumber);
    return highest + 1;
}

bool CSegmentEditor::Add(const SegmentFields& fields) {
    CAirspaceSegment s;
    if (!ReadFields(fields, s)) return false;
    s.m_lNumber = nextNumber();
    const int pos = m_Copy.AddSegment(s);
    // A negative position from AddSegment refuses the add without a message of its own.
    if (pos < 0) return false;
    const std::vector<int> indices = Indices();
    // The copy position is turned back into a list position by searching the freshly computed
    // Indices().
    m_nSelected = static_cast<int>(std::find(indices.begin(), indices.end(), pos) - indices.begin());
    m_bChanged = true;
    return true;
}

bool CSegmentEditor::Change(const SegmentFields& fields) {
    const std::vector<int> indices = Indices();
    // With nothing selected there is nothing to change, and this counts as success.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(indices.size())) return true;
    const int index = indices[static_cast<size_t>(m_nSelected)];
    CAirspaceSegment s = m_Copy.m_Segments[static_cast<size_t>(index)];
    const CAirspaceSegment before = s;
    if (!ReadFields(fields, s)) return false;
    if (s == before) return true;
    m_Copy.m_Segments[static_cast<size_t>(index)] = s;  // same identifier and number: same place
    // Touch follows the direct assignment into m_Segments above, which bypasses the document's own
    // add and delete methods.
    m_Copy.Touch();
    m_bChanged = true;
    return true;
}

bool CSegmentEditor::Remove() {
    const std::vector<int> indices = Indices();
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(indices.size())) return false;
    m_Copy.DeleteSegment(indices[static_cast<size_t>(m_nSelected)]);
    m_bChanged = true;
    // `left` is the number of segments remaining. Example: with 3 segments and position 2 removed,
    // left is 2 and the selection becomes 1; removing the only segment gives -1.
    const int left = static_cast<int>(indices.size()) - 1;
    if (m_nSelected >= left) m_nSelected = left - 1;
    return true;
}

bool CSegmentEditor::UseEndAsStart(SegmentFields& f) {
    // With both end fields blank there is nothing to move, and no question is asked.
    if (isBlank(f.endLat) && isBlank(f.endLon)) return false;
    if (m_Prompt.AskYesNo(LoadStr(kStrUseEndAsStart)) != Answer::Yes) return false;
    f.startLat = f.endLat;
    f.startLon = f.endLon;
    f.endLat.clear();
    f.endLon.clear();
    return true;
}

bool CSegmentEditor::Calculate(SegmentFields& f) {
    double lat1, lon1, lat2, lon2;
    // All four coordinates are required. A blank field reads as AS_NOPOS and is refused here like
    // an out-of-range one.
    if (!readCoordinate(f.startLat, 90, lat1) || !readCoordinate(f.startLon, 180, lon1) ||
        !readCoordinate(f.endLat, 90, lat2) || !readCoordinate(f.endLon, 180, lon2) || lat1 == AS_NOPOS ||
        lon1 == AS_NOPOS || lat2 == AS_NOPOS || lon2 == AS_NOPOS) {
        m_Prompt.Message(FormatStr(kStrNeedsLine, SegmentShapeText(f.shape).c_str()), MessageKind::Warning);
        return false;
    }
    double radius = 0.0;  // an empty radius counts as 0
    if (!isBlank(f.radius)) {
        const auto r = parseDouble(f.radius);
        // Unlike ReadFields, a radius of 0 is accepted here and only negatives are refused.
        if (!r || *r < 0) {
            m_Prompt.Message("Bitte geben Sie für den Radius eine Zahl größer als 0 ein.", MessageKind::Warning);
            return false;
        }
        radius = *r;
    }
    // Without a linked solver nothing is calculated and no message is shown.
    if (!m_Links.arcCentre) return false;
    // The solver works in nautical miles, so the radius goes in converted and a changed radius
    // comes back converted to the field's unit.
    const double radiusNm = ConvertLength(radius, f.radiusUnit, DIM_NM);
    const auto answer = m_Links.arcCentre(lat1, lon1, lat2, lon2, radiusNm, m_bSecondCentre);
    // The flag flips after each call, so repeated presses alternate between the two possible
    // centres.
    m_bSecondCentre = !m_bSecondCentre;
    f.centreLat = CoordinateText(answer.lat);
    f.centreLon = CoordinateText(answer.lon);
    if (answer.radiusChanged) f.radius = CoordinateText(ConvertLength(answer.radiusNm, DIM_NM, f.radiusUnit));
    return true;
}

bool CSegmentEditor::ExportRoute(int currentShape) {
    // The shape is the one shown in the dialog, not a stored shape; a circle gives no route.
    if (currentShape == SEG_CIRCLE) {
        m_Prompt.Message(LoadStr(kStrNoRouteFromCircle), MessageKind::Warning);
        return false;
    }
    if (!m_Links.exportRoute) return false;
    std::vector<AirspaceEditLinks::RoutePoint> points;
    for (int i : Indices()) {
        const CAirspaceSegment& s = m_Copy.m_Segments[static_cast<size_t>(i)];
        // Only segments with a start point become route points, named by their list text. The
        // route title is the airspace name.
        if (s.HasStart()) points.push_back({s.ListText(), s.m_dStartLat, s.m_dStartLon});
    }
    return m_Links.exportRoute(m_strName, points);
}

bool CSegmentEditor::ImportRoute(int currentShape) {
    if (!m_Links.routePoints) return false;
    const auto points = m_Links.routePoints();
    const bool circle = currentShape == SEG_CIRCLE;
    // A circle needs one waypoint as its centre; any other shape needs at least two to make edges.
    if (points.size() < (circle ? 1u : 2u)) {
        m_Prompt.Message(circle ? "Die Flugstrecke braucht mindestens einen Wegpunkt."
                                : "Die Flugstrecke braucht mindestens zwei Wegpunkte.",
                         MessageKind::Warning);
        return false;
    }
    std::vector<int> indices = Indices();
    if (!indices.empty()) {
        // Existing segments are deleted only after a yes; a no leaves the copy unchanged.
        if (m_Prompt.AskYesNo(FormatStr(kStrDeleteSegments, m_strIdent.c_str())) != Answer::Yes) return false;
        // Deleting at the front position indices.size() times removes the whole contiguous run as
        // later segments move down.
        for (size_t i = 0; i < indices.size(); ++i) m_Copy.DeleteSegment(indices.front());
    }
    if (circle) {
        // The circle is centred on the active waypoint, or on the first one when none is active or
        // its index is out of range. It gets number 10 and a 5 NM radius.
        int active = m_Links.activeWaypoint ? m_Links.activeWaypoint() : -1;
        if (active < 0 || active >= static_cast<int>(points.size())) active = 0;
        CAirspaceSegment s;
        s.m_szIdent = m_strIdent;
        s.m_lNumber = 10;
        s.m_byShape = SEG_CIRCLE;
        s.m_dCentreLat = points[static_cast<size_t>(active)].lat;
        s.m_dCentreLon = points[static_cast<size_t>(active)].lon;
        s.m_dRadius = 5.0;
        s.m_nRadiusUnit = DIM_NM;
        m_Copy.AddSegment(s);
    } else {
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& from = points[i];
            // The modulo closes the ring with the last point joining back to the first. Three
            // points give segments 1: p0→p1, 2: p1→p2 and 3: p2→p0.
            const auto& to = points[(i + 1) % points.size()];
            CAirspaceSegment s;
            s.m_szIdent = m_strIdent;
            s.m_lNumber = static_cast<int32_t>(i) + 1;
            s.m_byShape = SEG_RHUMB;
            s.m_dStartLat = from.lat;
            s.m_dStartLon = from.lon;
            s.m_dEndLat = to.lat;
            s.m_dEndLon = to.lon;
            m_Copy.AddSegment(s);
        }
    }
    m_Copy.Touch();
    m_bChanged = true;
    // After an import the selection points at the first segment.
    m_nSelected = 0;
    return true;
}
