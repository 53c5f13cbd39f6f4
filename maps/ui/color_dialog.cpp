/*
 * Builds the graphics settings dialog on a work copy of the colour document. Every colour sample
 * and width field is bound to a field of work_, so edits touch only the copy until Apply copies it
 * back, marks the document modified and updates its views. The two relief buttons open the
 * elevation colour table dialogs directly on the given table documents. The defaults buttons reset
 * one group of work_ and refresh the samples and width fields that show it.
 */
#include "maps/ui/color_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "maps/ui/elev_color_dialog.h"

namespace {

// Upper bound of the line-width fields; their lower bound is 1.
constexpr int kMaxWidth = 100;  // 0.1 mm: 1 cm

}  // namespace

CColorDialog::CColorDialog(CColorDoc& colours, CElevColorDoc* sea, CElevColorDoc* flight, QWidget* parent)
    : CDimDialog("Graphik - Voreinstellungen", parent), colours_(colours), sea_(sea), flight_(flight) {
    // Copied before the rows are built, because each row binds to a field of work_ and shows its
    // value.
    work_.CopyValuesFrom(colours);
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);

    // One group of colour rows; a row with a width field when `width` is set.
    auto makeGroup = [this, groups](const char* title) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(box);
        groups->addWidget(box);
        return grid;
    };
    // Appends a row below the grid's existing rows: a label, and a colour sample that shares the
    // dialog's chooser. For widths it adds a labelled four-character field limited to
    // 1..kMaxWidth, returning the edit through widthEdit.
    auto addRow = [this](QGridLayout* grid, const char* label, Colour& colour, int32_t* width, QLineEdit** widthEdit) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        auto* sample = new ColourSample(colour, &chooser_, this);
        grid->addWidget(sample, row, 1);
        if (width) {
            *widthEdit = NewEdit(4);
            grid->addWidget(new QLabel("Breite (0,1 mm):", this), row, 2);
            grid->addWidget(*widthEdit, row, 3);
            Integer(*widthEdit, *width).Range(1, kMaxWidth);
        }
        return sample;
    };

    QGridLayout* vector = makeGroup("In Vektorgraphik:");
    c_.route = addRow(vector, "Flugstrecke", work_.m_crRoute, &work_.m_nRouteWidth, &c_.routeWidth);
    c_.bearing = addRow(vector, "Peilung", work_.m_crBearing, &work_.m_nBearingWidth, &c_.bearingWidth);
    c_.label = addRow(vector, "Etikett", work_.m_crLabel, nullptr, nullptr);
    c_.active = addRow(vector, "Aktivierung", work_.m_crActive, nullptr, nullptr);
    c_.frame = addRow(vector, "Kartenrahmen", work_.m_crFrame, nullptr, nullptr);
    // The Moving Map caption takes a row of its own above the position row.
    vector->addWidget(new QLabel("Moving Map:", this), vector->rowCount(), 0);
    c_.position = addRow(vector, "Position:", work_.m_crPosition, nullptr, nullptr);
    c_.vectorDefaults = new QPushButton("Ausgangszustand", this);
    vector->addWidget(c_.vectorDefaults, vector->rowCount(), 0);

    QGridLayout* scan = makeGroup("In eingelesener Karte:");
    c_.scanRoute = addRow(scan, "Flugstrecke", work_.m_crScanRoute, &work_.m_nScanRouteWidth, &c_.scanRouteWidth);
    c_.scanBearing = addRow(scan, "Peilung", work_.m_crScanBearing, &work_.m_nScanBearingWidth, &c_.scanBearingWidth);
    c_.scanLabel = addRow(scan, "Etikett", work_.m_crScanLabel, nullptr, nullptr);
    c_.scanActive = addRow(scan, "Aktivierung", work_.m_crScanActive, nullptr, nullptr);
    c_.scanText = addRow(scan, "Text", work_.m_crScanText, nullptr, nullptr);
    scan->addWidget(new QLabel("Moving Map:", this), scan->rowCount(), 0);
    c_.scanPosition = addRow(scan, "Position:", work_.m_crScanPosition, nullptr, nullptr);
    c_.scanDefaults = new QPushButton("Ausgangszustand", this);
    scan->addWidget(c_.scanDefaults, scan->rowCount(), 0);

    auto* relief = new QGroupBox(QString::fromUtf8("Höhenprofil in Vektorgraphik:"), this);
    auto* reliefGrid = new QGridLayout(relief);
    c_.seaTable = new QPushButton(QString::fromUtf8("Relativ zur Meereshöhe..."), relief);
    c_.flightTable = new QPushButton(QString::fromUtf8("Relativ zur Flughöhe..."), relief);
    c_.reliefSea = new QCheckBox("Aktivieren", relief);
    c_.reliefFlight = new QCheckBox(QString::fromUtf8("Aktivieren für Moving Map"), relief);
    reliefGrid->addWidget(c_.seaTable, 0, 0);
    reliefGrid->addWidget(c_.reliefSea, 0, 1);
    reliefGrid->addWidget(c_.flightTable, 1, 0);
    reliefGrid->addWidget(c_.reliefFlight, 1, 1);
    layout->addWidget(relief);
    Check(c_.reliefSea, work_.m_bReliefSea);
    Check(c_.reliefFlight, work_.m_bReliefFlight);
    // A missing table document leaves its button disabled, and the handlers check the pointer
    // again.
    c_.seaTable->setEnabled(sea_ != nullptr);
    c_.flightTable->setEnabled(flight_ != nullptr);
    // The tables are edited (and saved) on their own; Cancel here does not undo that.
    connect(c_.seaTable, &QPushButton::clicked, this, [this] {
        if (sea_) CElevColorDialog::Edit(*sea_, DialogPrompt(), this, &chooser_);
    });
    connect(c_.flightTable, &QPushButton::clicked, this, [this] {
        if (flight_) CElevColorDialog::Edit(*flight_, DialogPrompt(), this, &chooser_);
    });
    connect(c_.vectorDefaults, &QPushButton::clicked, this, [this] {
        // After the reset, the samples and both width fields are redrawn from work_ so that they
        // show the new values.
        work_.ResetVectorGroup();
        ShowSamples();
        c_.routeWidth->setText(QString::number(work_.m_nRouteWidth));
        c_.bearingWidth->setText(QString::number(work_.m_nBearingWidth));
    });
    connect(c_.scanDefaults, &QPushButton::clicked, this, [this] {
        work_.ResetScanGroup();
        ShowSamples();
        c_.scanRouteWidth->setText(QString::number(work_.m_nScanRouteWidth));
        c_.scanBearingWidth->setText(QString::number(work_.m_nScanBearingWidth));
    });

    layout->addWidget(MakeOkCancelButtons());
    ShowFields();
}

void CColorDialog::ShowSamples() {
    // Redraws all twelve samples from the colours they are bound to.
    for (ColourSample* s : {c_.route, c_.bearing, c_.label, c_.active, c_.frame, c_.position, c_.scanRoute,
                            c_.scanBearing, c_.scanLabel, c_.scanActive, c_.scanText, c_.scanPosition})
        s->Show();
}

bool CColorDialog::EditSettings(CColorDoc& colours, CElevColorDoc* sea, CElevColorDoc* flight, Prompt& prompt,
                                QWidget* parent) {
    // Returns true only when the dialog is accepted.
    CColorDialog dialog(colours, sea, flight, parent);
    dialog.SetPrompt(prompt);
    return dialog.exec() == QDialog::Accepted;
}

void CColorDialog::Apply() {
    // Only here does the real document change; marking it modified and updating its views lets
    // them show the new colours.
    colours_.CopyValuesFrom(work_);
    colours_.SetModifiedFlag(true);
    colours_.UpdateAllViews();
}
