/*
 * Implements the maximum-elevation area dialog. The constructor copies the document's areas into
 * list_ and binds the edit fields to v_, and ShowArea and ReadArea move one area between v_ and
 * the fields. Add, ApplyChange and Remove edit only list_, keep it in the order
 * CElevDoc::InsertPosition gives, and set changed_. FillList then rebuilds the list widget with
 * filling_ raised, so the widget's own selection signals are ignored. Moving the selection first
 * applies pending edits quietly, and accept writes list_ back to the document only when changed_
 * is set.
 */
#include "terrain/ui/elev_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/prompt.h"
#include "platform/string_table.h"
#include "terrain/elev_doc.h"
#include "terrain/terrain_strings.h"

CElevDialog::CElevDialog(CElevDoc& doc, QWidget* parent)
    : CDimDialog(QStringLiteral("Höhenprofil (ICAO)"), parent), doc_(doc), list_(doc.Areas()) {
    auto* layout = new QHBoxLayout(this);
    c_.list = new QListWidget(this);
    c_.list->setMinimumWidth(260);
    c_.list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(c_.list);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    auto label = [&](const char* text, QWidget* buddy, int row) {
        auto* l = new QLabel(qs(text), this);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0);
    };
    c_.elevation = NewEdit(7);
    c_.unit = NewUnitSelector(PARAM_ALTITUDE);
    c_.latitude = NewEdit(14);
    c_.longitude = NewEdit(14);
    c_.extSouth = NewEdit(5);
    c_.extEast = NewEdit(5);
    label("&Höhe:", c_.elevation, 0);
    grid->addWidget(c_.elevation, 0, 1);
    grid->addWidget(c_.unit, 0, 2);
    label("&Breite NW-Ecke:", c_.latitude, 1);
    grid->addWidget(c_.latitude, 1, 1, 1, 2);
    label("&Länge NW-Ecke:", c_.longitude, 2);
    grid->addWidget(c_.longitude, 2, 1, 1, 2);
    label("Ausdehnung nach &Süden:", c_.extSouth, 3);
    grid->addWidget(c_.extSouth, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Minuten"), this), 3, 2);
    label("Ausdehnung nach &Osten:", c_.extEast, 4);
    grid->addWidget(c_.extEast, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Minuten"), this), 4, 2);
    right->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    c_.add = new QPushButton(QStringLiteral("Hinzufügen"), this);
    c_.change = new QPushButton(QStringLiteral("&Ändern"), this);
    c_.remove = new QPushButton(QStringLiteral("&Entfernen"), this);
    for (QPushButton* b : {c_.add, c_.change, c_.remove}) {
        // Without auto-default a focused button never becomes the default, so Enter in a field
        // still goes to the OK button rather than adding or removing an area.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    right->addStretch();
    right->addWidget(MakeOkCancelButtons());
    OkButton()->setText(QStringLiteral("&Fertig"));
    layout->addLayout(right);

    UnitSelector(c_.unit, v_.unit);
    Field(c_.elevation, FieldKind::Altitude, v_.elevation).Unit(c_.unit).Range(-5000, 30000);
    Latitude(c_.latitude, v_.lat).Required();
    Longitude(c_.longitude, v_.lon).Required();
    Integer(c_.extSouth, v_.extSouth).Range(-CElev::kMaxExtent, CElev::kMaxExtent);
    Integer(c_.extEast, v_.extEast).Range(-CElev::kMaxExtent, CElev::kMaxExtent);

    SetHelpText(c_.list, QStringLiteral("Die Gebiete mit ihrer Mindesthöhe: NW-Ecke (Ausdehnung Süd/Ost in Minuten)."));
    SetHelpText(c_.elevation, QStringLiteral("Die höchste Erhebung des Gebietes, wie sie die Karte angibt."));
    SetHelpText(c_.latitude, QStringLiteral("Breite der nordwestlichen Ecke des Gebietes."));
    SetHelpText(c_.longitude, QStringLiteral("Länge der nordwestlichen Ecke des Gebietes."));
    SetHelpText(c_.extSouth, QStringLiteral("Ausdehnung nach Süden in Bogenminuten (-240 bis 240)."));
    SetHelpText(c_.extEast, QStringLiteral("Ausdehnung nach Osten in Bogenminuten (-240 bis 240)."));
    SetHelpText(c_.add, QStringLiteral("Fügt ein neues Gebiet mit den eingegebenen Werten hinzu."));
    SetHelpText(c_.change, QStringLiteral("Übernimmt die eingegebenen Werte für das ausgewählte Gebiet."));
    SetHelpText(c_.remove, QStringLiteral("Entfernt das ausgewählte Gebiet."));

    connect(c_.add, &QPushButton::clicked, this, [this] { Add(); });
    connect(c_.change, &QPushButton::clicked, this, [this] { Change(); });
    connect(c_.remove, &QPushButton::clicked, this, [this] { Remove(); });
    connect(c_.list, &QListWidget::currentRowChanged, this, [this](int) { SelectionChanged(); });

    // The empty check has to come first, since std::clamp with an upper bound of -1 below the
    // lower bound 0 is undefined. A stored selection outside the list is pulled in: with three
    // areas, 7 becomes 2 and -1 becomes 0.
    current_ = list_.empty() ? -1 : std::clamp(doc_.GetSelected(), 0, static_cast<int>(list_.size()) - 1);
    FillList();
    ShowArea(current_);
}

void CElevDialog::FillList() {
    // Clearing the list, adding items and setting the current row all emit currentRowChanged; the
    // flag makes SelectionChanged ignore them, so a rebuild never applies the fields or moves
    // current_.
    filling_ = true;
    c_.list->clear();
    for (const CElev& a : list_) c_.list->addItem(qs(a.GetLabel()));
    c_.list->setCurrentRow(current_);
    filling_ = false;
    UpdateButtons();
}

void CElevDialog::UpdateButtons() {
    // Change and Remove need an entry to act on, so they are disabled when nothing is selected or
    // the list is empty.
    const bool any = !list_.empty() && current_ >= 0;
    c_.change->setEnabled(any);
    c_.remove->setEnabled(any);
}

void CElevDialog::ShowArea(int index) {
    // An index outside the list, such as -1 after the last area was removed, shows a
    // default-constructed area instead of reading out of range.
    const CElev a = index >= 0 && index < static_cast<int>(list_.size()) ? list_[static_cast<size_t>(index)] : CElev();
    v_.elevation = a.m_lElevation;
    v_.unit = a.m_nElevUnit;
    v_.lat = a.m_NorthWest.m_dLat;
    v_.lon = a.m_NorthWest.m_dLon;
    v_.extSouth = a.m_nExtSouth;
    v_.extEast = a.m_nExtEast;
    ShowFields();
}

bool CElevDialog::ReadArea(CElev& area) {
    // ReadFields checks every bound field; on a refusal area is left untouched and the caller
    // stops.
    if (!ReadFields()) return false;
    area.m_lElevation = v_.elevation;
    area.m_nElevUnit = v_.unit;
    area.m_NorthWest = CLatLon(v_.lat, v_.lon);
    area.m_nExtSouth = v_.extSouth;
    area.m_nExtEast = v_.extEast;
    return true;
}

bool CElevDialog::Add() {
    CElev area;
    if (!ReadArea(area)) return false;
    // Only the entries just before and at the insertion point are compared by label, which relies
    // on list_ staying in the order InsertPosition keeps. With labels A and C, adding B gives at =
    // 1 and compares list_[0] and list_[1].
    const int at = CElevDoc::InsertPosition(list_, area);
    const std::string label = area.GetLabel();
    const bool duplicate = (at > 0 && list_[static_cast<size_t>(at - 1)].GetLabel() == label) ||
                           (at < static_cast<int>(list_.size()) && list_[static_cast<size_t>(at)].GetLabel() == label);
    if (duplicate) {
        DialogPrompt().Message(LoadStr(kStrAreaDuplicate), MessageKind::Warning);
        return false;
    }
    list_.insert(list_.begin() + at, area);
    current_ = at;
    doc_.SetSelected(at);
    changed_ = true;
    FillList();
    c_.elevation->setFocus();
    doc_.SignalSaved();
    return true;
}

bool CElevDialog::ApplyChange(bool quiet) {
    // With no entry under edit there is nothing to apply, and returning true lets the caller go
    // on.
    if (current_ < 0 || current_ >= static_cast<int>(list_.size())) return true;
    CElev area;
    if (!ReadArea(area)) return false;
    const CElev& old = list_[static_cast<size_t>(current_)];
    // A change of the unit alone changes nothing.
    const bool moved = !(old.m_NorthWest == area.m_NorthWest) || old.m_nExtSouth != area.m_nExtSouth ||
                       old.m_nExtEast != area.m_nExtEast;
    // Fields equal to the entry leave list_ and changed_ alone, so merely clicking through the
    // list does not mark the copy as changed.
    if (!moved && old.m_lElevation == area.m_lElevation) return true;
    // Compare is checked against every other entry, not just the neighbours, because the edited
    // entry is about to move to a new place.
    for (int j = 0; j < static_cast<int>(list_.size()); ++j) {
        if (j != current_ && list_[static_cast<size_t>(j)].Compare(area) == 0) {
            DialogPrompt().Message(LoadStr(kStrAreaDuplicate), MessageKind::Warning);
            return false;
        }
    }
    // Erasing and reinserting keeps list_ in order after the corner or an extent changed; current_
    // follows the entry to its new index.
    list_.erase(list_.begin() + current_);
    current_ = CElevDoc::InsertPosition(list_, area);
    list_.insert(list_.begin() + current_, area);
    changed_ = true;
    // quiet is passed as true from SelectionChanged, where the edit is applied as a side effect of
    // moving the selection.
    if (!quiet) doc_.SignalSaved();
    return true;
}

bool CElevDialog::Change() {
    if (!ApplyChange(false)) return false;
    FillList();
    return true;
}

void CElevDialog::Remove() {
    if (current_ < 0 || current_ >= static_cast<int>(list_.size())) return;
    list_.erase(list_.begin() + current_);
    // The selection moves to the previous entry: removing index 2 of three selects 1, removing
    // index 0 keeps 0, and removing the last remaining area gives -1.
    current_ = list_.empty() ? -1 : std::max(0, current_ - 1);
    changed_ = true;
    FillList();
    ShowArea(current_);
}

void CElevDialog::SelectionChanged() {
    if (filling_) return;
    const int row = c_.list->currentRow();
    if (row == current_) return;
    // A refused edit keeps the user on the entry with the bad fields; the row is put back under
    // filling_ so that setting it does not re-enter this method.
    if (!ApplyChange(true)) {
        filling_ = true;
        c_.list->setCurrentRow(current_);
        filling_ = false;
        return;
    }
    // The edited entry may have moved in the order: the list is rebuilt with
    // the new selection.
    const std::string wanted = row >= 0 && row < c_.list->count() ? c_.list->item(row)->text().toStdString() : "";
    current_ = row;
    for (int i = 0; i < static_cast<int>(list_.size()); ++i)
        if (list_[static_cast<size_t>(i)].GetLabel() == wanted) current_ = i;
    FillList();
    ShowArea(current_);
}

void CElevDialog::accept() {
    // An untouched copy leaves the document as it was and asks nothing.
    if (changed_) {
        doc_.SetAreas(list_);
        doc_.SetSelected(current_);
        doc_.SetModifiedFlag(true);
        doc_.SaveWithQuestion();
    }
    QDialog::accept();
}

void CElevDialog::reject() {
    // list_ is dropped with the dialog; on the document only the modified flag is cleared.
    doc_.SetModifiedFlag(false);
    QDialog::reject();
}
