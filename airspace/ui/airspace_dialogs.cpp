/*
 * Builds the Qt dialogs for editing the airspaces of a region and the segments of one airspace.
 * The widgets only carry text and indexes: Read gathers them into a field struct, and the editor_
 * object decides whether an add, change, removal or region change goes through. Refill then
 * rebuilds the lists from the editor, and Show writes the editor's fields back. CAirspaceDialog
 * gives CSegmentDialog a separate segment document and takes it over only when that dialog is
 * accepted with changes. EditAirspaces opens the airspace dialog on a region and identifier.
 */
#include "airspace/ui/airspace_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "airspace/airspace_regions_doc.h"
#include "platform/prompt.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

// A drop-down of unit codes with their short names.
QComboBox* unitBox(std::initializer_list<int> units) {
    // Each item keeps its unit code as data, so Read and selectUnit work by code, not by position;
    // the name is read as UTF-8.
    auto* box = new QComboBox;
    for (int u : units) box->addItem(QString::fromUtf8(UnitName(u)), u);
    return box;
}

void selectUnit(QComboBox* box, int unit) {
    // A unit that the box does not list selects its first entry.
    const int i = box->findData(unit);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

}  // namespace

// ---- "Luftraum-Segmente" ---------------------------------------------------------------------------

CSegmentDialog::CSegmentDialog(CAirspaceSegmentDoc& copy, const std::string& ident, const std::string& name,
                               const AirspaceEditLinks& links, Prompt& prompt, QWidget* parent)
    : CDimDialog(QStringLiteral("Luftraum-Segmente"), parent), editor_(copy, ident, name, prompt, links) {
    SetPrompt(prompt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(q(name + "   (" + ident + ")")));
    list_ = new QListWidget;
    list_->setMinimumWidth(420);
    layout->addWidget(list_);

    auto* top = new QFormLayout;
    number_ = new QLineEdit;
    number_->setReadOnly(true);
    shape_ = new QComboBox;
    // There are seven shapes, 0 to 6, so the combo index is the shape number that Read and Show
    // pass through unchanged.
    for (int i = 0; i <= 6; ++i) shape_->addItem(q(SegmentShapeText(i)));
    top->addRow(QStringLiteral("Segment Nummer:"), number_);
    top->addRow(QStringLiteral("Form:"), shape_);
    layout->addLayout(top);

    auto* line = new QGroupBox(QStringLiteral("Linie:"));
    auto* lineGrid = new QGridLayout(line);
    startLat_ = new QLineEdit;
    startLon_ = new QLineEdit;
    endLat_ = new QLineEdit;
    endLon_ = new QLineEdit;
    auto* toStart = new QPushButton(QStringLiteral("<----"));
    lineGrid->addWidget(new QLabel(QStringLiteral("Breite")), 0, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("Länge")), 0, 2);
    lineGrid->addWidget(new QLabel(QStringLiteral("Startpunkt:")), 1, 0);
    lineGrid->addWidget(startLat_, 1, 1);
    lineGrid->addWidget(startLon_, 1, 2);
    lineGrid->addWidget(toStart, 1, 3);
    lineGrid->addWidget(new QLabel(QStringLiteral("Endpunkt:")), 2, 0);
    lineGrid->addWidget(endLat_, 2, 1);
    lineGrid->addWidget(endLon_, 2, 2);
    layout->addWidget(line);

    auto* arc = new QGroupBox(QStringLiteral("Kreisbogen:"));
    auto* arcGrid = new QGridLayout(arc);
    radius_ = new QLineEdit;
    radiusUnit_ = unitBox({DIM_NM, DIM_KM, DIM_METER});
    centreLat_ = new QLineEdit;
    centreLon_ = new QLineEdit;
    calculate_ = new QPushButton(QStringLiteral("Berechnen"));
    arcGrid->addWidget(new QLabel(QStringLiteral("Radius:")), 0, 0);
    arcGrid->addWidget(radius_, 0, 1);
    arcGrid->addWidget(radiusUnit_, 0, 2);
    arcGrid->addWidget(new QLabel(QStringLiteral("Mittelpunkt:")), 1, 0);
    arcGrid->addWidget(centreLat_, 1, 1);
    arcGrid->addWidget(centreLon_, 1, 2);
    arcGrid->addWidget(calculate_, 1, 3);
    layout->addWidget(arc);

    auto* edit = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("Hinzufügen"));
    auto* change = new QPushButton(QStringLiteral("Ändern"));
    auto* remove = new QPushButton(QStringLiteral("Entfernen"));
    edit->addWidget(add_);
    edit->addWidget(change);
    edit->addWidget(remove);
    layout->addLayout(edit);

    auto* route = new QGroupBox(QStringLiteral("Route entlang des Luftraumes:"));
    auto* routeRow = new QHBoxLayout(route);
    auto* exportButton = new QPushButton(QStringLiteral("Exportieren..."));
    auto* importButton = new QPushButton(QStringLiteral("Importieren..."));
    routeRow->addWidget(exportButton);
    routeRow->addWidget(importButton);
    layout->addWidget(route);
    layout->addWidget(MakeOkCancelButtons());

    for (QLineEdit* e : {startLat_, startLon_, endLat_, endLon_, centreLat_, centreLon_})
        e->setPlaceholderText(QStringLiteral("Dezimalgrad"));
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 comes when the list is emptied and is ignored; Refill blocks the list's signals,
        // so this runs only for the user's own choice.
        if (row < 0) return;
        editor_.Select(row);
        Show(editor_.Fields());
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        // The list is rebuilt only when the editor accepts the entered fields; otherwise the
        // fields stay as typed.
        if (editor_.Add(Read())) Refill();
    });
    connect(change, &QPushButton::clicked, this, [this] {
        if (editor_.Change(Read())) Refill();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (editor_.Remove()) Refill();
    });
    connect(toStart, &QPushButton::clicked, this, [this] {
        SegmentFields f = Read();
        // The editor changes the fields in place and may refuse; on success, the end latitude gets
        // the focus for the next point.
        if (!editor_.UseEndAsStart(f)) return;
        Show(f);
        endLat_->setFocus();
    });
    connect(calculate_, &QPushButton::clicked, this, [this] {
        SegmentFields f = Read();
        // Calculate fills the computed values into f, and the fields are shown only when it
        // succeeds.
        if (editor_.Calculate(f)) Show(f);
    });
    // Export and import are given the shape index chosen in the combo at the time of the click.
    connect(exportButton, &QPushButton::clicked, this, [this] { editor_.ExportRoute(shape_->currentIndex()); });
    connect(importButton, &QPushButton::clicked, this, [this] {
        if (editor_.ImportRoute(shape_->currentIndex())) Refill();
    });
    // Fills the list and the fields from the segment document before the dialog is shown.
    Refill();
}

SegmentFields CSegmentDialog::Read() const {
    // All values stay as text; parsing and checks are left to the editor.
    SegmentFields f;
    f.shape = shape_->currentIndex();
    f.number = s(number_);
    f.startLat = s(startLat_);
    f.startLon = s(startLon_);
    f.endLat = s(endLat_);
    f.endLon = s(endLon_);
    f.radius = s(radius_);
    f.radiusUnit = radiusUnit_->currentData().toInt();
    f.centreLat = s(centreLat_);
    f.centreLon = s(centreLon_);
    return f;
}

void CSegmentDialog::Show(const SegmentFields& f) {
    number_->setText(q(f.number));
    shape_->setCurrentIndex(f.shape);
    startLat_->setText(q(f.startLat));
    startLon_->setText(q(f.startLon));
    endLat_->setText(q(f.endLat));
    endLon_->setText(q(f.endLon));
    radius_->setText(q(f.radius));
    selectUnit(radiusUnit_, f.radiusUnit);
    centreLat_->setText(q(f.centreLat));
    centreLon_->setText(q(f.centreLon));
}

void CSegmentDialog::Refill() {
    const int selected = editor_.Selected();
    // The selection is read before the list is cleared. The blocker keeps clear and setCurrentRow
    // from calling editor_.Select, and Show then writes the editor's fields explicitly.
    QSignalBlocker block(list_);
    list_->clear();
    for (const std::string& text : editor_.ListTexts()) list_->addItem(q(text));
    list_->setCurrentRow(selected);
    Show(editor_.Fields());
}

// Closes without checks; the caller finds out through Editor().Changed() whether the segments were
// changed.
void CSegmentDialog::accept() { QDialog::accept(); }

// ---- "Luftraum" ---------------------------------------------------------------------------------------

CAirspaceDialog::CAirspaceDialog(CAirspaceRegionsDoc& regions, const AirspaceEditLinks& links, Prompt& prompt,
                                 QWidget* parent)
    : CDimDialog(QStringLiteral("Luftraum"), parent), editor_(regions, prompt), links_(links), prompt_(prompt) {
    SetPrompt(prompt);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* regionRow = new QFormLayout;
    region_ = new QComboBox;
    regionRow->addRow(QStringLiteral("Gebiet:"), region_);
    left->addLayout(regionRow);
    list_ = new QListWidget;
    list_->setMinimumWidth(320);
    left->addWidget(list_);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    country_ = new QLineEdit;
    // The country code is limited to two characters and the name to 39.
    country_->setMaxLength(2);
    number_ = new QLineEdit;
    number_->setReadOnly(true);
    name_ = new QLineEdit;
    name_->setMaxLength(39);
    type_ = new QComboBox;
    class_ = new QComboBox;
    level_ = new QComboBox;
    // An empty first item stands for no value: Read subtracts 1, so it gives -1, and Show adds 1,
    // so type 0 is item 1.
    type_->addItem(QString());
    for (int i = 0; i <= 11; ++i) type_->addItem(q(AirspaceTypeText(i)));
    class_->addItem(QString());
    for (int i = 0; i <= 7; ++i) class_->addItem(q(AirspaceClassText(i)));
    level_->addItem(QString());
    for (int i = 0; i <= 2; ++i) level_->addItem(q(AirspaceLevelText(i)));
    frequency_ = new QLineEdit;
    freqUnit_ = unitBox({DIM_KHZ, DIM_MHZ});
    upper_ = new QLineEdit;
    lower_ = new QLineEdit;
    // One altitude unit serves both limits; it sits on the upper-limit row.
    altUnit_ = unitBox({DIM_FEET, DIM_METER});
    user_ = new QCheckBox(QStringLiteral("Benutzerdefiniert, bleibt beim Update erhalten."));
    auto withUnit = [](QWidget* field, QWidget* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        if (unit) row->addWidget(unit);
        return row;
    };
    form->addRow(QStringLiteral("Ländercode:"), country_);
    form->addRow(QStringLiteral("Nummer:"), number_);
    form->addRow(QStringLiteral("Name:"), name_);
    form->addRow(QStringLiteral("Typ:"), type_);
    form->addRow(QStringLiteral("Klasse:"), class_);
    form->addRow(QStringLiteral("Ebene:"), level_);
    form->addRow(QStringLiteral("Frequenz:"), withUnit(frequency_, freqUnit_));
    form->addRow(QStringLiteral("Obergrenze:"), withUnit(upper_, altUnit_));
    form->addRow(QStringLiteral("Untergrenze:"), lower_);
    right->addLayout(form);
    right->addWidget(user_);
    auto* buttons = new QGridLayout;
    add_ = new QPushButton(QStringLiteral("Hinzufügen"));
    change_ = new QPushButton(QStringLiteral("Ändern"));
    remove_ = new QPushButton(QStringLiteral("Entfernen"));
    segments_ = new QPushButton(QStringLiteral("Segmente bearbeiten..."));
    auto* done = new QPushButton(QStringLiteral("&Fertig"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"));
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(change_, 0, 1);
    buttons->addWidget(remove_, 0, 2);
    buttons->addWidget(segments_, 1, 0, 1, 3);
    buttons->addWidget(done, 2, 1);
    buttons->addWidget(cancel, 2, 2);
    right->addLayout(buttons);
    right->addStretch();
    layout->addLayout(right);
    done->setDefault(true);

    // Fertig goes through the accept override, so Finish must succeed before the dialog closes;
    // Abbrechen rejects without it.
    connect(done, &QPushButton::clicked, this, &CAirspaceDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // filling_ is set while Refill rebuilds the widgets, whose clearing and resetting would
        // otherwise select rows in the editor.
        if (filling_ || row < 0) return;
        editor_.Select(row);
        Show();
    });
    connect(region_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (filling_ || index < 0) return;
        // The editor gets the fields being edited along with the region change. When it refuses,
        // the combo is set back to the editor's region with its signals blocked, so this handler
        // does not run again.
        if (!editor_.ChangeRegion(index, Read())) {
            QSignalBlocker block(region_);
            region_->setCurrentIndex(editor_.RegionIndex());
            return;
        }
        Refill();
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        if (editor_.Add(Read())) Refill();
    });
    connect(change_, &QPushButton::clicked, this, [this] {
        if (editor_.Change(Read())) Refill();
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (editor_.Remove()) Refill();
    });
    connect(segments_, &QPushButton::clicked, this, &CAirspaceDialog::EditSegments);
}

bool CAirspaceDialog::Open(const std::string& region, const std::string& ident) {
    // When the editor cannot open the region or airspace, the widgets stay empty and EditAirspaces
    // does not show the dialog.
    if (!editor_.Open(region, ident)) return false;
    Refill();
    return true;
}

AirspaceFields CAirspaceDialog::Read() const {
    AirspaceFields f;
    f.countryCode = s(country_);
    f.number = s(number_);
    f.name = s(name_);
    // Index 0 is the empty item, so type, class and level come out as -1 when nothing is chosen.
    f.type = type_->currentIndex() - 1;
    f.cls = class_->currentIndex() - 1;
    f.level = level_->currentIndex() - 1;
    f.frequency = s(frequency_);
    f.freqUnit = freqUnit_->currentData().toInt();
    f.upper = s(upper_);
    f.lower = s(lower_);
    f.altUnit = altUnit_->currentData().toInt();
    f.user = user_->isChecked();
    return f;
}

void CAirspaceDialog::Show() {
    const AirspaceFields f = editor_.Fields();
    country_->setText(q(f.countryCode));
    number_->setText(q(f.number));
    name_->setText(q(f.name));
    type_->setCurrentIndex(f.type + 1);
    class_->setCurrentIndex(f.cls + 1);
    level_->setCurrentIndex(f.level + 1);
    frequency_->setText(q(f.frequency));
    selectUnit(freqUnit_, f.freqUnit);
    upper_->setText(q(f.upper));
    lower_->setText(q(f.lower));
    selectUnit(altUnit_, f.altUnit);
    user_->setChecked(f.user);
    // Change, removal and segment editing are enabled only while an airspace is selected.
    const bool any = editor_.Selected() >= 0;
    change_->setEnabled(any);
    remove_->setEnabled(any);
    segments_->setEnabled(any);
}

void CAirspaceDialog::Refill() {
    // filling_ is used instead of signal blockers and covers both the region combo and the list
    // while they are rebuilt; Show runs after it is cleared.
    filling_ = true;
    region_->clear();
    for (const std::string& name : editor_.RegionNames()) region_->addItem(q(name));
    region_->setCurrentIndex(editor_.RegionIndex());
    list_->clear();
    for (const std::string& label : editor_.ListLabels()) list_->addItem(q(label));
    list_->setCurrentRow(editor_.Selected());
    filling_ = false;
    Show();
}

void CAirspaceDialog::EditSegments() {
    CAirspace a;
    // Nothing happens when the selected airspace cannot be read.
    if (!editor_.Work().GetAirspace(editor_.Selected(), a)) return;
    CAirspaceSegmentDoc copy;
    // The segment dialog works on this local document filled from the working segments; only
    // ApplySegments hands its result back.
    copy.CopyDataFrom(editor_.Work().m_Segments);
    CSegmentDialog dialog(copy, a.m_szIdent, a.m_szName, links_, prompt_, this);
    // The segments are applied only when the dialog was accepted and its editor reports a change;
    // Refill then shows the result.
    if (dialog.exec() == QDialog::Accepted && dialog.Editor().Changed()) {
        editor_.ApplySegments(copy);
        Refill();
    }
}

void CAirspaceDialog::accept() {
    // The dialog stays open when the editor does not finish with the current fields.
    if (!editor_.Finish(Read())) return;
    QDialog::accept();
}

void EditAirspaces(QWidget* window, CAirspaceRegionsDoc& regions, const std::string& region,
                   const std::string& ident, const AirspaceEditLinks& links, Prompt& prompt) {
    // Without any region there is nothing to edit, so only an information message is shown.
    if (regions.m_Regions.empty()) {
        prompt.Message("Es gibt keine Luftraum-Regionen (*.spa im Verzeichnis Airspaces).", MessageKind::Information);
        return;
    }
    CAirspaceDialog dialog(regions, links, prompt, window);
    if (!dialog.Open(region, ident)) return;
    dialog.exec();
}
