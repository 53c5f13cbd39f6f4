/*
 * Builds the route editor's window and keeps it in step with RouteEditModel. The editing buttons,
 * list clicks and name edits are each handed to the model, and Refresh then copies the model's
 * list, name, altitude, button states and requested focus back into the controls. When no dialogs
 * are handed in, OwnDialogs opens the position, location list, bearing and region dialogs over the
 * editor on the model's behalf. The refreshing_ flag keeps handlers from feeding the model while
 * Refresh sets controls. EditRoute runs the editor modally and, after "&Fertig", lets the model
 * apply its list before FinishRouteEdit.
 */
#include "route/ui/route_edit_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "locations/loc_settings.h"
#include "locations/quick_find.h"
#include "locations/ui/location_list_dialog.h"
#include "locations/ui/regions_dialog.h"
#include "platform/string_table.h"
#include "route/ui/bearing_dialog.h"
#include "route/ui/position_dialogs.h"
#include "route/way_doc.h"

// The program's own dialogs, opened over the editor.
class CRouteEditDlg::OwnDialogs : public RouteEditDialogs {
public:
    // Holds only references. The editor owns this object through own_, so the editor outlives it;
    // the route and settings must outlive the editor.
    OwnDialogs(CRouteEditDlg& editor, CWayDoc& route, LocSettings& settings)
        : editor_(editor), route_(route), settings_(settings) {}

    // Each method returns true only when its dialog was accepted. The position dialogs edit loc
    // themselves.
    bool AbsolutePosition(CLocation& loc) override {
        CAbsPositionDlg dialog(loc, route_.Units().m_nPositionFormat, &editor_);
        return dialog.exec() == QDialog::Accepted;
    }
    bool RelativePosition(CLocation& loc, const std::vector<CWayPoint>& list, int reference) override {
        CRelPositionDlg dialog(loc, list, reference, route_.Units().m_nPositionFormat, &editor_);
        return dialog.exec() == QDialog::Accepted;
    }
    // loc is overwritten with the chosen location only when the dialog was accepted and a location
    // was chosen. Otherwise loc is left alone and false is returned.
    bool ChooseLocation(CLocation& loc) override {
        CLocationListDialog dialog(settings_, &editor_);
        dialog.PickFor(loc);
        if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return false;
        loc = *dialog.Chosen();
        return true;
    }
    bool Bearings(CWayPoint& wp) override {
        // The bearing dialog gets the route's name index and its distance unit from the route's
        // units.
        CBearingDlg dialog(wp, route_.NameIndex(), route_.Units().m_nDistance, &editor_);
        return dialog.exec() == QDialog::Accepted;
    }
    bool Regions() override {
        // Edits which regions of the settings' quick find are active.
        CRegionsDialog dialog(settings_.QuickFind(), &editor_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    CRouteEditDlg& editor_;
    CWayDoc& route_;
    LocSettings& settings_;
};

// The own dialogs are made before the model, because the model keeps a reference to whichever set
// it is given. own_ is declared before model_, so it is destroyed after the model. BuildControls
// must run before Refresh, which reads and writes the controls.
CRouteEditDlg::CRouteEditDlg(CWayDoc& route, LocSettings& settings, RouteEditDialogs* dialogs, QWidget* parent)
    : CDimDialog(QStringLiteral("Flugstrecke"), parent) {
    if (!dialogs) {
        own_ = std::make_unique<OwnDialogs>(*this, route, settings);
        dialogs = own_.get();
    }
    model_ = std::make_unique<RouteEditModel>(route, *dialogs);
    BuildControls();
    Refresh();
}

// Defaulted here, where OwnDialogs is complete, so that own_ can delete it.
CRouteEditDlg::~CRouteEditDlg() = default;

void CRouteEditDlg::BuildControls() {
    auto* layout = new QHBoxLayout(this);
    c_.list = new QListWidget(this);
    c_.list->setMinimumSize(190, 300);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(QStringLiteral("Wegpunkte:"), this);
    listLabel->setBuddy(c_.list);
    left->addWidget(listLabel);
    left->addWidget(c_.list);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* grid = new QGridLayout;
    right->addLayout(grid);
    // With setAutoDefault(false), a focused button does not take Enter. Only "&Fertig", which is
    // made the default below, reacts to it.
    auto newButton = [this](const char* text) {
        auto* b = new QPushButton(qs(text), this);
        b->setAutoDefault(false);
        return b;
    };
    c_.name = NewEdit(17);
    // Limits typing to the length a location name can hold.
    c_.name->setMaxLength(static_cast<int>(CLocation::kNameChars));
    c_.ident = newButton("Kennung ?");
    auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
    nameLabel->setBuddy(c_.name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(c_.name, 0, 1);
    grid->addWidget(c_.ident, 0, 2);
    c_.candidates = new QListWidget(this);
    c_.candidates->setMaximumHeight(90);
    // NoFocus keeps keyboard focus in the name field while the user picks a candidate with the
    // mouse.
    c_.candidates->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(c_.candidates, 1, 1, 1, 2);
    c_.country = new QLabel(this);
    grid->addWidget(new QLabel(QStringLiteral("Land:"), this), 2, 0);
    grid->addWidget(c_.country, 2, 1, 1, 2);
    c_.altitude = NewEdit(7);
    c_.altitudeUnit = NewUnitSelector(PARAM_ALTITUDE);
    auto* altitudeLabel = new QLabel(QStringLiteral("Flughöhe:"), this);
    altitudeLabel->setBuddy(c_.altitude);
    grid->addWidget(altitudeLabel, 3, 0);
    grid->addWidget(c_.altitude, 3, 1);
    grid->addWidget(c_.altitudeUnit, 3, 2);

    auto* position = new QGridLayout;
    right->addLayout(position);
    c_.locationList = newButton("&Liste...");
    c_.coordinates = newButton("Koordinaten...");
    c_.relative = newButton("Abstand + Kurs...");
    c_.bearings = newButton("Funk&peilung...");
    c_.regions = newButton("Regionen...");
    position->addWidget(c_.locationList, 0, 0);
    position->addWidget(c_.coordinates, 0, 1);
    position->addWidget(c_.relative, 1, 0);
    position->addWidget(c_.bearings, 1, 1);
    position->addWidget(c_.regions, 2, 0);

    c_.alternates = new QComboBox(this);
    // Three entries are loaded from the string table. The current index is what Fields passes to
    // the model as the alternates value.
    for (int id = 5040; id <= 5042; ++id) c_.alternates->addItem(qs(LoadStr(id)));
    auto* alternatesLabel = new QLabel(QStringLiteral("Ausweichflugplätze:"), this);
    alternatesLabel->setBuddy(c_.alternates);
    right->addWidget(alternatesLabel);
    right->addWidget(c_.alternates);
    right->addStretch();

    auto* buttons = new QGridLayout;
    right->addLayout(buttons);
    c_.add = newButton("Hinzufügen");
    c_.change = newButton("&Ändern");
    c_.remove = newButton("&Entfernen");
    c_.done = newButton("&Fertig");
    c_.cancel = newButton("Abbrechen");
    c_.done->setDefault(true);
    buttons->addWidget(c_.add, 0, 0);
    buttons->addWidget(c_.change, 0, 1);
    buttons->addWidget(c_.remove, 0, 2);
    buttons->addWidget(c_.done, 1, 1);
    buttons->addWidget(c_.cancel, 1, 2);

    // From the name field, Tab goes straight to the altitude, past the ident button and the
    // candidate list.
    setTabOrder(c_.name, c_.altitude);
    setTabOrder(c_.altitude, c_.altitudeUnit);

    connect(c_.name, &QLineEdit::textEdited, this, &CRouteEditDlg::OnNameEdited);
    connect(c_.list, &QListWidget::currentRowChanged, this, &CRouteEditDlg::OnRowChanged);
    // A double-click does the same as the "Koordinaten..." button.
    connect(c_.list, &QListWidget::itemDoubleClicked, this, [this] {
        model_->Coordinates();
        Refresh();
    });
    connect(c_.candidates, &QListWidget::itemClicked, this, &CRouteEditDlg::OnCandidateChosen);
    // Wires a button to a model action followed by Refresh, so each click shows the model's new
    // state. The action is captured by value, because the lambda outlives this call.
    auto run = [this](QPushButton* button, auto action) {
        connect(button, &QPushButton::clicked, this, [this, action] {
            action();
            Refresh();
        });
    };
    run(c_.add, [this] { model_->Add(Fields()); });
    run(c_.change, [this] { model_->Change(Fields()); });
    run(c_.remove, [this] { model_->Remove(); });
    run(c_.ident, [this] { model_->Ident(); });
    run(c_.regions, [this] { model_->Regions(); });
    run(c_.locationList, [this] { model_->LocationList(); });
    run(c_.coordinates, [this] { model_->Coordinates(); });
    run(c_.relative, [this] { model_->RelativePosition(); });
    // Add, Change and RadioBearings receive the current altitude fields, because the model learns
    // them only through Fields.
    run(c_.bearings, [this] { model_->RadioBearings(Fields()); });
    connect(c_.done, &QPushButton::clicked, this, &CRouteEditDlg::accept);
    connect(c_.cancel, &QPushButton::clicked, this, &CRouteEditDlg::reject);

    SetHelpText(c_.list, QStringLiteral("Die Wegpunkte der Flugstrecke vom Start bis zum Ziel, danach die "
                                        "Ausweichflugplätze. Ein Doppelklick öffnet die Koordinaten."));
    SetHelpText(c_.name, QStringLiteral("Name oder Kennung des Orts. Beim Tippen wird der Name aus der "
                                        "Ortsdatenbank ergänzt."));
    SetHelpText(c_.candidates, QStringLiteral("Orte, deren Name oder Kennung so beginnt; ein Klick übernimmt ihn."));
    SetHelpText(c_.altitude, QStringLiteral("Die geplante Flughöhe auf dem Weg zu diesem Wegpunkt."));
    SetHelpText(c_.altitudeUnit, QStringLiteral("Die Einheit der Flughöhe."));
    SetHelpText(c_.ident, QStringLiteral("Wechselt zwischen Name und Kennung des Orts."));
    SetHelpText(c_.locationList, QStringLiteral("Wählt den Ort aus der Liste aller Orte der aktiven Regionen."));
    SetHelpText(c_.coordinates, QStringLiteral("Gibt den Ort mit seinen Koordinaten ein."));
    SetHelpText(c_.relative, QStringLiteral("Gibt den Ort mit Richtung und Entfernung von einem Wegpunkt ein."));
    SetHelpText(c_.bearings, QStringLiteral("Kreuzpeilungen von Funkfeuern zu diesem Wegpunkt."));
    SetHelpText(c_.regions, QStringLiteral("Legt fest, welche Regionen der Ortsdatenbank aktiv sind."));
    SetHelpText(c_.alternates, QStringLiteral("Wie viele der letzten Wegpunkte Ausweichflugplätze sind."));
    SetHelpText(c_.add, QStringLiteral("Fügt den Ort hinter dem ausgewählten Wegpunkt ein."));
    SetHelpText(c_.change, QStringLiteral("Übernimmt die Felder in den ausgewählten Wegpunkt."));
    SetHelpText(c_.remove, QStringLiteral("Löscht den ausgewählten Wegpunkt."));
    SetHelpText(c_.done, QStringLiteral("Übernimmt die Liste in die Flugstrecke."));
    SetHelpText(c_.cancel, QStringLiteral("Schließt den Dialog; die Flugstrecke bleibt, wie sie war."));
}

// The altitude is passed as raw text, so parsing and checking it is left to the model.
RouteEditFields CRouteEditDlg::Fields() const {
    return RouteEditFields{c_.altitude->text().toStdString(), SelectedUnit(c_.altitudeUnit),
                           c_.alternates->currentIndex()};
}

// refreshing_ makes OnNameEdited and OnRowChanged return at once if a signal reaches them while
// the controls are being set.
void CRouteEditDlg::Refresh() {
    refreshing_ = true;
    RouteEditModel& m = *model_;
    {
        const QSignalBlocker block(c_.list);
        const std::vector<std::string> lines = m.ListLines();
        // The list is cleared and refilled only when the count or a line differs. The signal
        // blocker keeps clear and setCurrentRow from reaching OnRowChanged.
        bool same = c_.list->count() == static_cast<int>(lines.size());
        for (int i = 0; same && i < c_.list->count(); ++i) same = c_.list->item(i)->text() == qs(lines[static_cast<size_t>(i)]);
        if (!same) {
            c_.list->clear();
            for (const std::string& line : lines) c_.list->addItem(qs(line));
        }
        c_.list->setCurrentRow(m.Selection());
    }
    // The altitude and its unit are rewritten only when the model's revision changes, so a refresh
    // does not overwrite what the user is typing there. shownRevision_ starts at -1, so the first
    // refresh fills them for any other revision.
    if (m.ShownRevision() != shownRevision_) {
        shownRevision_ = m.ShownRevision();
        c_.altitude->setText(QString::number(m.Altitude()));
        SelectUnit(c_.altitudeUnit, m.AltitudeUnit());
    }
    // Setting the text only when it differs keeps the cursor and selection of an unchanged name.
    if (c_.name->text() != qs(m.NameText())) c_.name->setText(qs(m.NameText()));
    c_.country->setText(qs(m.CountryText()));
    {
        // Blocked, so setting the index emits no change signal.
        const QSignalBlocker block(c_.alternates);
        c_.alternates->setCurrentIndex(m.Alternates());
    }
    const RouteEditModel::Buttons b = m.ButtonStates();
    c_.ident->setEnabled(b.ident);
    c_.coordinates->setEnabled(b.coordinates);
    c_.bearings->setEnabled(b.bearings);
    c_.relative->setEnabled(b.relative);
    c_.change->setEnabled(b.change);
    c_.remove->setEnabled(b.remove);
    c_.add->setEnabled(b.add);
    // For Name, a negative selectTo means the end of the text. For example, with "Bremen",
    // selectFrom 3 and selectTo -1, end is 6 and the last three characters are selected. std::max
    // keeps the length at zero if selectTo is below selectFrom.
    const RouteEditModel::Focus f = m.TakeFocus();
    switch (f.field) {
    case RouteEditModel::Field::Name: {
        c_.name->setFocus();
        const int end = f.selectTo < 0 ? static_cast<int>(c_.name->text().size()) : f.selectTo;
        c_.name->setSelection(f.selectFrom, std::max(0, end - f.selectFrom));
        break;
    }
    case RouteEditModel::Field::Altitude:
        c_.altitude->setFocus();
        c_.altitude->selectAll();
        break;
    case RouteEditModel::Field::Alternates:
        c_.alternates->setFocus();
        break;
    case RouteEditModel::Field::None:
        break;
    }
    refreshing_ = false;
}

// textEdited fires only for the user's typing, not for setText. The model gets the text first, the
// candidate list is rebuilt from the model's candidates, and Refresh may then replace the name
// with the model's text.
void CRouteEditDlg::OnNameEdited(const QString& text) {
    if (refreshing_) return;
    model_->NameTyped(text.toStdString());
    c_.candidates->clear();
    for (const std::string& candidate : model_->Candidates()) c_.candidates->addItem(qs(candidate));
    Refresh();
}

// setText does not emit textEdited, so the model is told of the name directly, and the candidates
// are cleared as after a complete entry.
void CRouteEditDlg::OnCandidateChosen() {
    QListWidgetItem* item = c_.candidates->currentItem();
    if (!item) return;
    // As if the whole name had been typed.
    const QString text = item->text();
    c_.name->setText(text);
    model_->NameTyped(text.toStdString());
    c_.candidates->clear();
    Refresh();
}

// A row change made by the user arrives here together with the current fields. Rows set by Refresh
// are blocked.
void CRouteEditDlg::OnRowChanged(int row) {
    if (refreshing_) return;
    model_->Select(row, Fields());
    Refresh();
}

// If Finish fails, the dialog stays open, and Refresh shows the model's state, including any focus
// it asks for.
void CRouteEditDlg::accept() {
    if (!model_->Finish(Fields())) {
        Refresh();
        return;
    }
    QDialog::accept();
}

// nullptr makes the editor use its own dialogs. False is returned on cancel or when Apply fails,
// and FinishRouteEdit runs only after a successful Apply.
bool EditRoute(CWayDoc& route, LocSettings& settings, QWidget* parent) {
    CRouteEditDlg dialog(route, settings, nullptr, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!dialog.Model().Apply()) return false;
    FinishRouteEdit(route);
    return true;
}
