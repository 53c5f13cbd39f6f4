/*
 * Edits a working copy (list_) of the document's grid list. Selecting a single row shows that grid
 * in the fields, and Add, Change and Remove edit list_ while keeping it in name order through
 * CElevArrayDoc::InsertPosition. Import and Export briefly put list_ into the document so that its
 * import and export code works on the edited list, then restore the document's own list. Only
 * accept writes list_ back and asks about saving, using changed_ and initialSelection_ to decide
 * whether a save is needed.
 */
#include "terrain/ui/elev_array_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/unit_fields.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "terrain/elev_array_doc.h"
#include "terrain/terrain_strings.h"

namespace {

// A number field that keeps its variable's exact value while the text shown
// is unchanged (grid edges such as 5.741666... show rounded to six places).
class ExactNumberBinding : public DialogBinding {
public:
    ExactNumberBinding(QLineEdit* edit, double& value, double min, double max)
        : edit_(edit), value_(value), min_(min), max_(max) {}
    void Show() override {
        shown_ = formatFixed(value_, 6);
        edit_->setText(qs(shown_));
    }
    // If the text still matches what Show displayed, the unrounded value is kept instead of
    // parsing the six-place text. Example: 5.741666666 shows as 5.741667 and stays 5.741666666
    // unless edited. A value out of range is parsed again so that its range error is reported.
    std::optional<std::string> Read() override {
        const std::string text = edit_->text().toStdString();
        if (text == shown_ && value_ >= min_ && value_ <= max_) {
            pending_ = value_;
            return std::nullopt;
        }
        const auto v = ReadNumberField(text, min_, max_);
        if (!v) return v.message;
        // Read only validates and stages the value; the bound variable changes in Commit.
        pending_ = *v.value;
        return std::nullopt;
    }
    void Commit() override {
        // The previous value is kept so that Rollback can restore it.
        old_ = value_;
        value_ = pending_;
    }
    void Rollback() override { value_ = old_; }
    QWidget* FocusWidget() const override { return edit_; }

private:
    QLineEdit* edit_;
    double& value_;
    double min_, max_;
    std::string shown_;
    double pending_ = 0.0, old_ = 0.0;
};

}  // namespace

CElevArrayDialog::CElevArrayDialog(CElevArrayDoc& doc, std::string programDirectory, QWidget* parent)
    : CDimDialog(QStringLiteral("Höhenprofil (1 km)"), parent),
      doc_(doc),
      programDir_(std::move(programDirectory)),
      list_(doc.Grids()) {
    auto* layout = new QHBoxLayout(this);
    c_.list = new QListWidget(this);
    c_.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    c_.list->setMinimumWidth(180);
    layout->addWidget(c_.list);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    int row = 0;
    auto add = [&](const char* text, QWidget* w, int column = 0, int span = 1) {
        auto* l = new QLabel(qs(text), this);
        l->setBuddy(w);
        grid->addWidget(l, row, column);
        grid->addWidget(w, row, column + 1, 1, span);
    };
    c_.file = NewEdit(30);
    c_.name = NewEdit(20);
    c_.choose = new QPushButton(QStringLiteral("Auswählen..."), this);
    add("&Datei:", c_.file, 0, 3);
    ++row;
    add("&Name:", c_.name, 0, 2);
    grid->addWidget(c_.choose, row, 3);
    ++row;
    c_.west = NewEdit(10);
    c_.east = NewEdit(10);
    c_.north = NewEdit(10);
    c_.south = NewEdit(10);
    add("<- Min. Längengrad", c_.west);
    add("Max. Längengrad ->", c_.east, 2);
    ++row;
    add("<- Max. Breitengrad", c_.north);
    add("Min. Breitengrad ->", c_.south, 2);
    ++row;
    c_.active = new QCheckBox(QStringLiteral("&Aktiviert"), this);
    c_.srtm = new QCheckBox(QStringLiteral("SRTM"), this);
    grid->addWidget(c_.active, row, 0);
    grid->addWidget(c_.srtm, row, 2);
    ++row;
    c_.rows = NewEdit(6);
    c_.columns = NewEdit(6);
    add("&Reihen:", c_.rows);
    add("&Spalten:", c_.columns, 2);
    ++row;
    c_.cellSize = NewEdit(10);
    add("Netzbreite", c_.cellSize);
    grid->addWidget(new QLabel(QStringLiteral("Grad"), this), row, 2);
    ++row;
    c_.minElev = NewEdit(6);
    c_.maxElev = NewEdit(6);
    add("Mi&nimal:", c_.minElev);
    add("Ma&ximal:", c_.maxElev, 2);
    ++row;
    c_.missing = NewEdit(6);
    add("&Fehlend:", c_.missing);
    right->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    c_.add = new QPushButton(QStringLiteral("Hinzufügen"), this);
    c_.change = new QPushButton(QStringLiteral("Ändern"), this);
    c_.remove = new QPushButton(QStringLiteral("Entfernen"), this);
    c_.import = new QPushButton(QStringLiteral("Importieren..."), this);
    c_.exportButton = new QPushButton(QStringLiteral("E&xportieren..."), this);
    // With auto-default off, pressing Enter in a field goes to the dialog's default button instead
    // of one of these.
    for (QPushButton* b : {c_.add, c_.change, c_.remove, c_.import, c_.exportButton, c_.choose}) b->setAutoDefault(false);
    for (QPushButton* b : {c_.add, c_.change, c_.remove, c_.import, c_.exportButton}) buttons->addWidget(b);
    right->addLayout(buttons);
    right->addStretch();
    right->addWidget(MakeOkCancelButtons());
    OkButton()->setText(QStringLiteral("&Fertig"));
    layout->addLayout(right);

    Text(c_.file, v_.m_strFile).MaxChars(static_cast<int>(CElevArray::kMaxFile));
    Text(c_.name, v_.m_strName).MaxChars(static_cast<int>(CElevArray::kMaxName));
    // Limits checked on reading: longitudes ±180, latitudes ±90, cell size 0.0001 to 0.5 degrees,
    // and a missing value of at most 0.
    Bind(std::make_unique<ExactNumberBinding>(c_.west, v_.m_dWest, -180.0, 180.0));
    Bind(std::make_unique<ExactNumberBinding>(c_.east, v_.m_dEast, -180.0, 180.0));
    Bind(std::make_unique<ExactNumberBinding>(c_.north, v_.m_dNorth, -90.0, 90.0));
    Bind(std::make_unique<ExactNumberBinding>(c_.south, v_.m_dSouth, -90.0, 90.0));
    Check(c_.active, v_.m_bActive);
    Check(c_.srtm, v_.m_bSwapBytes);
    Integer(c_.rows, v_.m_nRows).Range(0, 20000);
    Integer(c_.columns, v_.m_nColumns).Range(0, 20000);
    Bind(std::make_unique<ExactNumberBinding>(c_.cellSize, v_.m_dCellSize, 0.0001, 0.5));
    Integer(c_.minElev, v_.m_nMinElev).Range(-5000, 10000);
    Integer(c_.maxElev, v_.m_nMaxElev).Range(-5000, 10000);
    Integer(c_.missing, v_.m_nMissing).Range(-5000, 0);

    SetHelpText(c_.list, QStringLiteral("Die Höhenprofile; das erste, das einen Punkt enthält, liefert seine Höhe."));
    SetHelpText(c_.file, QStringLiteral("Die Datei des Höhenprofils (*.bin) mit vollem Pfad."));
    SetHelpText(c_.name, QStringLiteral("Der Name des Höhenprofils (höchstens 32 Zeichen)."));
    SetHelpText(c_.srtm, QStringLiteral("Die Datei speichert die Höhen mit dem höherwertigen Byte zuerst (SRTM)."));
    SetHelpText(c_.missing, QStringLiteral("Der Wert der Zellen ohne Höhenangabe; niedrigere Werte gelten ebenfalls als fehlend."));
    SetHelpText(c_.import, QStringLiteral("Übernimmt die Höhenprofile einer neuen *.ela-Datei."));
    SetHelpText(c_.exportButton, QStringLiteral("Schreibt die ausgewählten Höhenprofile mit ihren Dateien in ein Verzeichnis."));

    connect(c_.choose, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(c_.add, &QPushButton::clicked, this, [this] { Add(); });
    connect(c_.change, &QPushButton::clicked, this, [this] { Change(); });
    connect(c_.remove, &QPushButton::clicked, this, [this] { Remove(); });
    connect(c_.import, &QPushButton::clicked, this, [this] { Import(); });
    connect(c_.exportButton, &QPushButton::clicked, this, [this] { Export(); });
    // The fields follow a single selected row; with several rows or none selected, they keep their
    // contents.
    connect(c_.list, &QListWidget::itemSelectionChanged, this, [this] {
        if (SelectedRow() >= 0) ShowGrid(SelectedRow());
        UpdateButtons();
    });
    // Add depends on the name field, so the buttons are rechecked on every keystroke.
    connect(c_.name, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });

    // The document's stored selection, clamped into the list. Example: -1 becomes row 0, and 7
    // with three grids becomes 2.
    initialSelection_ = list_.empty() ? -1 : std::clamp(doc_.GetSelected(), 0, static_cast<int>(list_.size()) - 1);
    FillList(initialSelection_);
    ShowGrid(initialSelection_);
}

int CElevArrayDialog::SelectedRow() const {
    // -1 unless exactly one row is selected, so Change and Remove act only on a single row.
    const std::vector<int> rows = SelectedRows();
    return rows.size() == 1 ? rows.front() : -1;
}

std::vector<int> CElevArrayDialog::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < c_.list->count(); ++i)
        if (c_.list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

void CElevArrayDialog::FillList(int select) {
    // Signals are blocked while rebuilding, so clearing and reselecting do not run the selection
    // handler; after Add or Change, the fields keep what was entered.
    const QSignalBlocker block(c_.list);
    c_.list->clear();
    for (const CElevArray& g : list_) c_.list->addItem(qs(g.m_strName));
    if (select >= 0 && select < c_.list->count()) {
        c_.list->setCurrentRow(select);
        c_.list->item(select)->setSelected(true);
    }
    UpdateButtons();
}

void CElevArrayDialog::UpdateButtons() {
    const std::vector<int> rows = SelectedRows();
    // Change and Remove need exactly one selected row, and Export needs at least one.
    const bool one = !list_.empty() && rows.size() == 1;
    c_.change->setEnabled(one);
    c_.remove->setEnabled(one);
    c_.exportButton->setEnabled(!rows.empty());
    const std::string name = c_.name->text().toStdString();
    // Add needs a non-empty name that matches no listed name exactly.
    const bool taken = std::any_of(list_.begin(), list_.end(), [&](const CElevArray& g) { return g.m_strName == name; });
    c_.add->setEnabled(!name.empty() && !taken);
}

void CElevArrayDialog::ShowGrid(int index) {
    // An index out of range shows a blank grid and so empties the fields.
    v_ = index >= 0 && index < static_cast<int>(list_.size()) ? list_[static_cast<size_t>(index)] : CElevArray();
    ShowFields();
    UpdateButtons();
}

bool CElevArrayDialog::ReadGrid(CElevArray& grid) {
    // ReadFields validates every binding; on failure, grid is left untouched.
    if (!ReadFields()) return false;
    grid = v_;
    return true;
}

void CElevArrayDialog::ChooseFile() {
    const auto path = DialogPrompt().ChooseOpenFile("Höhenprofil auswählen", programDir_, {"Profil (*.bin)", "*.bin"});
    if (!path || path->empty()) return;
    c_.file->setText(qs(*path));
    // An empty name is filled with the file name up to its first dot. Example: "alps.v2.bin" gives
    // "alps".
    if (c_.name->text().isEmpty()) {
        const std::string base = baseName(*path);
        c_.name->setText(qs(base.substr(0, base.find('.'))));
    }
    UpdateButtons();
}

bool CElevArrayDialog::Add() {
    CElevArray grid;
    if (!ReadGrid(grid)) return false;
    const int at = CElevArrayDoc::InsertPosition(list_, grid.m_strName);
    // A grid of the same name is detected at the entry just before the insert position.
    if (at > 0 && list_[static_cast<size_t>(at - 1)].m_strName == grid.m_strName) {
        DialogPrompt().Message(LoadStr(kStrElevDuplicateName), MessageKind::Warning);
        return false;
    }
    list_.insert(list_.begin() + at, grid);
    changed_ = true;
    FillList(at);
    return true;
}

bool CElevArrayDialog::Change() {
    const int row = SelectedRow();
    if (row < 0) return false;
    CElevArray grid;
    if (!ReadGrid(grid)) return false;
    // Unchanged fields leave the list alone.
    if (grid == list_[static_cast<size_t>(row)]) return true;
    for (int i = 0; i < static_cast<int>(list_.size()); ++i) {
        if (i != row && list_[static_cast<size_t>(i)].m_strName == grid.m_strName) {
            DialogPrompt().Message(LoadStr(kStrElevDuplicateName), MessageKind::Warning);
            return false;
        }
    }
    // Removed and reinserted so that a renamed grid moves to its place in name order.
    list_.erase(list_.begin() + row);
    const int at = CElevArrayDoc::InsertPosition(list_, grid.m_strName);
    list_.insert(list_.begin() + at, grid);
    changed_ = true;
    FillList(at);
    return true;
}

void CElevArrayDialog::Remove() {
    const int row = SelectedRow();
    if (row < 0) return;
    list_.erase(list_.begin() + row);
    changed_ = true;
    // Selects the row above the removed one, or row 0 if the first row was removed, or nothing if
    // the list is now empty.
    const int next = list_.empty() ? -1 : std::max(0, row - 1);
    FillList(next);
    ShowGrid(next);
}

void CElevArrayDialog::Import() {
    const int row = SelectedRow();
    const std::string selectedName = row >= 0 ? list_[static_cast<size_t>(row)].m_strName : std::string();
    // The import works on the document's list: the working list goes in
    // first and comes back with the imported grids.
    std::vector<CElevArray> saved = doc_.Grids();
    doc_.SetGrids(list_);
    Prompt& previous = doc_.GetPrompt();
    // The dialog's prompt stands in during the import so that questions appear over this dialog;
    // the previous prompt is restored afterwards.
    doc_.SetPrompt(DialogPrompt());
    const int count = doc_.ImportCommand(programDir_);
    doc_.SetPrompt(previous);
    list_ = doc_.Grids();
    // The document gets its own list back, and the imported grids stay only in list_ until accept.
    doc_.SetGrids(std::move(saved));
    if (count <= 0) return;
    changed_ = true;
    int select = 0;
    // The grid selected before is found again by name; if it is not found, row 0 is selected.
    for (int i = 0; i < static_cast<int>(list_.size()); ++i)
        if (list_[static_cast<size_t>(i)].m_strName == selectedName) select = i;
    FillList(select);
    ShowGrid(select);
    doc_.SignalSaved();
}

void CElevArrayDialog::Export() {
    // The selected rows are indices into list_, which is why list_ is put into the document for
    // the export.
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    const auto folder = DialogPrompt().ChooseFolder(LoadStr(kStrCopyTarget), programDir_);
    if (!folder || folder->empty()) return;
    std::vector<CElevArray> saved = doc_.Grids();
    doc_.SetGrids(list_);
    Prompt& previous = doc_.GetPrompt();
    doc_.SetPrompt(DialogPrompt());
    doc_.ExportGrids(rows, *folder);
    doc_.SetPrompt(previous);
    doc_.SetGrids(std::move(saved));
}

void CElevArrayDialog::accept() {
    const int row = SelectedRow();
    if (row >= 0) doc_.SetSelected(row);
    // Saves when the list was edited, the file was converted on open, or another row was chosen,
    // since the selection is stored in the file header.
    if (changed_ || doc_.IsConverted() || (row >= 0 && row != initialSelection_)) {
        doc_.SetGrids(list_);
        doc_.SetModifiedFlag(true);
        doc_.SaveWithQuestion();
    }
    QDialog::accept();
}

void CElevArrayDialog::reject() {
    // Cancel leaves the document's list as it was and clears its modified flag.
    doc_.SetModifiedFlag(false);
    QDialog::reject();
}
