/*
 * Builds the flight plan items from the route, the aircraft, the load and the flight log
 * computation, and decides what the form shows and what is kept as typed. AutomaticItems is the
 * one fill: it reads waypoints after the route computation has been prepared, then restores the
 * computation and puts back the route's modified flag as it found it. ShownItems lays the fill's
 * route items, and then the route's typed values, over either the fill or the document's items,
 * depending on manual mode. StoreEditedItems compares an edited form with a fresh fill to decide
 * what is kept per route, and SetFlightPlanAutomatic drops those values again.
 */
#include "views/flight_plan_fill.h"

#include <cmath>
#include <cstdlib>

#include "aircraft/load_doc.h"
#include "aircraft/met_doc.h"
#include "aircraft/plane.h"
#include "aircraft/weight_balance.h"
#include "core/units.h"
#include "platform/numtext.h"
#include "platform/rounding.h"
#include "route/route_calc.h"
#include "route/way_doc.h"

namespace {

// The altitude in feet that the computation wrote into a waypoint; none for
// the no-value marker.
bool altitudeFeet(const CWayPoint& wp, long& feet) {
    const int32_t value = wp.GetAltitudeFeet();
    // Zero counts as no altitude as well as the marker, so a waypoint left at 0 ft never starts or
    // ends a level change in AutomaticRouteText.
    if (value == NOVALUE_ALTITUDE || value == 0) return false;
    feet = value;
    return true;
}

long hundreds(long feet) {
    // Feet to hundreds of feet for the A levels of item 15: 4500 ft gives 45, written "A045" by
    // "%03ld".
    return static_cast<long>(addHalfTruncate(static_cast<double>(feet) / 100.0));
}

std::string identOrName(const CWayPoint& wp) {
    // A waypoint without an ident is written by its name.
    return wp.GetIdent().empty() ? wp.GetName() : wp.GetIdent();
}

bool isFreePoint(const CWayPoint& wp) {
    // A user waypoint without an ident has no designator, so AutomaticRouteText writes its
    // position instead.
    return wp.GetIdent().empty() && wp.GetType() == WP_USER;
}

// The aerodrome of a waypoint for items 13 and 16: its ident, or "ZZZZ"
// with the indicator and the name appended to item 18.
std::string aerodrome(const CWayPoint& wp, const char* indicator, std::string& other) {
    if (!wp.GetIdent().empty()) return wp.GetIdent();
    other += strFormat(" %s/%s", indicator, wp.GetName().empty() ? "????" : wp.GetName().c_str());
    return "ZZZZ";
}

void copyRouteItems(FlightPlanItems& to, const FlightPlanItems& from) {
    // Speed and item 18 count as route items here because both live in the route's flight-plan
    // block; departure, destination and total EET follow the route through the document's entry
    // table.
    to.departure = from.departure;
    to.destination = from.destination;
    to.route = from.route;
    to.totalEet = from.totalEet;
    to.alternates = from.alternates;
    to.other = from.other;
    to.speed = from.speed;
}

// The entries typed for the route replace their automatic values.
void applyRouteEntries(FlightPlanItems& items, const CFlightPlanDoc& doc, const CWayDoc* route) {
    if (!route) return;
    // The block's values replace the fill only while the route's manual flag is set; an unset flag
    // means the block holds nothing typed.
    if (route->IsFlightPlanManual()) {
        items.speed = route->GetFlightPlanSpeed();
        items.route = route->GetFlightPlanRoute();
        items.alternates[0] = route->GetFlightPlanAlternate(1);
        items.alternates[1] = route->GetFlightPlanAlternate(2);
        items.other = route->GetFlightPlanOther();
    }
    // The lookup uses the route's path; an unsaved route has an empty path, so its entry sits
    // under the empty key until RefreshFlightPlan moves it.
    if (const FlightPlanRouteEntry* entry = doc.FindRouteEntry(route->GetPathName())) {
        items.departure = entry->departure;
        items.destination = entry->destination;
        items.totalEet = entry->totalEet;
    }
}

}  // namespace

int PersonsOnBoard(const CLoadDoc& load) {
    int persons = 0;
    // Each seat row's mass is converted from the load's unit to kg and a negative mass is skipped.
    // Example: 80 kg counts 1, 150 kg counts 2, 30 kg counts none.
    for (int16_t mass : load.m_nSeat) {
        if (mass < 0) continue;
        const double kg = ConvertMass(mass, load.m_nMassUnit, DIM_KG);
        if (kg > 110.0)
            persons += 2;
        else if (kg > 40.0)
            persons += 1;
    }
    return persons;
}

int MinutesToHhmm(double minutes) {
    // Zero, negative, NaN and infinite minutes all give 0, the form's empty time.
    if (!std::isfinite(minutes) || minutes <= 0) return 0;
    const TimeParts t = SplitMinutes(minutes);
    // SplitMinutes' parts are packed as hours times 100 plus minutes, so the value reads as hhmm.
    return t.hours * 100 + t.minutes;
}

std::string FormPosition(double lat, double lon) {
    auto split = [](double value, int& degrees, int& minutes) {
        // Rounding is done on the total minutes, so a value that rounds up to a full degree
        // carries into the degrees and the minutes stay 0 to 59. Example: 47.5 degrees is 2850
        // minutes, giving 47 and 30, and "4730N".
        const long long total = floorHalf(std::fabs(value) * 60.0);  // whole minutes
        degrees = static_cast<int>(total / 60);
        minutes = static_cast<int>(total % 60);
    };
    int latDeg = 0, latMin = 0, lonDeg = 0, lonMin = 0;
    split(lat, latDeg, latMin);
    split(lon, lonDeg, lonMin);
    // The sign only picks the hemisphere letter; degrees come from the absolute value. Longitude
    // gets three degree digits: 8.25 degrees east gives "00815E".
    return strFormat("%02d%02d%c%03d%02d%c", latDeg, latMin, lat < 0 ? 'S' : 'N', lonDeg, lonMin,
                     lon < 0 ? 'W' : 'E');
}

std::string AutomaticRouteText(CWayDoc& route, const CPlane* plane) {
    const int count = route.GetCount();
    // With fewer than three waypoints nothing lies between departure and destination, so item 15
    // has no points.
    if (count < 3) return {};
    std::vector<CWayPoint> points(static_cast<size_t>(count));
    if (plane) {
        // The altitudes in feet and the airspeeds as the computation sets them.
        CRouteCalc& calc = route.GetCalc();
        // Prepare sets the computed altitudes and airspeeds that GetAt copies out, and
        // RestoreModified must follow so the route keeps its own values; without an aircraft the
        // stored values are read.
        calc.Prepare(*plane);
        for (int i = 0; i < count; ++i) route.GetAt(i, points[static_cast<size_t>(i)]);
        calc.RestoreModified();
    } else {
        for (int i = 0; i < count; ++i) route.GetAt(i, points[static_cast<size_t>(i)]);
    }
    std::string text;
    for (int i = 1; i + 1 < count; ++i) {
        const CWayPoint& wp = points[static_cast<size_t>(i)];
        const CWayPoint& next = points[static_cast<size_t>(i + 1)];
        const CWayPoint& previous = points[static_cast<size_t>(i - 1)];
        long here = 0, after = 0, before = 0;
        const bool hasHere = altitudeFeet(wp, here);
        // A change starts where the next waypoint has a different known altitude and ends where
        // the previous one differs; i >= 2 keeps the departure aerodrome's altitude out of the end
        // test.
        const bool startsChange = hasHere && altitudeFeet(next, after) && after != here;
        const bool endsChange = i >= 2 && hasHere && altitudeFeet(previous, before) && before != here;
        text += ' ';
        // Example: waypoint X at 4500 ft, next at 6500 ft with 110 kt gives " C/X/N0110A045A065",
        // the speed taken from the next waypoint. A change end is written as position followed by
        // "D/...", of which routePointsFromText keeps only the position.
        if (startsChange)
            text += strFormat("C/%s/N%04dA%03ldA%03ld", identOrName(wp).c_str(), next.GetTrueAirspeed(),
                              hundreds(here), hundreds(after));
        else if (isFreePoint(wp))
            text += FormPosition(wp.m_dLat, wp.m_dLon);
        else if (endsChange)
            text += FormPosition(wp.m_dLat, wp.m_dLon) +
                    strFormat("D/%s/N%04dA%03ldA%03ld", identOrName(wp).c_str(), wp.GetTrueAirspeed(),
                              hundreds(before), hundreds(here));
        else
            text += identOrName(wp);
    }
    return text;
}

FlightPlanItems AutomaticItems(const FlightPlanItems& start, const FlightPlanSources& s, std::string* armMessage) {
    FlightPlanItems items = start;
    items.other.clear();  // item 18 is built from empty at every fill
    CWayDoc* route = s.route;
    const int count = route ? route->GetCount() : 0;
    // The computation below may mark the route as modified; the flag is put back at the end so
    // that a fill alone does not ask to save the route.
    const bool wasModified = route && route->IsModified();

    if (count == 0) {
        // Nothing of another route stays on an empty one.
        items.departure.clear();
        items.destination.clear();
        items.route.clear();
        items.alternates = {};
        items.totalEet = 0;
    } else {
        CWayPoint first, last;
        route->GetAt(0, first);
        route->GetAt(count - 1, last);
        // Departure and destination are appended to item 18 first, then the alternates, then TYP,
        // which fixes their order in the rebuilt text.
        items.departure = aerodrome(first, "DEP", items.other);
        items.destination = aerodrome(last, "DEST", items.other);
        items.route = AutomaticRouteText(*route, s.plane);
        for (int which = 1; which <= 2; ++which) {
            CWayPoint alternate;
            std::string& text = items.alternates[static_cast<size_t>(which - 1)];
            text.clear();
            // An alternate is written only when the route has the alternates option, the slot
            // exists and it has a name or an ident; otherwise its cleared text stays empty.
            if (!route->HasOption(RTE_ALTERNATES) || !route->GetAlternate(which, alternate)) continue;
            if (alternate.GetName().empty() && alternate.GetIdent().empty()) continue;
            text = aerodrome(alternate, "ALTN", items.other);
        }
    }

    if (const CPlane* plane = s.plane) {
        const CPlaneFlightPlan& fp = plane->m_FlightPlan;
        items.ident = fp.m_strIdent;
        items.aircraftType = fp.m_strType;
        if (items.aircraftType.empty()) {
            items.aircraftType = "ZZZZ";
            items.other += strFormat(" TYP/%s", plane->m_strName.empty() ? "????" : plane->m_strName.c_str());
        }
        // Cruise speed in the aircraft's unit family: km-based aircraft file K in km/h, all others
        // N in knots, so 185 km/h gives "K0185" and 100 kt "N0100".
        if (plane->m_nSpeedUnit == DIM_KM)
            items.speed = strFormat("K%04lld", floorHalf(plane->GetSpeed(FlightPhase::Cruise, DIM_KMH)));
        else
            items.speed = strFormat("N%04lld", floorHalf(plane->GetSpeed(FlightPhase::Cruise, DIM_KT)));
        items.equipment = fp.m_strEquipment;
        // Transponder indexes outside the five list entries fall back to 4, "C" in
        // kTransponderTexts. Below, wake 'H' and 'M' map to indexes 0 and 1; any other category
        // gives 2, "L".
        items.transponder = fp.m_nTransponder >= 0 && fp.m_nTransponder < 5 ? fp.m_nTransponder : 4;
        const char wake = plane->GetWakeCategory();
        items.wake = wake == 'H' ? 0 : wake == 'M' ? 1 : 2;
        items.radioUhf = fp.m_bRadioUhf ? 1 : 0;
        items.radioVhf = fp.m_bRadioVhf ? 1 : 0;
        items.radioElba = fp.m_bBeacon ? 1 : 0;
        items.markings = fp.m_strMarkings;
    }

    const CLoadDoc defaultLoad;
    // Without a load the default-constructed load is used, so persons and the lever-arm check
    // still get values.
    const CLoadDoc& load = s.load ? *s.load : defaultLoad;
    items.persons = PersonsOnBoard(load);

    // Without an aircraft there is no flight time: nothing of another route stays.
    if (!s.plane) items.totalEet = 0;
    if (s.plane && count > 0) {
        // A loaded position without lever arm stops both computations: EET and endurance keep
        // their start values and only the message is reported.
        const MissingArm missing = FindMissingArm(*s.plane, load.GetValues());
        if (missing) {
            if (armMessage) *armMessage = MissingArmMessage(missing);
        } else {
            const CMetDoc calm;
            const CMetDoc& weather = s.weather ? *s.weather : calm;
            CRouteCalc& calc = route->GetCalc();
            // The total EET is the time of the route legs alone.
            calc.Prepare(*s.plane);
            calc.ComputeLegs();
            if (calc.IsTotalTimeKnown()) items.totalEet = MinutesToHhmm(calc.GetTotalTime());
            calc.RestoreModified();
            calc.Prepare(*s.plane);
            if (calc.Compute(*s.plane, weather, load)) {
                const PerformanceResults& r = calc.GetResults().m_Performance;
                // Without a fuel flow the endurance keeps its start value.
                if (!r.noFuelFlow) items.endurance = MinutesToHhmm(r.fuel.safeMinutes + r.fuel.reserveMinutes);
            }
            calc.RestoreModified();
        }
    }
    if (route && route->IsModified() != wasModified) route->SetModifiedFlag(wasModified);
    return items;
}

FlightPlanItems ShownItems(const CFlightPlanDoc& doc, const FlightPlanSources& sources, std::string* armMessage) {
    // The fill starts from the document's items, so general items it does not set (level, time,
    // most of item 19) keep the document's values in both modes.
    const FlightPlanItems automatic = AutomaticItems(doc.m_Items, sources, armMessage);
    FlightPlanItems shown = doc.m_bManual ? doc.m_Items : automatic;
    // Even in manual mode the route items come from the fill, so nothing of another route shows;
    // this route's typed values are laid over them next.
    copyRouteItems(shown, automatic);
    applyRouteEntries(shown, doc, sources.route);
    return shown;
}

void RefreshFlightPlan(CFlightPlanDoc& doc, const FlightPlanSources& sources, std::string* armMessage) {
    // Entries typed for a route before it had a file follow it to its file:
    // they are dropped when the route is replaced, so a route that has a
    // path while they exist has just been saved.
    if (sources.route && !sources.route->GetPathName().empty()) {
        const std::string& path = sources.route->GetPathName();
        // The unsaved entry moves only when the path has no entry of its own; otherwise both stay
        // in the table.
        if (const FlightPlanRouteEntry* unsaved = doc.FindRouteEntry(std::string());
            unsaved && !doc.FindRouteEntry(path)) {
            const FlightPlanRouteEntry entry = *unsaved;
            doc.EraseRouteEntry(std::string());
            doc.SetRouteEntry(path, entry);
        }
    }
    // The items are overwritten without SetModifiedFlag or UpdateAllViews.
    doc.m_Items = ShownItems(doc, sources, armMessage);
}

bool StoreEditedItems(CFlightPlanDoc& doc, const FlightPlanSources& sources, const FlightPlanItems& edited) {
    // A fresh fill, without the arm message, is the reference: what equals it is not kept as
    // typed.
    FlightPlanItems automatic = AutomaticItems(doc.m_Items, sources);
    // Any difference, general or route item, counts; in manual mode the flag simply stays set, and
    // only SetFlightPlanAutomatic clears it.
    const bool differs = !(edited == automatic);
    const bool switchToManual = differs && !doc.m_bManual;
    if (switchToManual) doc.m_bManual = 1;
    if (CWayDoc* route = sources.route) {
        // Speed, route, alternates and item 18 are stored together: if any of them differs, all
        // four go into the block and its manual flag is set; if none differs, a set flag is
        // cleared so the fill's values show again.
        const bool blockTyped = edited.speed != automatic.speed || edited.route != automatic.route ||
                                edited.alternates != automatic.alternates || edited.other != automatic.other;
        if (blockTyped) {
            route->SetFlightPlanSpeed(edited.speed);
            route->SetFlightPlanRoute(edited.route);
            route->SetFlightPlanAlternate(1, edited.alternates[0]);
            route->SetFlightPlanAlternate(2, edited.alternates[1]);
            route->SetFlightPlanOther(edited.other);
            route->SetFlightPlanManual(true);
        } else if (route->IsFlightPlanManual()) {
            route->SetFlightPlanManual(false);
        }
        FlightPlanRouteEntry entry{edited.departure, edited.destination, edited.totalEet};
        // Departure, destination and total EET are kept or dropped as one entry: a single
        // differing value keeps all three.
        if (entry == FlightPlanRouteEntry{automatic.departure, automatic.destination, automatic.totalEet})
            doc.EraseRouteEntry(route->GetPathName());
        else
            doc.SetRouteEntry(route->GetPathName(), entry);
    }
    // All edited items, the route items included, become the document's items.
    doc.m_Items = edited;
    doc.SetModifiedFlag();
    doc.UpdateAllViews();
    return switchToManual;
}

void SetFlightPlanAutomatic(CFlightPlanDoc& doc, CWayDoc* route) {
    // Only the current route's block flag and entry are dropped; entries of other routes stay in
    // the table. Taking the route-changed flag clears the reminder about manual mode.
    doc.m_bManual = 0;
    if (route) {
        if (route->IsFlightPlanManual()) route->SetFlightPlanManual(false);
        doc.EraseRouteEntry(route->GetPathName());
    }
    doc.TakeRouteChanged();
    doc.SetModifiedFlag();
    doc.UpdateAllViews();
}
