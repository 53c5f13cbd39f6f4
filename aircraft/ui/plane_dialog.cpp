/*
 * Builds and runs the aircraft database editor. The constructor lays out the list, the performance
 * fields, the centre-of-gravity fields and the buttons, then shows the document's current entry.
 * Three pieces of state work together: list_ is a copy taken from the document, selection_ is the
 * shown index or -1, and shown_ is the aircraft behind the fields, including what the sub-editors
 * changed. StoreShown is the one path that writes the fields back. It runs before switching
 * entries, on "&Ändern" and in Validate, and it sets changed_ when the list entry differs. Apply
 * hands list_ and changed_ to the document, while reject cancels the document's editing.
 */
#include "aircraft/ui/plane_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/prompt.h"

namespace {

// QString::toStdString yields UTF-8, so the form receives the text as UTF-8 bytes.
std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// The label is parented to the given widget and made the buddy's label, so its mnemonic moves the
// focus to the buddy field.
QLabel* buddyLabel(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(qs(text), parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Replaces the default editors built in the header. An empty editor disables its button, and
// RunEditor also ignores an empty one. The buttons it enables are the ones the constructor
// created.
void CPlaneDialog::SetLoadEditors(PlaneRecordEditor arms, PlaneRecordEditor tanks) {
    armsEditor_ = std::move(arms);
    tanksEditor_ = std::move(tanks);
    c_.arms->setEnabled(static_cast<bool>(armsEditor_));
    c_.tanks->setEnabled(static_cast<bool>(tanksEditor_));
}

CPlaneDialog::CPlaneDialog(CPlaneDoc& doc, QWidget* parent)
    : CDimDialog(QStringLiteral("Flugzeugdatenbank"), parent), doc_(doc) {
    // The dialog edits only this copy; the document receives it again in Apply.
    doc_.CopyTo(list_);
    auto* layout = new QVBoxLayout(this);

    // The list and the name of the shown aircraft.
    {
        auto* column = new QVBoxLayout;
        c_.list = new QListWidget(this);
        c_.list->setSelectionMode(QAbstractItemView::SingleSelection);
        c_.name = NewEdit(12);
        // The record holds 11 characters.
        c_.name->setMaxLength(static_cast<int>(CPlane::kNameBytes) - 1);
        column->addWidget(buddyLabel("Ausgewähltes Flugzeug:", c_.list, this));
        column->addWidget(c_.list);
        column->addWidget(c_.name);
        SetHelp(c_.list, "plane.list");
        SetHelp(c_.name, "plane.name");

        auto* top = new QHBoxLayout;
        top->addLayout(column);

        // Speeds, fuel flows and rates of the three phases.
        auto* perf = new QGroupBox(this);
        auto* grid = new QGridLayout(perf);
        c_.speedUnit = NewUnitSelector(PARAM_SPEED);
        c_.volumeUnit = NewUnitSelector(PARAM_VOLUME);
        c_.climbUnit = NewUnitSelector(PARAM_CLIMB);
        grid->addWidget(new QLabel(QStringLiteral("Geschw."), perf), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Verbr./Std."), perf), 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Steigrate"), perf), 0, 3);
        grid->addWidget(c_.speedUnit, 1, 1);
        grid->addWidget(c_.volumeUnit, 1, 2);
        grid->addWidget(c_.climbUnit, 1, 3);
        SetHelp(c_.speedUnit, "plane.unit");
        SetHelp(c_.volumeUnit, "plane.unit");
        SetHelp(c_.climbUnit, "plane.unit");
        struct PhaseRow {
            const char* caption;
            QLineEdit** speed;
            QLineEdit** flow;
            QLineEdit** rate;
        };
        const PhaseRow phases[] = {{"Steigflug:", &c_.climbSpeed, &c_.climbFlow, &c_.climbRate},
                                   {"Reiseflug:", &c_.cruiseSpeed, &c_.cruiseFlow, nullptr},
                                   {"Sinkflug:", &c_.descentSpeed, &c_.descentFlow, &c_.descentRate}};
        // Rows 0 and 1 hold the headings and the unit selectors, so the phases start at row 2.
        // Cruise has no rate field, so climbRate and descentRate are the only rate edits.
        int row = 2;
        for (const PhaseRow& p : phases) {
            *p.speed = NewEdit(6);
            *p.flow = NewEdit(6);
            grid->addWidget(buddyLabel(p.caption, *p.speed, perf), row, 0);
            grid->addWidget(*p.speed, row, 1);
            grid->addWidget(*p.flow, row, 2);
            SetHelp(*p.speed, "plane.speed");
            SetHelp(*p.flow, "plane.flow");
            if (p.rate) {
                *p.rate = NewEdit(7);
                grid->addWidget(*p.rate, row, 3);
                SetHelp(*p.rate, "plane.rate");
            }
            ++row;
        }
        c_.cost = NewEdit(6);
        // After the three phases row is 5. The cost label spans two columns, and its edit sits in
        // the flow column.
        grid->addWidget(buddyLabel("Betriebskosten pro Stunde:", c_.cost, perf), row, 0, 1, 2);
        grid->addWidget(c_.cost, row, 2);
        SetHelp(c_.cost, "plane.cost");
        // The empty row 6 takes the extra height, so the rows above stay at the top.
        grid->setRowStretch(row + 1, 1);
        top->addWidget(perf);
        layout->addLayout(top);
    }

    // Centre-of-gravity limits and the empty aircraft.
    {
        auto* box = new QGroupBox(this);
        auto* grid = new QGridLayout(box);
        c_.cgArmUnit = NewUnitSelector(PARAM_ARM);
        c_.cgMassUnit = NewUnitSelector(PARAM_MASS);
        grid->addWidget(buddyLabel("Grenzwerte zur Schwerpunktlage:", c_.cgArmUnit, box), 0, 0);
        grid->addWidget(c_.cgArmUnit, 0, 1);
        grid->addWidget(buddyLabel("Gewichte in", c_.cgMassUnit, box), 0, 2);
        grid->addWidget(c_.cgMassUnit, 0, 3);
        SetHelp(c_.cgArmUnit, "plane.cgarmunit");
        SetHelp(c_.cgMassUnit, "plane.cgmassunit");
        grid->addWidget(new QLabel(QStringLiteral("Gewicht"), box), 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Vorne"), box), 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Hinten"), box), 1, 3);
        struct LimitRow {
            const char* caption;
            QLineEdit** mass;
            QLineEdit** forward;
            QLineEdit** aft;
        };
        const LimitRow limits[] = {{"Bei MTOW", &c_.mtowMass, &c_.mtowForward, &c_.mtowAft},
                                   {"Bei TOW", &c_.towMass, &c_.towForward, &c_.towAft}};
        // Row 0 holds the unit selectors and row 1 the headings, so the two limit rows are 2 and
        // 3, and the empty-aircraft rows follow at 4 and 5.
        int row = 2;
        for (const LimitRow& l : limits) {
            *l.mass = NewEdit(6);
            *l.forward = NewEdit(6);
            *l.aft = NewEdit(6);
            grid->addWidget(buddyLabel(l.caption, *l.mass, box), row, 0);
            grid->addWidget(*l.mass, row, 1);
            grid->addWidget(*l.forward, row, 2);
            grid->addWidget(*l.aft, row, 3);
            SetHelp(*l.mass, "plane.cgmass");
            SetHelp(*l.forward, "plane.cgforward");
            SetHelp(*l.aft, "plane.cgaft");
            ++row;
        }
        c_.emptyMass = NewEdit(6);
        c_.emptyMoment = NewEdit(8);
        // The empty mass and moment units are labels, not selectors: they follow the two
        // centre-of-gravity units through UpdateUnitLabels.
        c_.emptyMassUnit = new QLabel(box);
        c_.emptyMomentUnit = new QLabel(box);
        grid->addWidget(buddyLabel("Leergewicht mit n.a.K.+Öl", c_.emptyMass, box), row, 0);
        grid->addWidget(c_.emptyMass, row, 1);
        grid->addWidget(c_.emptyMassUnit, row, 2);
        ++row;
        grid->addWidget(buddyLabel("Leermoment mit n.a.K.+Öl", c_.emptyMoment, box), row, 0);
        grid->addWidget(c_.emptyMoment, row, 1);
        grid->addWidget(c_.emptyMomentUnit, row, 2);
        SetHelp(c_.emptyMass, "plane.emptymass");
        SetHelp(c_.emptyMoment, "plane.emptymoment");
        layout->addWidget(box);
        connect(c_.cgArmUnit, &QComboBox::currentIndexChanged, this, [this] { UpdateUnitLabels(); });
        connect(c_.cgMassUnit, &QComboBox::currentIndexChanged, this, [this] { UpdateUnitLabels(); });
    }

    // The sub-editors of the shown aircraft.
    {
        auto* row = new QHBoxLayout;
        auto button = [&](const char* text, const char* help) {
            auto* b = new QPushButton(qs(text), this);
            // Without auto-default, a button that had the focus does not become the default one,
            // so Enter goes to the dialog's default button instead.
            b->setAutoDefault(false);
            row->addWidget(b);
            SetHelp(b, help);
            return b;
        };
        c_.flightPlan = button("Flug&plan...", "plane.flightplan");
        c_.runway = button("&Start/Landung...", "plane.runway");
        c_.arms = button("Sitze/&Gepäck...", "plane.arms");
        c_.tanks = button("&Tank...", "plane.tanks");
        row->addStretch();
        layout->addLayout(row);
        connect(c_.flightPlan, &QPushButton::clicked, this, [this] { RunEditor(EditPlaneFlightPlanData); });
        connect(c_.runway, &QPushButton::clicked, this, [this] { RunEditor(EditPlaneRunwayTable); });
        // The lambdas read armsEditor_ and tanksEditor_ at click time, so editors set later
        // through SetLoadEditors take effect.
        connect(c_.arms, &QPushButton::clicked, this, [this] { RunEditor(armsEditor_); });
        connect(c_.tanks, &QPushButton::clicked, this, [this] { RunEditor(tanksEditor_); });
    }

    // List buttons, "&Fertig" and "Abbrechen".
    {
        auto* row = new QHBoxLayout;
        auto button = [&](const char* text, const char* help) {
            auto* b = new QPushButton(qs(text), this);
            b->setAutoDefault(false);
            row->addWidget(b);
            SetHelp(b, help);
            return b;
        };
        c_.add = button("Hinzufügen", "plane.add");
        c_.change = button("&Ändern", "plane.change");
        c_.remove = button("&Entfernen", "plane.remove");
        row->addStretch();
        row->addWidget(MakeOkCancelButtons());
        // The OK button exists only after MakeOkCancelButtons, so it is renamed to "&Fertig" after
        // that call.
        OkButton()->setText(QStringLiteral("&Fertig"));
        SetHelp(OkButton(), "plane.done");
        SetHelp(CancelButton(), "plane.cancel");
        layout->addLayout(row);
        connect(c_.add, &QPushButton::clicked, this, [this] { Add(); });
        connect(c_.change, &QPushButton::clicked, this, [this] { Change(); });
        connect(c_.remove, &QPushButton::clicked, this, [this] { Remove(); });
    }

    // Start with the current aircraft.
    const int current = doc_.GetCurrentIndex();
    // The document's current index is used when it lies inside the list, otherwise the first
    // entry; an empty list gives -1. With three entries and a current index of 5, selection_
    // becomes 0.
    selection_ =
        list_.empty() ? -1 : (current >= 0 && current < static_cast<int>(list_.size()) ? current : 0);
    // With no entry, shown_ stays a default CPlane, and its fields are what ShowPlane displays.
    if (selection_ >= 0) shown_ = list_[static_cast<size_t>(selection_)];
    FillList();
    ShowPlane(shown_);
    UpdateButtons();
    // The row signal is connected only after the list is filled and the first entry is shown, so
    // the set-up never runs OnRowChanged.
    connect(c_.list, &QListWidget::currentRowChanged, this, &CPlaneDialog::OnRowChanged);
}

// ---- fields ------------------------------------------------------------------------------------

PlaneForm CPlaneDialog::ReadForm() const {
    // Collects every field as raw text, plus the selected unit indices. Nothing is parsed or
    // checked here; StorePlaneForm does that.
    PlaneForm f;
    f.name = textOf(c_.name);
    f.speedUnit = SelectedUnit(c_.speedUnit);
    f.volumeUnit = SelectedUnit(c_.volumeUnit);
    f.climbUnit = SelectedUnit(c_.climbUnit);
    f.climbSpeed = textOf(c_.climbSpeed);
    f.cruiseSpeed = textOf(c_.cruiseSpeed);
    f.descentSpeed = textOf(c_.descentSpeed);
    f.climbFlow = textOf(c_.climbFlow);
    f.cruiseFlow = textOf(c_.cruiseFlow);
    f.descentFlow = textOf(c_.descentFlow);
    f.climbRate = textOf(c_.climbRate);
    f.descentRate = textOf(c_.descentRate);
    f.cost = textOf(c_.cost);
    f.cgArmUnit = SelectedUnit(c_.cgArmUnit);
    f.cgMassUnit = SelectedUnit(c_.cgMassUnit);
    f.mtowMass = textOf(c_.mtowMass);
    f.mtowForward = textOf(c_.mtowForward);
    f.mtowAft = textOf(c_.mtowAft);
    f.towMass = textOf(c_.towMass);
    f.towForward = textOf(c_.towForward);
    f.towAft = textOf(c_.towAft);
    f.emptyMass = textOf(c_.emptyMass);
    f.emptyMoment = textOf(c_.emptyMoment);
    return f;
}

void CPlaneDialog::ShowPlane(const CPlane& plane) {
    // StoreShown compares ReadForm against this same PlaneToForm result to tell whether the user
    // edited anything.
    const PlaneForm f = PlaneToForm(plane);
    c_.name->setText(qs(f.name));
    SelectUnit(c_.speedUnit, f.speedUnit);
    SelectUnit(c_.volumeUnit, f.volumeUnit);
    SelectUnit(c_.climbUnit, f.climbUnit);
    c_.climbSpeed->setText(qs(f.climbSpeed));
    c_.cruiseSpeed->setText(qs(f.cruiseSpeed));
    c_.descentSpeed->setText(qs(f.descentSpeed));
    c_.climbFlow->setText(qs(f.climbFlow));
    c_.cruiseFlow->setText(qs(f.cruiseFlow));
    c_.descentFlow->setText(qs(f.descentFlow));
    c_.climbRate->setText(qs(f.climbRate));
    c_.descentRate->setText(qs(f.descentRate));
    c_.cost->setText(qs(f.cost));
    SelectUnit(c_.cgArmUnit, f.cgArmUnit);
    SelectUnit(c_.cgMassUnit, f.cgMassUnit);
    c_.mtowMass->setText(qs(f.mtowMass));
    c_.mtowForward->setText(qs(f.mtowForward));
    c_.mtowAft->setText(qs(f.mtowAft));
    c_.towMass->setText(qs(f.towMass));
    c_.towForward->setText(qs(f.towForward));
    c_.towAft->setText(qs(f.towAft));
    c_.emptyMass->setText(qs(f.emptyMass));
    c_.emptyMoment->setText(qs(f.emptyMoment));
    // Called explicitly because SelectUnit may leave an index unchanged, and then no
    // currentIndexChanged signal updates the labels.
    UpdateUnitLabels();
}

void CPlaneDialog::UpdateUnitLabels() {
    const int arm = SelectedUnit(c_.cgArmUnit);
    const int mass = SelectedUnit(c_.cgMassUnit);
    c_.emptyMassUnit->setText(qs(UnitName(mass)));
    c_.emptyMomentUnit->setText(qs(MomentUnitLabel(arm, mass)));
}

QWidget* CPlaneDialog::FieldWidget(PlaneField field) const {
    switch (field) {
        // None, a check that names no field, falls back to the name edit, as does any value
        // outside the enum after the switch.
        case PlaneField::None:
        case PlaneField::Name:
            return c_.name;
        case PlaneField::ClimbSpeed:
            return c_.climbSpeed;
        case PlaneField::CruiseSpeed:
            return c_.cruiseSpeed;
        case PlaneField::DescentSpeed:
            return c_.descentSpeed;
        case PlaneField::ClimbFlow:
            return c_.climbFlow;
        case PlaneField::CruiseFlow:
            return c_.cruiseFlow;
        case PlaneField::DescentFlow:
            return c_.descentFlow;
        case PlaneField::ClimbRate:
            return c_.climbRate;
        case PlaneField::DescentRate:
            return c_.descentRate;
        case PlaneField::Cost:
            return c_.cost;
        case PlaneField::MtowMass:
            return c_.mtowMass;
        case PlaneField::MtowForward:
            return c_.mtowForward;
        case PlaneField::MtowAft:
            return c_.mtowAft;
        case PlaneField::TowMass:
            return c_.towMass;
        case PlaneField::TowForward:
            return c_.towForward;
        case PlaneField::TowAft:
            return c_.towAft;
        case PlaneField::EmptyMass:
            return c_.emptyMass;
        case PlaneField::EmptyMoment:
            return c_.emptyMoment;
    }
    return c_.name;
}

// ---- the list ------------------------------------------------------------------------------------

void CPlaneDialog::FillList() {
    // Blocking the signals keeps clear, addItem and setCurrentRow from calling OnRowChanged, which
    // would otherwise store and switch entries while the list is rebuilt. A selection_ of -1
    // leaves no row current.
    const QSignalBlocker block(c_.list);
    c_.list->clear();
    for (const CPlane& p : list_) c_.list->addItem(qs(p.m_strName));
    c_.list->setCurrentRow(selection_);
}

void CPlaneDialog::UpdateButtons() {
    // "Hinzufügen" is always enabled; changing and removing need at least one entry.
    const bool any = !list_.empty();
    c_.change->setEnabled(any);
    c_.remove->setEnabled(any);
}

bool CPlaneDialog::StoreShown() {
    // With nothing shown there is nothing to store, and that counts as success.
    if (selection_ < 0) return true;
    const auto at = static_cast<size_t>(selection_);
    // The fields go into a copy, so a failing check leaves shown_ and list_ as they were.
    CPlane plane = shown_;
    // Fields nobody touched are not checked again: an entry read from the
    // file stays as it is until the user changes it.
    const PlaneForm form = ReadForm();
    if (!(form == PlaneToForm(shown_))) {
        const PlaneFormCheck check = StorePlaneForm(form, plane);
        if (!check) return Fail(FieldWidget(check.field), check.message);
    }
    // This test also catches changes that only the sub-editors made through shown_ while the form
    // stayed the same. A refusal by ChangePlane is reported at the name field.
    if (!(plane == list_[at])) {
        const PlaneFormCheck check = ChangePlane(list_, selection_, plane);
        if (!check) return Fail(c_.name, check.message);
        changed_ = true;
        // Only this row's text is replaced, so a changed name shows without rebuilding the list.
        if (QListWidgetItem* item = c_.list->item(selection_)) item->setText(qs(plane.m_strName));
    }
    shown_ = plane;
    return true;
}

void CPlaneDialog::OnRowChanged(int row) {
    // The reverting setCurrentRow below would otherwise arrive here again; this equality test and
    // the signal blocker keep it from looping.
    if (row == selection_) return;
    // When the shown entry cannot be stored, the highlight returns to the shown row, so the list
    // and the fields agree.
    if (!SelectEntry(row)) {
        const QSignalBlocker block(c_.list);
        c_.list->setCurrentRow(selection_);
    }
}

bool CPlaneDialog::SelectEntry(int index) {
    // Out-of-range indices, including -1 from a cleared list, are refused. Choosing the shown
    // entry again succeeds without doing anything.
    if (index < 0 || index >= static_cast<int>(list_.size())) return false;
    if (index == selection_) return true;
    // The fields are stored before selection_ moves, so a failing check keeps the user on the
    // entry that has the error.
    if (!StoreShown()) return false;
    selection_ = index;
    shown_ = list_[static_cast<size_t>(index)];
    {
        // When called from code rather than by a click, this brings the list row in line without
        // re-entering OnRowChanged.
        const QSignalBlocker block(c_.list);
        c_.list->setCurrentRow(selection_);
    }
    ShowPlane(shown_);
    return true;
}

bool CPlaneDialog::Add() {
    // Starting from shown_ carries what the sub-editors set into the new entry. Unlike in
    // StoreShown, the form is checked here even when it is unchanged.
    CPlane plane = shown_;
    PlaneFormCheck check = StorePlaneForm(ReadForm(), plane);
    if (!check) return Fail(FieldWidget(check.field), check.message);
    int index = -1;
    // AddPlane reports the new entry's position in index. That position becomes the selection, and
    // FillList rebuilds the list around it.
    check = AddPlane(list_, plane, index);
    if (!check) return Fail(c_.name, check.message);
    changed_ = true;
    selection_ = index;
    shown_ = plane;
    FillList();
    ShowPlane(shown_);
    UpdateButtons();
    doc_.SignalSaved();
    c_.name->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CPlaneDialog::Change() {
    if (selection_ < 0) return false;
    if (!StoreShown()) return false;
    // Shows the stored aircraft again, so the fields display it as PlaneToForm formats it.
    ShowPlane(shown_);
    c_.name->setFocus(Qt::OtherFocusReason);
    return true;
}

void CPlaneDialog::Remove() {
    if (selection_ < 0) return;
    // RemovePlane returns the index to show next, or a negative index once the list is empty.
    // shown_ is replaced only while an entry remains.
    selection_ = RemovePlane(list_, selection_);
    changed_ = true;
    if (selection_ >= 0) shown_ = list_[static_cast<size_t>(selection_)];
    FillList();
    // With the last entry gone the fields keep showing it, ready to be
    // added again under another name.
    ShowPlane(shown_);
    UpdateButtons();
    c_.name->setFocus(Qt::OtherFocusReason);
}

void CPlaneDialog::RunEditor(const PlaneRecordEditor& editor) {
    // The editor works on a copy, and only a true result keeps its changes in shown_. They reach
    // list_ when StoreShown next finds shown_ differing from the list entry.
    if (!editor) return;
    CPlane plane = shown_;
    if (editor(plane, this)) shown_ = plane;
}

// ---- "&Fertig" and "Abbrechen" -------------------------------------------------------------------

bool CPlaneDialog::Validate() {
    // The dialog finishes only when the shown entry stores. A failing field reports its error and
    // keeps the dialog open.
    return StoreShown();
}

void CPlaneDialog::Apply() {
    // StoreShown, Add and Remove set changed_, and it is passed along with the copy.
    doc_.FinishEditing(list_, changed_);
}

void CPlaneDialog::reject() {
    // The document's editing is cancelled before the base class closes the dialog; list_ is simply
    // dropped with the dialog.
    doc_.CancelEditing();
    CDimDialog::reject();
}
