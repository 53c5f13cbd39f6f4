/*
 * Edits one waypoint's name and planned altitude with its unit. The constructor copies the
 * waypoint into nameValue_, altitudeValue_ and unitValue_ and binds them to the controls, and
 * Apply writes them back.
 */
#include "route/ui/waypoint_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CWaypointDlg::CWaypointDlg(CWayPoint& waypoint, QWidget* parent)
    : CDimDialog(QStringLiteral("Wegpunkt"), parent), waypoint_(waypoint) {
    nameValue_ = waypoint.ShownText();
    altitudeValue_ = waypoint.GetPlannedAltitude();
    unitValue_ = waypoint.GetAltitudeUnit();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = NewEdit(17);
    altitude_ = NewEdit(7);
    unit_ = NewUnitSelector(PARAM_ALTITUDE);
    auto* altitudeRow = new QHBoxLayout;
    altitudeRow->addWidget(altitude_);
    altitudeRow->addWidget(unit_);
    altitudeRow->addStretch();
    form->addRow(QStringLiteral("Name:"), name_);
    form->addRow(QStringLiteral("Flughöhe:"), altitudeRow);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons());
    Text(name_, nameValue_).MaxChars(static_cast<int>(CLocation::kNameChars));
    UnitSelector(unit_, unitValue_);
    // The altitude must be given, must lie between -5000 and 60000, and is read with the unit
    // chosen in unit_.
    Field(altitude_, FieldKind::Altitude, altitudeValue_).Unit(unit_).Required().Range(-5000, 60000);
    SetHelpText(name_, QStringLiteral("Der Name des Wegpunkts, höchstens 17 Zeichen."));
    SetHelpText(altitude_, QStringLiteral("Die geplante Flughöhe auf dem Weg zu diesem Wegpunkt."));
    SetHelpText(unit_, QStringLiteral("Die Einheit der Flughöhe."));
    ShowFields();
}

void CWaypointDlg::Apply() {
    // An empty name leaves the whole waypoint unchanged, its altitude and unit included.
    if (nameValue_.empty()) return;
    waypoint_.SetName(nameValue_);
    waypoint_.SetAltitudeUnit(unitValue_);
    waypoint_.SetPlannedAltitude(altitudeValue_);
}
