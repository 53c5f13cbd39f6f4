/*
 * Edits the two radio bearings of a waypoint on a copy. The constructor lists the stations that
 * ReceivableStations finds in the index, and the radio buttons choose which bearing (0 or 1) the
 * buttons act on. "Peilung" sets that bearing from the selected station and "Entfernen" clears it;
 * each action refreshes both bearing lines. Only Apply writes the copy back into the referenced
 * waypoint.
 */
#include "route/ui/bearing_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "locations/quick_find.h"
#include "route/route_edit_model.h"

CBearingDlg::CBearingDlg(CWayPoint& waypoint, CQuickFind* index, int distanceUnit, QWidget* parent)
    : CDimDialog(QStringLiteral("Funkpeilungen"), parent),
      waypoint_(waypoint),
      copy_(waypoint),
      distanceUnit_(distanceUnit) {
    // Without an index found_ stays empty, so the list shows nothing and "Peilung" can only clear
    // the edited bearing.
    if (index) found_ = ReceivableStations(*index, copy_);
    auto* layout = new QVBoxLayout(this);
    auto* at = new QGridLayout;
    at->addWidget(new QLabel(QStringLiteral("Am Wegpunkt:"), this), 0, 0);
    at->addWidget(new QLabel(qs(copy_.ShownText()), this), 0, 1);
    at->setColumnStretch(1, 1);
    layout->addLayout(at);
    auto* listLabel = new QLabel(QStringLiteral("Empfangbare Funknavigationsanlagen:"), this);
    stations_ = new QListWidget(this);
    stations_->setMinimumSize(220, 160);
    listLabel->setBuddy(stations_);
    // Rows are added in found_ order, so a row number is also an index into found_; TakeBearing
    // depends on this.
    for (const CLocation& station : found_) stations_->addItem(qs(station.GetName()));
    layout->addWidget(listLabel);
    layout->addWidget(stations_);

    first_ = new QRadioButton(QStringLiteral("&1. Peilung bearbeiten"), this);
    second_ = new QRadioButton(QStringLiteral("&2. Peilung bearbeiten"), this);
    lines_[0] = new QLabel(this);
    lines_[1] = new QLabel(this);
    for (QLabel* line : lines_) line->setMinimumWidth(320);
    layout->addWidget(first_);
    layout->addWidget(lines_[0]);
    layout->addWidget(second_);
    layout->addWidget(lines_[1]);

    auto* buttons = new QDialogButtonBox(this);
    take_ = buttons->addButton(QStringLiteral("Peilung"), QDialogButtonBox::ActionRole);
    remove_ = buttons->addButton(QStringLiteral("Entfernen"), QDialogButtonBox::ActionRole);
    QPushButton* done = buttons->addButton(QStringLiteral("&Fertig"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    // Only "Peilung" is the default button, so Enter takes a bearing instead of closing the
    // dialog.
    done->setAutoDefault(false);
    cancel->setAutoDefault(false);
    remove_->setAutoDefault(false);
    take_->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBearingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBearingDlg::reject);
    connect(take_, &QPushButton::clicked, this, &CBearingDlg::TakeBearing);
    connect(remove_, &QPushButton::clicked, this, &CBearingDlg::RemoveBearing);
    connect(stations_, &QListWidget::itemDoubleClicked, this, [this] { TakeBearing(); });
    connect(first_, &QRadioButton::clicked, this, [this] { ChooseBearing(0); });
    connect(second_, &QRadioButton::clicked, this, [this] { ChooseBearing(1); });

    SetHelpText(stations_, QStringLiteral("Die Funkfeuer, in deren Reichweite der Wegpunkt liegt, das nächste "
                                          "zuerst."));
    SetHelpText(take_, QStringLiteral("Peilt den Wegpunkt vom ausgewählten Funkfeuer aus an."));
    SetHelpText(remove_, QStringLiteral("Löscht die bearbeitete Peilung."));
    SetHelpText(first_, QStringLiteral("Bearbeitet die erste Kreuzpeilung."));
    SetHelpText(second_, QStringLiteral("Bearbeitet die zweite Kreuzpeilung."));

    // Starts on the first bearing that is set, else on the first. Example: only the second is set,
    // so edited_ is 1 and the second radio button is checked.
    edited_ = copy_.GetBearing(0).IsSet() ? 0 : copy_.GetBearing(1).IsSet() ? 1 : 0;
    (edited_ == 0 ? first_ : second_)->setChecked(true);
    ShowLines();
    SelectStationOfBearing();
    // When the edited bearing matched no listed station, or none is set, the first station becomes
    // current so "Peilung" has a target.
    if (stations_->count() > 0 && !stations_->currentItem()) stations_->setCurrentRow(0);
}

void CBearingDlg::ShowLines() {
    for (int i = 0; i < 2; ++i) lines_[i]->setText(qs(copy_.GetBearing(i).Text(distanceUnit_)));
    // "Entfernen" is enabled only while the edited bearing is set, so it follows every switch
    // between the two bearings.
    remove_->setEnabled(copy_.GetBearing(edited_).IsSet());
}

void CBearingDlg::SelectStationOfBearing() {
    const CRadioBearing& b = copy_.GetBearing(edited_);
    if (!b.IsSet()) return;
    for (int i = 0; i < stations_->count(); ++i) {
        // Matches by shown name; with duplicate names the first row wins.
        if (stations_->item(i)->text() == qs(b.m_strStation)) {
            stations_->setCurrentRow(i);
            return;
        }
    }
}

void CBearingDlg::ChooseBearing(int which) {
    // The mask keeps the index in 0..1 for lines_ and the bearings.
    edited_ = which & 1;
    SelectStationOfBearing();
    ShowLines();
}

void CBearingDlg::TakeBearing() {
    const int row = stations_->currentRow();
    // A current row that is not selected counts as no choice: the edited bearing is cleared rather
    // than kept.
    if (row < 0 || row >= static_cast<int>(found_.size()) || !stations_->currentItem()->isSelected()) {
        copy_.Bearing(edited_).Clear();
    } else {
        copy_.Bearing(edited_).SetFromStation(found_[static_cast<size_t>(row)], copy_);
    }
    ShowLines();
}

void CBearingDlg::RemoveBearing() {
    copy_.Bearing(edited_).Clear();
    ShowLines();
}

void CBearingDlg::Apply() {
    // The whole copy replaces the waypoint, so its other fields go back to their values when the
    // dialog was built.
    waypoint_ = copy_;
}
