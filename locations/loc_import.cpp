// Text import of locations into the region of the location database.

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/units.h"
#include "locations/loc_settings.h"
#include "core/position_text.h"
#include "locations/import_reader.h"
#include "locations/loc_doc.h"
#include "locations/quick_find.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/rounding.h"

namespace {

// The known columns, in the order their values are applied.
constexpr const char* kColumns[] = {"COUNTRY", "NAME",   "IDENT",     "TYPE",        "LAT",      "LON",
                                    "ELEV",    "ELEV_IN", "VAR",      "FREQ",        "RWYDIR",   "RWYLEN",
                                    "RWYLEN_IN", "RWYSLOPE", "RWYSLOPE_IN", "SURFACE", "RANGE",  "RANGE_IN"};

// The enumerators must stay in the same order as kColumns. Read walks them by number and uses each
// one as an index into kColumns for the column name in its error message.
enum Column {
    COUNTRY, NAME, IDENT, TYPE, LAT, LON, ELEV, ELEV_IN, VAR, FREQ,
    RWYDIR, RWYLEN, RWYLEN_IN, RWYSLOPE, RWYSLOPE_IN, SURFACE, RANGE, RANGE_IN,
};

// Builds a location from the values of one line. A value that its column
// cannot take sets `error` to a message with the line and the column (counted
// from 1), and the location is incomplete.
class LineReader {
public:
    LineReader(CImportReader& reader, const CDimDoc& units) : reader_(reader), units_(units) {}

    // Each line is read column by column in enumerator order, so TYPE is already set when RANGE
    // asks IsLandingSite. Reading stops at the first value that is refused, leaving the later
    // columns unset.
    CLocation Read(std::string& error) {
        CLocation loc(units_);
        std::string v;
        for (int column = COUNTRY; column <= RANGE_IN; ++column) {
            // A column missing from the file or from this line leaves the location's default
            // value.
            if (!reader_.NextValue(v)) continue;
            if (const char* what = Apply(loc, static_cast<Column>(column), v)) {
                error = strFormat("In Zeile %ld, Spalte %d (%s) ist »%s« %s.", reader_.LineNumber(),
                                  reader_.ValueColumn(), kColumns[column], v.c_str(), what);
                return loc;
            }
        }
        return loc;
    }

private:
    // The text wholly a whole number (an optional sign and digits), clamped
    // to 32 bits.
    static std::optional<int32_t> wholeNumber(const std::string& v) {
        // Text that is not wholly an integer is refused. A valid number outside 32 bits becomes
        // INT32_MIN or INT32_MAX instead of failing.
        const auto n = parseInteger(v);
        if (!n) return std::nullopt;
        return clampTo<int32_t>(*n);
    }

    static bool setUnit(const std::string& v, void (CLocation::*set)(int16_t), CLocation& loc) {
        // The unit is set only when the code is recognised, so a refused code leaves the previous
        // unit.
        int16_t unit = DIM_UNKNOWN;
        if (!ParseUnitCode(v, unit)) return false;
        (loc.*set)(unit);
        return true;
    }

    // Applies one value; what is wrong with it when the column cannot take
    // it, else nullptr.
    static const char* Apply(CLocation& loc, Column column, const std::string& v) {
        static constexpr const char* kNoUnit = "keine bekannte Einheit (z.B. DIM_FEET, DIM_METER, DIM_NM, DIM_KM)";
        // The first switch handles the text, type, position, variation, frequency and unit columns
        // and returns. Every column that falls through to the default must be a whole number.
        switch (column) {
            case COUNTRY: loc.SetCountry(v); return nullptr;
            case NAME: loc.SetName(v, false); return nullptr;
            case IDENT: loc.SetIdent(v, false); return nullptr;
            case TYPE: {
                const int type = ParseTypeCodeName(v);
                // A type code of 0 means the name matched no known category.
                if (type == 0) {
                    return "keine bekannte Kategorie (WP_AIRPORT, WP_REPORT, WP_INTERSECTION, WP_NDB, WP_VOR, "
                           "WP_USER, WP_SAIL oder WP_HELI)";
                }
                loc.SetType(type);
                return nullptr;
            }
            case LAT:
            case LON: {
                const auto p = ReadPositionText(v);
                if (!p) return "keine gültige Position (Grad, Minuten und Sekunden, z.B. 50 10 30 N)";
                (column == LAT ? loc.m_dLat : loc.m_dLon) = *p;
                return nullptr;
            }
            case VAR: {
                // A readable variation out of range is refused by the check.
                const auto p = ReadPositionText(v);
                if (!p) return "keine gültige Variation (z.B. 2 E)";
                // The variation is truncated toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
                loc.SetVariation(clampTo<int32_t>(truncateToLong(*p)));
                return nullptr;
            }
            case FREQ: {
                std::string text = v;
                // A decimal comma is accepted by turning it into a point, so "123,45" reads as
                // 123.45.
                for (char& c : text) {
                    if (c == ',') c = '.';
                }
                const auto f = parseDouble(text);
                // Infinity, NaN and negative frequencies are refused; zero is accepted.
                if (!f || !std::isfinite(*f) || *f < 0.0) return "keine gültige Frequenz";
                loc.SetFrequency(*f);
                return nullptr;
            }
            case ELEV_IN: return setUnit(v, &CLocation::SetElevationUnit, loc) ? nullptr : kNoUnit;
            case RWYLEN_IN: return setUnit(v, &CLocation::SetRunwayUnit, loc) ? nullptr : kNoUnit;
            case RWYSLOPE_IN: return setUnit(v, &CLocation::SetSlopeUnit, loc) ? nullptr : kNoUnit;
            case RANGE_IN: return setUnit(v, &CLocation::SetRangeUnit, loc) ? nullptr : kNoUnit;
            default: break;
        }
        const auto n = wholeNumber(v);
        if (!n) return "keine ganze Zahl";
        switch (column) {
            case ELEV: loc.SetElevation(*n); break;
            // RWYDIR and RANGE share one field. For a landing site the field keeps the runway
            // direction, and RANGE is ignored there.
            case RWYDIR: loc.SetDirectionOrRange(*n); break;
            case RWYLEN: loc.SetRunwayLength(*n); break;
            case RWYSLOPE: loc.SetHeightDifference(*n); break;
            // Only the value 0 marks the surface as unpaved; any other number marks it paved.
            case SURFACE: loc.SetUnpaved(*n == 0); break;
            case RANGE:
                if (!loc.IsLandingSite()) loc.SetDirectionOrRange(*n);
                break;
            default: break;
        }
        return nullptr;
    }

    CImportReader& reader_;
    const CDimDoc& units_;
};

// Runway numbers 1..36 as the direction code that shows that runway:
// 18 and 36 are "18/36" (0), 19..35 the reciprocal of 1..17.
int runwayCodeOf(int runway) {
    // For example, runway 27 gives 27 - 18 = 9, the same code as runway 9, and runways 18 and 36
    // both give 0.
    if (runway == 18 || runway == 36) return 0;
    if (runway > 18) return runway - 18;
    return runway;
}

}  // namespace

ImportResult CLocDoc::ImportFile(const std::string& path, const std::function<bool()>& finish) {
    ImportResult result;
    CImportReader reader(GetPrompt());
    auto show = [this](const std::string& text) { GetPrompt().Message(text, MessageKind::Information); };
    // The counts are cleared so an aborted import reports nothing added or replaced, even when
    // lines were already taken into the copy.
    auto aborted = [&](bool cancelled) {
        show("Das Importieren wurde abgebrochen!");
        result = ImportResult{};
        result.aborted = true;
        result.cancelled = cancelled;
        return result;
    };
    // Columns are registered in kColumns order, the order LineReader asks for their values.
    for (const char* column : kColumns) reader.RegisterColumn(column);
    if (!reader.Open(path)) return aborted(false);
    // The import works on a copy: a refused line or a cancel leaves the
    // region as it was.
    CLocLists lists = m_Lists;
    bool error = false;
    bool cancelled = false;
    std::unique_ptr<Progress> progress = GetPrompt().BeginProgress(
        strFormat("Orte werden in die Region »%s« importiert …", GetRegionName().c_str()), reader.LineCount());
    // Positions and numbers are read in the units of the settings, or in the standard units when
    // the document has no settings.
    LineReader lineReader(reader, m_pSettings ? m_pSettings->Units() : CDimDoc::StandardUnits());
    while (reader.NextLine(error)) {
        std::string valueError;
        CLocation loc = lineReader.Read(valueError);
        // A value the reader refused is turned into a failed check carrying that message, so both
        // kinds of refusal take the same path.
        const LocationCheck check = valueError.empty() ? loc.CheckForImport() : LocationCheck{false, valueError};
        if (!check) {
            // The progress display is closed before the messages, so they are not shown behind it.
            progress.reset();
            show(check.message);
            show(strFormat("In Zeile %ld wurden unzulässige Parameter gefunden!", reader.LineNumber()));
            error = true;
            break;
        }
        // Landing sites store the runway direction code, not the runway number. The conversion
        // runs after the check, so the check sees the number as written in the file.
        if (loc.IsLandingSite()) loc.SetDirectionOrRange(runwayCodeOf(loc.DirectionOrRange()));
        // FitRangeIntoRecord runs on every location before it is stored, after the runway
        // conversion.
        loc.FitRangeIntoRecord();
        if (lists.AddOrReplace(loc)) {
            ++result.replaced;
        } else {
            ++result.added;
        }
        // The progress display is told the current line; a false result means the user cancelled.
        if (!progress->Step(reader.LineNumber())) {
            cancelled = true;
            break;
        }
    }
    progress.reset();
    if (error || cancelled) return aborted(cancelled);
    // A file whose lines added or replaced nothing writes nothing and still counts as completed.
    if (result.added + result.replaced > 0) {
        const std::string regionPath = GetPathName();
        const bool existed = fileExists(regionPath);
        // The old lists are kept so a failed save or a failed finish can restore them.
        CLocLists previous = std::move(m_Lists);
        m_Lists = std::move(lists);
        SetModifiedFlag(true);
        // Save refuses a path that could not be read, and in that case the lists go back as well.
        if (!Save(regionPath, false)) {
            m_Lists = std::move(previous);
            SetModifiedFlag(false);
            return aborted(false);
        }
        if (finish && !finish()) {
            // What the import needs besides the region file was not saved:
            // the region goes back to where it was, and the user learns
            // which state is left.
            const std::string region = GetRegionName();
            m_Lists = std::move(previous);
            SetModifiedFlag(false);
            if (!existed) {
                // A region file that did not exist before the import is deleted again. If that
                // fails, the user is told where it is.
                show(std::remove(regionPath.c_str()) == 0
                         ? strFormat("Die neue Region »%s« wurde wieder entfernt.", region.c_str())
                         : strFormat("Die neue Region »%s« wurde gespeichert (Datei »%s«), ist aber nicht in der "
                                     "Regionenliste eingetragen.",
                                     region.c_str(), regionPath.c_str()));
            } else if (Save(regionPath, false)) {
                show(strFormat("Die Region »%s« ist wieder auf dem Stand vor dem Import.", region.c_str()));
            } else {
                show(strFormat("Die Datei der Region »%s« enthält die importierten Orte, obwohl der Import nicht "
                               "abgeschlossen wurde.",
                               region.c_str()));
            }
            return aborted(false);
        }
    }
    show("Das Importieren wurde erfolgreich abgeschlossen!");
    result.completed = true;
    return result;
}

void CLocDoc::ImportCommand() {
    const std::string question =
        strFormat("Möchten Sie Orte aus einer Text-Datei in die Region »%s« aufnehmen?", GetRegionName().c_str());
    if (GetPrompt().AskYesNo(question) != Answer::Yes) return;
    const auto path = GetPrompt().ChooseOpenFile("Importieren", GetRegionDir(), {"Import (*.txt)", "*.txt"});
    if (!path || path->empty()) return;
    const ImportResult result = ImportFile(*path);
    // The index is rebuilt only when the import completed and changed at least one location.
    if (result.completed && result.added + result.replaced > 0 && m_pIndex) m_pIndex->RebuildIndex();
    // The settings take this region's path after any import attempt once a file was chosen,
    // including an aborted one.
    if (m_pSettings) m_pSettings->SetRegionPath(GetPathName());
}
