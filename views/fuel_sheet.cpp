/*
 * Turns the route computation's results into a FuelSheet of titled sections made of text lines and
 * table rows, and renders such a sheet as plain text. BuildFuelSheet prepares and runs the route
 * calculator, copies its performance results and inputs, restores the route's modified flag and
 * then appends sections in a fixed order: weight and balance, then fuel plan, take-off and landing
 * and costs, then warnings. Each section helper converts values through SheetUnits into the
 * preferred units. The CG scale is stored once on the sheet, and a Scale line marks where it goes.
 * FuelSheetText sizes every table's columns over all sections before it writes any row.
 */
#include "views/fuel_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/performance.h"
#include "aircraft/plane.h"
#include "aircraft/weight_balance.h"
#include "core/calc_doc.h"
#include "core/units.h"
#include "platform/encoding.h"
#include "platform/numtext.h"
#include "platform/string_table.h"
#include "route/route_calc.h"
#include "route/way_doc.h"

namespace {

constexpr int kStrMissingPlane = 2413;  // "Fehlt"
constexpr double kObstacleHeightM = 15.0;
constexpr const char* kDash = "–";

// The preferred units of everything the sheet shows.
struct SheetUnits {
    int mass = DIM_KG;
    int fuel = DIM_LITER;
    int arm = DIM_METER;
    int distance = DIM_NM;
    int runway = DIM_METER;
    int altitude = DIM_FEET;

    // Copies the six preferred units from the settings; the converters below take values in the
    // fixed units their parameter names give (kilograms, litres, metres, nautical miles, feet).
    static SheetUnits Preferred(const CDimDoc& dim) {
        SheetUnits u;
        u.mass = dim.m_nMass;
        u.fuel = dim.m_nFuel;
        u.arm = dim.m_nArm;
        u.distance = dim.m_nDistance;
        u.runway = dim.m_nRunway;
        u.altitude = dim.m_nAltitude;
        return u;
    }
    double Mass(double kg) const { return ConvertMass(kg, DIM_KG, mass); }
    double Fuel(double litres) const { return ConvertVolume(litres, DIM_LITER, fuel); }
    double Arm(double m) const { return ConvertLength(m, DIM_METER, arm); }
    double Distance(double nm) const { return ConvertLength(nm, DIM_NM, distance); }
    double Runway(double m) const { return ConvertLength(m, DIM_METER, runway); }
    double Altitude(double ft) const { return ConvertLength(ft, DIM_FEET, altitude); }
};

// Whole numbers for "%d" fields: cut toward zero like a C cast, never
// beyond the range of int.
int whole(double value) {
    // NaN and infinities become 0, and finite values are clamped before the cast so it cannot
    // overflow: 3e12 gives 2147483647 and -3.7 gives -3.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483647.0, 2147483647.0));
}

// Lines outside a table use kNoTable; titles and subtitles set the bold flag, plain text does not.
FuelLine text(const std::string& s) {
    return {FuelLineKind::Text, kNoTable, {s}, false};
}
FuelLine title(const std::string& s) {
    return {FuelLineKind::Title, kNoTable, {s}, true};
}
FuelLine subtitle(const std::string& s) {
    return {FuelLineKind::Subtitle, kNoTable, {s}, true};
}
FuelLine row(int table, std::vector<std::string> cells, bool bold = false) {
    return {FuelLineKind::Row, table, std::move(cells), bold};
}

// ---- weight and balance ------------------------------------------------------------------------

void loadTable(FuelSection& section, const LoadValues& load, const SheetUnits& u) {
    section.lines.push_back(row(kLoadTable,
                                {strFormat("Zuladung in (%s):", UnitName(u.mass)), "Position 1", "Position 2",
                                 "Position 3", "Position 4", "Position 5"},
                                true));
    // There is one row per load kind with five mass cells. A stored -1 leaves the cell blank, and
    // other values are converted from the load's own mass unit, so 170 lb with kilograms preferred
    // prints as 77.
    auto masses = [&](const char* label, const std::array<int16_t, 5>& values) {
        std::vector<std::string> cells{label};
        for (int16_t v : values)
            cells.push_back(v == -1 ? std::string()
                                    : strFormat("%5.0f", ConvertMass(v, load.massUnit, u.mass)));
        section.lines.push_back(row(kLoadTable, std::move(cells)));
    };
    masses("Sitzreihe", load.seat);
    masses("Gepäckabteil", load.baggage);
}

void weightBalance(FuelSheet& sheet, FuelSection& section, const CPlane& plane, const PerformanceResults& r,
                   const SheetUnits& u) {
    const WeightBalance& wb = r.wb;
    // Only tanks within both the aircraft's count and the results array are listed, and a tank
    // without a known volume is skipped.
    for (int k = 0; k < CPlane::kTanks && k < plane.m_nTanks; ++k) {
        const TankLoad& tank = wb.tanks[static_cast<size_t>(k)];
        if (!tank.hasVolume) continue;
        section.lines.push_back(text(strFormat("Zulässige Auslastung Tank %d: %3.0f%% oder %5.1f %s", k + 1,
                                               tank.fill, u.Fuel(tank.volume), UnitName(u.fuel))));
    }
    section.lines.push_back(
        text(strFormat("Ausfliegbare Kraftstoffmenge: %5.1f %s", u.Fuel(wb.usableFuel), UnitName(u.fuel))));

    // Scales the kg·m moment by one metre and one kilogram in the preferred units, e.g. about
    // 3.2808 × 2.2046 ≈ 7.23 for feet and pounds; the label writes the arm unit and then the mass
    // unit.
    const double momentFactor = ConvertLength(1.0, DIM_METER, u.arm) * ConvertMass(1.0, DIM_KG, u.mass);
    section.lines.push_back(
        text(strFormat("Masse = %4.0f %s  Moment = %4.0f %s%s  Schwerpunkt = %4.2f %s", u.Mass(wb.totalMass),
                       UnitName(u.mass), wb.moment * momentFactor, UnitName(u.arm), UnitName(u.mass),
                       u.Arm(wb.cg), UnitName(u.arm))));

    FuelScale& s = sheet.scale;
    s.forward = u.Arm(wb.cgCheck.forward);
    s.aft = u.Arm(wb.cgCheck.aft);
    s.cg = u.Arm(wb.cg);
    s.permitted = wb.cgCheck.permitted;
    // The bar is shown only with known limits and a positive width, which keeps
    // FuelScale::Position away from its 0.5 fallback; the Min and Max texts are filled either way.
    s.shown = wb.cgCheck.limitsKnown && s.aft > s.forward;
    s.minText = strFormat("Min: %.2f %s", s.forward, UnitName(u.arm));
    s.maxText = strFormat("Max: %.2f %s", s.aft, UnitName(u.arm));
    // The Scale line comes before the CG text, so the bar stands above the figure it shows.
    if (s.shown) section.lines.push_back({FuelLineKind::Scale, kNoTable, {}, false});
    section.lines.push_back(text(strFormat(
        s.permitted ? "Schwerpunkt: %.2f %s" : "Unzulässiger Schwerpunkt: %.2f %s", s.cg, UnitName(u.arm))));
}

// ---- fuel ------------------------------------------------------------------------------------------

// Whole minutes, or hours and minutes when distances are in metres.
std::string minutesText(double minutes, const SheetUnits& u) {
    // With hours and minutes, the remainder's absolute value is used: 135 gives 2:15, and -75
    // gives -1:15 because the division truncates toward zero.
    const int m = whole(minutes);
    if (u.distance == DIM_METER) return strFormat("%d:%02d", m / 60, std::abs(m % 60));
    return strFormat("%5d", m);
}

std::string alternateName(const AerodromeData& a) {
    // An identifier shorter than four UTF-8 characters is replaced by the aerodrome's name.
    return utf8Length(a.ident) < 4 ? a.name : a.ident;
}

FuelSection fuelPlan(const PerformanceResults& r, const PerformanceInput& in, const SheetUnits& u) {
    FuelSection section;
    const FuelPlan& f = r.fuel;
    section.lines.push_back(title("Treibstoffverbrauch"));
    section.lines.push_back(
        row(kFuelTable, {"Vorgesehen für:", "Zeit [min]", strFormat("Vol. [%s]", UnitName(u.fuel))}, true));
    // Every fuel row is a label, a time and a volume in kFuelTable, so all of them share the same
    // three column widths.
    auto line = [&](const std::string& label, double minutes, double litres) {
        section.lines.push_back(
            row(kFuelTable, {label, minutesText(minutes, u), strFormat("%5.1f", u.Fuel(litres))}));
    };
    // The trip label carries the distance cut to whole preferred units, e.g. 123.9 NM shows as 123
    // NM, or as 229 km.
    line(strFormat("%ld %s Flugstrecke:", static_cast<long>(whole(u.Distance(f.tripDistanceNm))),
                   UnitName(u.distance)),
         f.tripMinutes, f.tripFuel);
    line("Rollen, An- und Abflug", f.taxiMinutes + f.approachMinutes, f.taxiApproachFuel);
    // Fuel entries and input alternates are paired by index; an entry beyond the input list gets
    // an empty name instead of reading past the list.
    for (size_t i = 0; i < f.alternates.size(); ++i) {
        const AlternateFuel& a = f.alternates[i];
        const std::string name = i < in.alternates.size() ? alternateName(in.alternates[i].aerodrome) : "";
        line(strFormat("%ld %s zum Ausweichflugplatz %s:", static_cast<long>(whole(u.Distance(a.distanceNm))),
                       UnitName(u.distance), name.c_str()),
             a.minutes, a.fuel);
    }
    line("Sicherheits-Reserve", f.reserveMinutes, f.reserveFuel);
    line("Extra-Kraftstoff", f.extraMinutes, f.extraFuel);
    section.lines.push_back(subtitle("Flugzeit"));
    // Endurance is paired with the usable fuel from weight and balance, not with a fuel-plan
    // figure.
    line("Gesamt (Endurance):", f.endurance, r.wb.usableFuel);
    line("Erforderlich, ohne Reserve:", f.requiredMinutes, f.requiredFuel);
    line("Erforderlich, mit Reserve:", f.requiredWithReserveMinutes, f.requiredWithReserveFuel);
    // The label shows the reserve preset, cut to whole minutes, as the amount taken off the total.
    line(strFormat("Sicher (Gesamt - %d min)", whole(in.presets.reserveMinutes)), f.safeMinutes, f.safeFuel);
    return section;
}

// ---- take-off and landing ---------------------------------------------------------------------------

struct AerodromeWeather {
    int temperature = 15;
    int temperatureUnit = DIM_C;
    std::string qnh;
    int pressureUnit = DIM_HPA;
    bool wet = false;
};

AerodromeWeather weatherOf(const MetAerodrome& m) {
    // QNH is formatted from and to its own unit, so it appears in the unit it was entered in,
    // beside that unit's name.
    return {m.temperature, m.temperatureUnit, CMetDoc::FormatPressure(m.qnh, m.pressureUnit, m.pressureUnit),
            m.pressureUnit, m.wet};
}

std::string sunLine(const SunTimes& sun) {
    // Only a normal day has rise and set times; any other kind prints the text SunKindText gives
    // for it.
    if (sun.kind == SunKind::Normal)
        return strFormat("Sonnenaufgang: %02d:%02d:%02d UTC,  Sonnenuntergang: %02d:%02d:%02d UTC",
                         sun.rise.hours, sun.rise.minutes, sun.rise.seconds, sun.set.hours, sun.set.minutes,
                         sun.set.seconds);
    return SunKindText(sun.kind);
}

void aerodromeLines(FuelSection& section, DistanceKind kind, const AerodromeData& a,
                    const AerodromeResult& result, const AerodromeWeather& w, const SheetUnits& u,
                    bool withSun) {
    const bool takeOff = kind == DistanceKind::TakeOff;
    section.lines.push_back(subtitle(strFormat("In %s (%s): ", a.name.c_str(), a.ident.c_str())));
    const char* runwayUnit = UnitName(u.runway);
    // Without a known elevation no distances are shown, only a note for the take-off or landing
    // aerodrome; the conditions line still follows, with a dash for the elevation.
    if (!a.elevationKnown) {
        section.lines.push_back(
            text(takeOff ? "Höhe des Startplatzes fehlt" : "Höhe des Landeplatzes fehlt"));
    } else {
        // Distances that could not be computed show a dash, not 0.
        auto metres = [&](long value) {
            // Figures are whole runway units padded to four characters, and the dash is padded to
            // the same width, so the plain text stays aligned.
            return result.distances.computed ? strFormat("%4d", whole(u.Runway(static_cast<double>(value))))
                                             : utf8PadLeft(kDash, 4);
        };
        std::string s = strFormat(takeOff ? "Startrollstrecke: %s %s, " : "Landerollstrecke: %s %s, ",
                                  metres(result.distances.roll).c_str(), runwayUnit);
        // The obstacle height is converted like the distances, so the 15 m show as 49 when runways
        // are in feet.
        s += strFormat(takeOff ? "Startstrecke (über %d %s): %s %s" : "Landestrecke (über %d %s): %s %s",
                       whole(u.Runway(kObstacleHeightM)), runwayUnit,
                       metres(result.distances.distance).c_str(), runwayUnit);
        const std::string length =
            a.runwayKnown ? strFormat("%4d", whole(u.Runway(a.runwayLengthM))) : utf8PadLeft(kDash, 4);
        s += strFormat(" von %s %s%s", length.c_str(), runwayUnit, a.grass ? ", Gras" : "");
        section.lines.push_back(text(s));
    }
    const std::string elevation = a.elevationKnown
                                      ? strFormat("%5ld", static_cast<long>(whole(u.Altitude(a.elevationFt))))
                                      : utf8PadLeft(kDash, 5);
    // Temperature and QNH keep the weather's own units; only mass, elevation and the height
    // difference, given in metres, are converted to preferred units.
    section.lines.push_back(text(strFormat(
        "Bedingungen: %4d %s, %s %s (%2d %s), %3d Grad %s, %s %s%s", whole(u.Mass(result.massKg)),
        UnitName(u.mass), elevation.c_str(), UnitName(u.altitude),
        whole(ConvertLength(a.heightDifferenceM, DIM_METER, u.altitude)), UnitName(u.altitude), w.temperature,
        UnitName(w.temperatureUnit), w.qnh.c_str(), UnitName(w.pressureUnit), w.wet ? ", feucht" : "")));
    if (withSun) section.lines.push_back(text(sunLine(result.sun)));
}

FuelSection takeOffLanding(const PerformanceResults& r, const PerformanceInput& in, const CMetDoc& weather,
                           const SheetUnits& u) {
    FuelSection section;
    section.lines.push_back(title("Start und Landung"));
    const AerodromeWeather departure = weatherOf(weather.GetDeparture());
    const AerodromeWeather destination = weatherOf(weather.GetDestination());
    aerodromeLines(section, DistanceKind::TakeOff, in.departure, r.departure, departure, u, true);
    aerodromeLines(section, DistanceKind::Landing, in.destination, r.destination, destination, u, true);
    // Alternates reuse the destination's weather and leave out the sun line; the loop stops at the
    // shorter of the result and input lists.
    for (size_t i = 0; i < r.alternates.size() && i < in.alternates.size(); ++i)
        aerodromeLines(section, DistanceKind::Landing, in.alternates[i].aerodrome, r.alternates[i].landing,
                       destination, u, false);
    return section;
}

FuelSection costs(const PerformanceResults& r) {
    FuelSection section;
    section.lines.push_back(title("Flugkosten"));
    // Both cost rows share the kCostTable columns; minutes are cut to whole numbers and costs get
    // two decimals.
    section.lines.push_back(
        row(kCostTable, {"Incl. An- und Abflug:", strFormat("%d Minuten", whole(r.costs.approachMinutes)),
                         strFormat("%8.2f", r.costs.approachCost)}));
    section.lines.push_back(
        row(kCostTable, {"Incl. Rollen, An- und Abflug:", strFormat("%d Minuten", whole(r.costs.taxiMinutes)),
                         strFormat("%8.2f", r.costs.taxiCost)}));
    return section;
}

}  // namespace

double FuelScale::Position(double value) const {
    // The scale runs from a quarter range before forward to a quarter range past aft, 1.5 ranges
    // wide. With forward 0.80 and aft 1.20 it spans 0.70 to 1.30, so forward maps to 1/6, aft to
    // 5/6 and a CG of 1.00 to 0.5. A non-positive range or a non-finite value gives the middle.
    const double range = aft - forward;
    if (!(range > 0) || !std::isfinite(value)) return 0.5;
    const double left = forward - range / 4;
    const double p = (value - left) / (range * 1.5);
    return std::clamp(p, 0.0, 1.0);
}

std::string ViewFileLine(const CWayDoc* route, const CPlane* plane) {
    const std::string title = route ? route->GetTitle() : std::string();
    const std::string name = plane ? plane->m_strName : std::string(LoadStr(kStrMissingPlane));
    return strFormat("Datei: %s   Flugzeug: %s", title.c_str(), name.c_str());
}

std::string ViewDateLine(const CCalcDoc& presets) {
    const CCalcDoc::Date date = presets.GetFlightDate();
    return strFormat("Datum: %02d.%02d.%04d", date.day, date.month, date.year);
}

FuelSheet BuildFuelSheet(CWayDoc& route, const CPlane* plane, const CMetDoc& weather, const CLoadDoc& load,
                         const CDimDoc& units, const CCalcDoc& presets) {
    FuelSheet sheet;
    sheet.fileLine = ViewFileLine(&route, plane);
    sheet.dateLine = ViewDateLine(presets);
    // Without an aircraft nothing is computed, and the sheet keeps only its two header lines.
    if (!plane) return sheet;

    const SheetUnits u = SheetUnits::Preferred(units);
    CRouteCalc& calc = route.GetCalc();
    // Prepare runs before Compute, and a zero result from Compute counts as incomplete input.
    calc.Prepare(*plane);
    const bool complete = calc.Compute(*plane, weather, load) != 0;
    // Results and inputs are copied out before RestoreModified, so the sheet does not depend on
    // the calculator's state after that call.
    const PerformanceResults r = calc.GetResults().m_Performance;
    const PerformanceInput in = calc.GetResults().m_Input;
    calc.RestoreModified();

    FuelSection wb;
    wb.lines.push_back(title("Masse und Schwerpunkt"));
    loadTable(wb, load.GetValues(), u);
    // When the computation is incomplete, the sheet ends after the load table with one line per
    // missing-arm message; no balance, fuel, costs or warnings follow.
    if (!complete) {
        for (const std::string& message : AllMissingArmMessages(*plane, load.GetValues()))
            wb.lines.push_back(text(message));
        sheet.sections.push_back(std::move(wb));
        return sheet;
    }
    weightBalance(sheet, wb, *plane, r, u);
    sheet.sections.push_back(std::move(wb));

    // With no fuel flow, a single notice replaces the fuel plan, take-off and landing, and costs.
    if (r.noFuelFlow) {
        FuelSection none;
        none.lines.push_back(text("Kein Kraftstoff-Verbrauch!"));
        sheet.sections.push_back(std::move(none));
    } else {
        sheet.sections.push_back(fuelPlan(r, in, u));
        // Take-off and landing are only added when the route is not empty.
        if (route.GetCount() > 0) sheet.sections.push_back(takeOffLanding(r, in, weather, u));
        sheet.sections.push_back(costs(r));
    }

    // Warnings come last, in a section of their own, and only when there are any.
    const std::vector<std::string> warnings = WarningTexts(r.warnings);
    if (!warnings.empty()) {
        FuelSection section;
        section.lines.push_back(title("A c h t u n g :"));
        for (const std::string& w : warnings) section.lines.push_back(text(w));
        sheet.sections.push_back(std::move(section));
    }
    return sheet;
}

std::vector<std::string> FuelSheetText(const FuelSheet& sheet) {
    // The header is a single line, and a blank line is added before each section below.
    std::vector<std::string> out{sheet.fileLine + "   " + sheet.dateLine};

    // Column widths per table.
    std::array<std::vector<size_t>, 4> widths;
    // Widths are measured in UTF-8 characters over all sections first, so rows of one table align
    // across sections; line.table indexes this four-entry array, matching the FuelTable values 0
    // to 3.
    for (const FuelSection& section : sheet.sections)
        for (const FuelLine& line : section.lines) {
            if (line.kind != FuelLineKind::Row) continue;
            std::vector<size_t>& w = widths[static_cast<size_t>(line.table)];
            if (w.size() < line.cells.size()) w.resize(line.cells.size(), 0);
            for (size_t c = 0; c < line.cells.size(); ++c) w[c] = std::max(w[c], utf8Length(line.cells[c]));
        }

    for (const FuelSection& section : sheet.sections) {
        out.emplace_back();
        for (const FuelLine& line : section.lines) {
            switch (line.kind) {
                case FuelLineKind::Text:
                case FuelLineKind::Title:
                case FuelLineKind::Subtitle:
                    out.push_back(line.cells.empty() ? std::string() : line.cells[0]);
                    break;
                case FuelLineKind::Row: {
                    const std::vector<size_t>& w = widths[static_cast<size_t>(line.table)];
                    // The label is padded on the right and each figure on the left, two blanks
                    // apart; trailing blanks left by short or empty last cells are cut.
                    std::string s = utf8PadRight(line.cells[0], w[0]);
                    for (size_t c = 1; c < line.cells.size(); ++c)
                        s += "  " + utf8PadLeft(line.cells[c], w[c]);
                    while (!s.empty() && s.back() == ' ') s.pop_back();
                    out.push_back(s);
                    break;
                }
                case FuelLineKind::Scale: {
                    // 41 marks from a quarter range before the forward limit
                    // to a quarter range behind the aft limit.
                    const FuelScale& s = sheet.scale;
                    // With the limits example of Position, at maps forward to round(6.67) = 7, aft
                    // to 33 and a CG of 1.00 to 20, so '=' fills marks 7 to 33 and '|' overwrites
                    // mark 20.
                    constexpr int kWidth = 41;
                    auto at = [&](double v) {
                        return static_cast<int>(std::lround(s.Position(v) * (kWidth - 1)));
                    };
                    std::string bar(kWidth, '-');
                    // Position clamps to 0..1, so every index stays within the 41 marks, even for
                    // a CG outside the scale.
                    for (int i = at(s.forward); i <= at(s.aft); ++i) bar[static_cast<size_t>(i)] = '=';
                    bar[static_cast<size_t>(at(s.cg))] = '|';
                    out.push_back(s.minText + "  [" + bar + "]  " + s.maxText);
                    break;
                }
            }
        }
    }
    return out;
}
