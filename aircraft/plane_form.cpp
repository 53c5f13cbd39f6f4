/*
 * Converts between a CPlane and the editor's text form, and keeps the editor's copy of the
 * aircraft list. PlaneToForm writes each value in the plane's own units. StorePlaneForm reads the
 * texts back in dialog order, stopping at the first field that fails, runs CheckCgLimits, and only
 * then writes everything into the plane, so a failed check leaves the plane untouched. Every check
 * reports through PlaneFormCheck, whose message and field tell the dialog what to show and where
 * to focus. The list functions add in case-insensitive name order, replace in place and remove;
 * adding and changing refuse a name another entry has.
 */
#include "aircraft/plane_form.h"

#include "aircraft/aircraft_strings.h"
#include "platform/encoding.h"
#include "platform/rounding.h"
#include "platform/string_table.h"

namespace {

// The one place a failing PlaneFormCheck is built: ok false, with the message and the field to
// focus.
PlaneFormCheck fail(std::string message, PlaneField field) { return {false, std::move(message), field}; }

// Reads one field into `out`; on failure fills `check` and returns false. An
// unchanged field keeps `stored`, the value it showed.
bool readField(const FieldRule& rule, const std::string& text, int unit, double stored, PlaneField field,
               double& out, PlaneFormCheck& check, int massUnit = DIM_UNKNOWN) {
    // Passing `stored` lets an unchanged text give back the exact value it was written from;
    // `massUnit` matters only for the empty moment, whose unit combines arm and mass.
    const PlainFieldValue<double> v = ReadRuleFieldKeeping(rule, text, stored, unit, massUnit);
    if (!v) {
        check = fail(v.message, field);
        return false;
    }
    out = *v.value;
    return true;
}

}  // namespace

// Each number is written in the unit the plane records for it; speed and climb units are mapped to
// selector values first, while the fuel unit is used as stored.
PlaneForm PlaneToForm(const CPlane& p) {
    PlaneForm f;
    f.name = p.m_strName;
    f.speedUnit = SpeedUnitFor(p.m_nSpeedUnit);
    f.volumeUnit = p.m_nFuelUnit;
    f.climbUnit = ClimbUnitFor(p.m_nClimbUnit);
    f.climbSpeed = WriteField(FieldKind::Airspeed, p.m_fClimbSpeed, f.speedUnit);
    f.cruiseSpeed = WriteField(FieldKind::Airspeed, p.m_fCruiseSpeed, f.speedUnit);
    f.descentSpeed = WriteField(FieldKind::Airspeed, p.m_fDescentSpeed, f.speedUnit);
    f.climbFlow = WriteRuleField(PlaneRules::kFuelFlow, p.m_fClimbFlow, f.volumeUnit);
    f.cruiseFlow = WriteRuleField(PlaneRules::kFuelFlow, p.m_fCruiseFlow, f.volumeUnit);
    f.descentFlow = WriteRuleField(PlaneRules::kFuelFlow, p.m_fDescentFlow, f.volumeUnit);
    f.climbRate = WriteField(FieldKind::ClimbRate, p.m_fClimbRate, f.climbUnit);
    f.descentRate = WriteField(FieldKind::ClimbRate, p.m_fDescentRate, f.climbUnit);
    // NOVALUE_SHORT marks a cost that has no value, so it is written differently from a number.
    f.cost = WriteWholeField(p.m_nCost, NOVALUE_SHORT);
    f.cgArmUnit = p.m_nCgArmUnit;
    f.cgMassUnit = p.m_nCgMassUnit;
    // Row 0 of the CG arrays holds the MTOW limits, row 1 the TOW limits.
    f.mtowMass = WriteField(FieldKind::Mass, p.m_fCgMass[0], f.cgMassUnit);
    f.mtowForward = WriteField(FieldKind::Arm, p.m_fCgForward[0], f.cgArmUnit);
    f.mtowAft = WriteField(FieldKind::Arm, p.m_fCgAft[0], f.cgArmUnit);
    f.towMass = WriteField(FieldKind::Mass, p.m_fCgMass[1], f.cgMassUnit);
    f.towForward = WriteField(FieldKind::Arm, p.m_fCgForward[1], f.cgArmUnit);
    f.towAft = WriteField(FieldKind::Arm, p.m_fCgAft[1], f.cgArmUnit);
    f.emptyMass = WriteField(FieldKind::Mass, p.m_fEmptyMass, f.cgMassUnit);
    f.emptyMoment = WriteField(FieldKind::Moment, p.m_fEmptyMoment, f.cgArmUnit);
    return f;
}

// The checks run in this order and the first failure wins: with an MTOW mass of 1000 and a TOW
// mass of 1100, only MtowMass is reported even if the arms are also out of order.
PlaneFormCheck CheckCgLimits(double mtowMass, double towMass, double mtowForward, double mtowAft,
                             double towForward, double towAft, double emptyMass) {
    if (mtowMass < towMass) return fail(LoadStr(kStrCgMtowMissing), PlaneField::MtowMass);
    if (mtowForward > mtowAft) return fail(FormatStr(kStrCgArmOrder, mtowForward, mtowAft), PlaneField::MtowForward);
    if (towForward > towAft) return fail(FormatStr(kStrCgArmOrder, towForward, towAft), PlaneField::TowForward);
    if (emptyMass > towMass) {
        // Both masses are cut to whole numbers for the message: an empty mass of 1042.7 shows as
        // 1042.
        return fail(FormatStr(kStrCgEmptyTooHeavy, static_cast<long>(truncateToLong(emptyMass)),
                              static_cast<long>(truncateToLong(towMass))),
                    PlaneField::EmptyMass);
    }
    return {};
}

PlaneFormCheck StorePlaneForm(const PlaneForm& f, CPlane& plane) {
    using namespace PlaneRules;
    PlaneFormCheck check;
    double climbSpeed, cruiseSpeed, descentSpeed, climbFlow, cruiseFlow, descentFlow, climbRate, descentRate;
    double mtowMass, mtowForward, mtowAft, towMass, towForward, towAft, emptyMass, emptyMoment;
    // The || chain stops at the first failing field; that call of readField has already filled
    // `check`, so nothing later is read.
    if (!readField(kSpeed, f.climbSpeed, f.speedUnit, plane.m_fClimbSpeed, PlaneField::ClimbSpeed, climbSpeed, check) ||
        !readField(kSpeed, f.cruiseSpeed, f.speedUnit, plane.m_fCruiseSpeed, PlaneField::CruiseSpeed, cruiseSpeed, check) ||
        !readField(kSpeed, f.descentSpeed, f.speedUnit, plane.m_fDescentSpeed, PlaneField::DescentSpeed, descentSpeed, check) ||
        !readField(kFuelFlow, f.climbFlow, f.volumeUnit, plane.m_fClimbFlow, PlaneField::ClimbFlow, climbFlow, check) ||
        !readField(kFuelFlow, f.cruiseFlow, f.volumeUnit, plane.m_fCruiseFlow, PlaneField::CruiseFlow, cruiseFlow, check) ||
        !readField(kFuelFlow, f.descentFlow, f.volumeUnit, plane.m_fDescentFlow, PlaneField::DescentFlow, descentFlow, check) ||
        !readField(kRate, f.climbRate, f.climbUnit, plane.m_fClimbRate, PlaneField::ClimbRate, climbRate, check) ||
        !readField(kRate, f.descentRate, f.climbUnit, plane.m_fDescentRate, PlaneField::DescentRate, descentRate, check)) {
        return check;
    }
    // The cost is a whole number between kCostMin and kCostMax, read without the keep-unchanged
    // rule of the other fields.
    const PlainFieldValue<long long> cost = ReadIntegerField(f.cost, kCostMin, kCostMax);
    if (!cost) return fail(cost.message, PlaneField::Cost);
    // Checked after the cost so the errors follow the dialog's order from top to bottom.
    if (!readField(kCgMass, f.mtowMass, f.cgMassUnit, plane.m_fCgMass[0], PlaneField::MtowMass, mtowMass, check) ||
        !readField(kCgArm, f.mtowForward, f.cgArmUnit, plane.m_fCgForward[0], PlaneField::MtowForward, mtowForward, check) ||
        !readField(kCgArm, f.mtowAft, f.cgArmUnit, plane.m_fCgAft[0], PlaneField::MtowAft, mtowAft, check) ||
        !readField(kCgMass, f.towMass, f.cgMassUnit, plane.m_fCgMass[1], PlaneField::TowMass, towMass, check) ||
        !readField(kCgArm, f.towForward, f.cgArmUnit, plane.m_fCgForward[1], PlaneField::TowForward, towForward, check) ||
        !readField(kCgArm, f.towAft, f.cgArmUnit, plane.m_fCgAft[1], PlaneField::TowAft, towAft, check) ||
        !readField(kEmptyMass, f.emptyMass, f.cgMassUnit, plane.m_fEmptyMass, PlaneField::EmptyMass, emptyMass, check) ||
        !readField(kEmptyMoment, f.emptyMoment, f.cgArmUnit, plane.m_fEmptyMoment, PlaneField::EmptyMoment, emptyMoment, check,
                   f.cgMassUnit)) {
        return check;
    }
    // All CG values share f.cgMassUnit and f.cgArmUnit, as CheckCgLimits needs.
    check = CheckCgLimits(mtowMass, towMass, mtowForward, mtowAft, towForward, towAft, emptyMass);
    if (!check) return check;

    // Nothing is written to `plane` before this point, so any failure above leaves it as it was.
    plane.m_strName = FitPlaneName(f.name);
    // The selectors are turned back into the unit codes the plane stores, reversing SpeedUnitFor
    // and ClimbUnitFor in PlaneToForm.
    plane.m_nSpeedUnit = static_cast<int16_t>(DistanceUnitFor(f.speedUnit));
    plane.m_nClimbUnit = static_cast<int16_t>(AltitudeUnitFor(f.climbUnit));
    plane.m_nFuelUnit = static_cast<int16_t>(f.volumeUnit);
    plane.m_fClimbSpeed = static_cast<float>(climbSpeed);
    plane.m_fCruiseSpeed = static_cast<float>(cruiseSpeed);
    plane.m_fDescentSpeed = static_cast<float>(descentSpeed);
    plane.m_fClimbFlow = static_cast<float>(climbFlow);
    plane.m_fCruiseFlow = static_cast<float>(cruiseFlow);
    plane.m_fDescentFlow = static_cast<float>(descentFlow);
    plane.m_fClimbRate = static_cast<float>(climbRate);
    plane.m_fDescentRate = static_cast<float>(descentRate);
    plane.m_nCost = static_cast<int16_t>(*cost.value);
    plane.m_nCgArmUnit = static_cast<int16_t>(f.cgArmUnit);
    plane.m_nCgMassUnit = static_cast<int16_t>(f.cgMassUnit);
    plane.m_fCgMass = {static_cast<float>(mtowMass), static_cast<float>(towMass)};
    plane.m_fCgForward = {static_cast<float>(mtowForward), static_cast<float>(towForward)};
    plane.m_fCgAft = {static_cast<float>(mtowAft), static_cast<float>(towAft)};
    plane.m_fEmptyMass = static_cast<float>(emptyMass);
    plane.m_fEmptyMoment = static_cast<float>(emptyMoment);
    // A stored form always holds both CG rows, whatever the record had before.
    plane.m_nCgRows = CPlane::kCgRows;
    return {};
}

std::string MomentUnitLabel(int armUnit, int massUnit) {
    // Arm unit name first, then mass unit name, giving labels such as "mkg".
    return std::string(UnitName(armUnit)) + UnitName(massUnit);
}

// ---- the list copy ------------------------------------------------------------------------------

bool PlaneNameTaken(const std::vector<CPlane>& list, const std::string& name, int except) {
    for (size_t i = 0; i < list.size(); ++i) {
        // With the default `except` of -1 no index is skipped, so every entry is compared.
        if (static_cast<int>(i) != except && list[i].m_strName == name) return true;
    }
    return false;
}

// The duplicate check is case-sensitive while the order ignores case, so "cessna" can be added
// beside "Cessna". The <= 0 places a new entry after any that compare equal ignoring case.
// Example: adding "beta" to "Alpha", "Cessna" passes "Alpha", stops at "Cessna" and inserts at
// index 1.
PlaneFormCheck AddPlane(std::vector<CPlane>& list, const CPlane& plane, int& index) {
    if (PlaneNameTaken(list, plane.m_strName)) return fail(LoadStr(kStrDuplicateName), PlaneField::Name);
    size_t at = 0;
    while (at < list.size() && compareNoCase(list[at].m_strName, plane.m_strName) <= 0) ++at;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), plane);
    index = static_cast<int>(at);
    return {};
}

PlaneFormCheck ChangePlane(std::vector<CPlane>& list, int index, const CPlane& plane) {
    // An index outside the list fails with an empty message and no field to focus.
    if (index < 0 || index >= static_cast<int>(list.size())) return fail({}, PlaneField::None);
    // Excluding `index` lets an entry keep its own name.
    if (PlaneNameTaken(list, plane.m_strName, index)) return fail(LoadStr(kStrDuplicateName), PlaneField::Name);
    // The entry is replaced in place without re-sorting, even if the new name sorts elsewhere.
    list[static_cast<size_t>(index)] = plane;
    return {};
}

int RemovePlane(std::vector<CPlane>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) {
        list.erase(list.begin() + index);
    }
    if (list.empty()) return -1;
    // Example: with three entries, removing index 0 leaves two and gives max(0, min(-1, 1)) = 0;
    // removing index 2 gives min(1, 1) = 1. An index outside the list removes nothing but still
    // yields a selection.
    return std::max(0, std::min(index - 1, static_cast<int>(list.size()) - 1));
}
