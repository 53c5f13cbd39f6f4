/*
 * Builds the load dialog: a mass grid of five seat rows and five baggage compartments in one
 * selectable unit, and three tank fills with a choice between maximal and partial fuel. The
 * constructor copies the document's values into v_ and registers each edit with Field, together
 * with the v_ member it shows, its kind, its unit selector and its range. Apply then turns the
 * radio choice into the fills and hands the values back to the CLoadDoc, marking it modified.
 */
#include "aircraft/ui/load_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "aircraft/ui/load_arms_dialog.h"
#include "aircraft/ui/load_tanks_dialog.h"
#include "aircraft/ui/plane_dialog.h"

namespace {

// Ranges in kg; seat row 1 holds at least the pilot.
constexpr double kPilotMin = 30, kSeatMax = 200, kBaggageMax = 100;

}  // namespace

CLoadDialog::CLoadDialog(CLoadDoc& load, QWidget* parent)
    : CDimDialog(QStringLiteral("Beladung"), parent), load_(load), v_(load.GetValues()) {
    // maximal_ is the value the radio buttons are bound to below: 1 for "Maximal", 0 for
    // "Auslastung".
    maximal_ = v_.IsMaximal() ? 1 : 0;
    auto* layout = new QVBoxLayout(this);

    // The masses.
    auto* massBox = new QGroupBox(QStringLiteral("Zuladung"), this);
    auto* grid = new QGridLayout(massBox);
    c_.massUnit = NewUnitSelector(PARAM_MASS);
    auto* unitLabel = new QLabel(QStringLiteral("Masse in:"), massBox);
    unitLabel->setBuddy(c_.massUnit);
    grid->addWidget(unitLabel, 0, 0);
    grid->addWidget(c_.massUnit, 0, 1, 1, 2);
    // Column headings 1 to 5 above the seat and baggage edits.
    for (int i = 0; i < 5; ++i)
        grid->addWidget(new QLabel(QString::number(i + 1), massBox), 1, i + 1, Qt::AlignHCenter);
    auto* seatLabel = new QLabel(QStringLiteral("Sitzreihe:"), massBox);
    auto* baggageLabel = new QLabel(QStringLiteral("Gepäckabteil:"), massBox);
    grid->addWidget(seatLabel, 2, 0);
    grid->addWidget(baggageLabel, 3, 0);
    for (int i = 0; i < 5; ++i) {
        c_.seat[i] = NewEdit(4);
        c_.baggage[i] = NewEdit(4);
        grid->addWidget(c_.seat[i], 2, i + 1);
        grid->addWidget(c_.baggage[i], 3, i + 1);
        SetHelpText(c_.seat[i], QStringLiteral("Masse der Personen in dieser Sitzreihe. In der ersten Reihe "
                                               "sitzt mindestens der Pilot (30 bis 200 kg)."));
        SetHelpText(c_.baggage[i], QStringLiteral("Masse des Gepäcks in diesem Gepäckabteil (bis 100 kg)."));
    }
    // The row labels point at the first column, so their shortcut moves to row 1 or compartment 1.
    seatLabel->setBuddy(c_.seat[0]);
    baggageLabel->setBuddy(c_.baggage[0]);
    SetHelpText(c_.massUnit, QStringLiteral("Einheit, in der die Massen eingegeben werden."));
    layout->addWidget(massBox);

    // The fuel.
    auto* fuelBox = new QGroupBox(QStringLiteral("Treibstoffvorrat"), this);
    auto* fuelGrid = new QGridLayout(fuelBox);
    c_.maximal = new QRadioButton(QStringLiteral("Maximal"), fuelBox);
    c_.partial = new QRadioButton(QStringLiteral("Auslastung (%)"), fuelBox);
    fuelGrid->addWidget(c_.maximal, 0, 0);
    fuelGrid->addWidget(c_.partial, 1, 0);
    for (int t = 0; t < 3; ++t) {
        c_.fill[t] = NewEdit(4);
        fuelGrid->addWidget(new QLabel(QStringLiteral("Tank %1").arg(t + 1), fuelBox), 0, t + 1,
                            Qt::AlignHCenter);
        fuelGrid->addWidget(c_.fill[t], 1, t + 1);
        SetHelpText(c_.fill[t],
                    QStringLiteral("Füllung dieses Tanks in Prozent seines Volumens (0 bis 100)."));
    }
    SetHelpText(c_.maximal, QStringLiteral("Alle Tanks werden der Reihe nach gefüllt, soweit es die maximale "
                                           "Abflugmasse erlaubt."));
    SetHelpText(c_.partial, QStringLiteral("Die Tanks sind so weit gefüllt, wie rechts angegeben."));
    layout->addWidget(fuelBox);
    // "Maximal" needs no fills; "Auslastung" asks for them.
    connect(c_.maximal, &QRadioButton::clicked, this, [this] {
        // Clearing the edits shows that "Maximal" uses no fills; Apply ignores them then.
        for (QLineEdit* e : c_.fill) e->clear();
    });
    connect(c_.partial, &QRadioButton::clicked, this, [this] {
        c_.fill[0]->setFocus();
        c_.fill[0]->selectAll();
    });

    UnitSelector(c_.massUnit, v_.massUnit);
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<size_t>(i);
        // Only the first seat row is required, and its lower limit of kPilotMin makes room for at
        // least the pilot; the other rows may be 0.
        Field(c_.seat[i], FieldKind::Mass, v_.seat[k])
            .Unit(c_.massUnit)
            .Required(i == 0)
            .Range(i == 0 ? kPilotMin : 0, kSeatMax);
    }
    for (int i = 0; i < 5; ++i)
        Field(c_.baggage[i], FieldKind::Mass, v_.baggage[static_cast<size_t>(i)])
            .Unit(c_.massUnit)
            .Range(0, kBaggageMax);
    // Maps each button to the value maximal_ takes when it is chosen.
    Radio(maximal_, {{c_.maximal, 1}, {c_.partial, 0}});
    for (int t = 0; t < 3; ++t)
        Field(c_.fill[t], FieldKind::TankFill, v_.fill[static_cast<size_t>(t)]).Range(0, 1);

    layout->addWidget(MakeOkCancelButtons());
    ShowFields();
}

void CLoadDialog::Apply() {
    LoadValues values = v_;
    // A maximal load is stored as three NOVALUE_FILL fills, which is what IsMaximal reports.
    if (maximal_) {
        values.fill.fill(NOVALUE_FILL);
    } else if (values.IsMaximal()) {
        // "Auslastung" without any fill means empty tanks; stored as three
        // empty fills it would read as "Maximal".
        values.fill.fill(0.0f);
    }
    // The values are set before the modified flag, so the document is marked only after it holds
    // the new load.
    load_.SetValues(values);
    load_.SetModifiedFlag();
}
