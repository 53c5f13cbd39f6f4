/*
 * Edits an elevation colour table through eight rows, each holding a colour number from 0 to 255,
 * a height read-out and a colour swatch. The constructor copies the table's points into numbers_
 * and colours_ and fills rows the table lacks from the defaults for its kind. The swatches write
 * straight into colours_, and the number edits are bound to numbers_. Any change to a number or to
 * the unit refreshes the height labels. Validate requires the numbers not to decrease. Apply
 * rebuilds the table from the rows, stores the unit, saves the file when the table has a path and
 * updates the views.
 */
#include "maps/ui/elev_color_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/string_table.h"

namespace {

constexpr int kStrOceans = 1897;
constexpr int kStrSeaHeading = 1898;
constexpr int kStrFlightHeading = 1899;
constexpr int kStrBelowFlight = 1900;
constexpr int kStrAboveFlight = 1901;
constexpr int kStrFalling = 1902;

}  // namespace

CElevColorDialog::CElevColorDialog(CElevColorDoc& table, QWidget* parent)
    : CDimDialog("Farb-Tabelle", parent), table_(table), unit_(table.GetUnit()) {
    // The dialog always shows eight rows: missing ones come from the defaults.
    const std::vector<ColorControlPoint> defaults = CElevColorDoc::DefaultPoints(table.GetKind());
    for (int i = 0; i < kRows; ++i) {
        int number = 0;
        if (i < table.GetCount()) {
            colours_[static_cast<size_t>(i)] = table.GetControlPoint(i, number);
        } else {
            number = defaults[static_cast<size_t>(i)].number;
            colours_[static_cast<size_t>(i)] = defaults[static_cast<size_t>(i)].colour;
        }
        // The number is narrowed to int16_t; the 0..255 range set on the edit keeps it within that
        // type.
        numbers_[static_cast<size_t>(i)] = static_cast<int16_t>(number);
    }

    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    c_.heading = new QLabel(QString::fromUtf8(LoadStr(table.GetKind() == CElevColorDoc::kFlightAltitude ? kStrFlightHeading
                                                                                                     : kStrSeaHeading)),
                            this);
    c_.unit = new QComboBox(this);
    c_.unit->addItem(QString::fromUtf8(UnitName(DIM_FEET)), DIM_FEET);
    c_.unit->addItem(QString::fromUtf8(UnitName(DIM_METER)), DIM_METER);
    // Any stored unit other than metres is shown as feet.
    c_.unit->setCurrentIndex(unit_ == DIM_METER ? 1 : 0);
    head->addWidget(c_.heading);
    head->addWidget(c_.unit);
    head->addStretch();
    layout->addLayout(head);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Farbnummer", this), 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("für Höhe"), this), 0, 1);
    grid->addWidget(new QLabel("Farbe", this), 0, 2);
    for (int i = 0; i < kRows; ++i) {
        const size_t r = static_cast<size_t>(i);
        c_.number[r] = NewEdit(5);
        c_.height[r] = new QLabel(this);
        c_.height[r]->setMinimumWidth(160);
        // The swatch gets the address of chooser_, so a chooser set after construction still takes
        // effect. It also writes into colours_[r] by reference.
        c_.colour[r] = new ColourSample(colours_[r], &chooser_, this);
        grid->addWidget(c_.number[r], i + 1, 0);
        grid->addWidget(c_.height[r], i + 1, 1);
        grid->addWidget(c_.colour[r], i + 1, 2);
        // Binds the edit to numbers_[r], with accepted values limited to 0..255.
        Integer(c_.number[r], numbers_[r]).Range(0, 255);
        connect(c_.number[r], &QLineEdit::textChanged, this, [this] { UpdateHeights(); });
    }
    layout->addLayout(grid);
    connect(c_.unit, &QComboBox::currentIndexChanged, this, [this] { UpdateHeights(); });

    QDialogButtonBox* buttons = MakeOkCancelButtons();
    c_.defaults = buttons->addButton("Ausgangszustand", QDialogButtonBox::ResetRole);
    connect(c_.defaults, &QPushButton::clicked, this, [this] { ResetToDefaults(); });
    layout->addWidget(buttons);
    ShowFields();
    UpdateHeights();
}

bool CElevColorDialog::Edit(CElevColorDoc& table, Prompt& prompt, QWidget* parent, const ColourChooser* chooser) {
    CElevColorDialog dialog(table, parent);
    dialog.SetPrompt(prompt);
    if (chooser) dialog.SetColourChooser(*chooser);
    return dialog.exec() == QDialog::Accepted;
}

int CElevColorDialog::ShownUnit() const { return c_.unit->currentData().toInt(); }

std::string CElevColorDialog::HeightText(const CElevColorDoc& table, int row, int number, int unit) {
    if (table.GetKind() == CElevColorDoc::kSeaLevel) {
        if (row == 0) return LoadStr(kStrOceans);
        // Sea-level heights are converted from metres to the shown unit and truncated toward zero;
        // for example, 1234.9 m in metres reads "1234".
        const double h = ConvertLength(table.NumberToHeight(number), DIM_METER, unit);
        return std::to_string(static_cast<int>(std::trunc(h)));
    }
    // Flight heights are given relative to kReferenceAltitude. A number whose height lies 300 m
    // below it gives -300 and the "below" text; zero or more gives the "above" text.
    const double h = ConvertLength(table.NumberToHeight(number) - CElevColorDoc::kReferenceAltitude, DIM_METER, unit);
    const int value = static_cast<int>(std::trunc(h));
    return value < 0 ? FormatStr(kStrBelowFlight, value) : FormatStr(kStrAboveFlight, value);
}

void CElevColorDialog::UpdateHeights() {
    for (int i = 0; i < kRows; ++i) {
        const size_t r = static_cast<size_t>(i);
        bool ok = false;
        const int n = c_.number[r]->text().trimmed().toInt(&ok);
        // A blank entry, a non-number or an entry outside 0..255 (for example "300") leaves the
        // height label empty rather than showing a stale value.
        c_.height[r]->setText(ok && n >= 0 && n <= 255 ? qs(HeightText(table_, i, n, ShownUnit())) : QString());
    }
}

void CElevColorDialog::ResetToDefaults() {
    const std::vector<ColorControlPoint> defaults = CElevColorDoc::DefaultPoints(table_.GetKind());
    for (size_t r = 0; r < kRows; ++r) {
        numbers_[r] = defaults[r].number;
        colours_[r] = defaults[r].colour;
        // The swatch shows its variable only when told to, so assigning colours_ alone would leave
        // the old colour on screen.
        c_.colour[r]->Show();
    }
    ShowFields();
    UpdateHeights();
}

bool CElevColorDialog::Validate() {
    // Each row is compared with the one before it, so equal numbers pass. For example, 40 followed
    // by 20 in the third row fails, and the message names row 3.
    for (size_t r = 1; r < kRows; ++r) {
        if (numbers_[r] < numbers_[r - 1])
            return Fail(c_.number[r], FormatStr(kStrFalling, static_cast<int>(r) + 1, numbers_[r], numbers_[r - 1]));
    }
    return true;
}

void CElevColorDialog::Apply() {
    table_.RemoveAll();
    // The final count is set to the full table size before the eight control points are added.
    table_.m_nFinalCnt = CColorTableDoc::kTableSize;
    for (size_t r = 0; r < kRows; ++r) table_.AddControlPoint(numbers_[r], colours_[r]);
    table_.SetUnit(static_cast<int16_t>(ShownUnit()));
    table_.SetModifiedFlag(true);
    // A table with no file path is only marked modified; one with a path is written at once.
    if (!table_.GetPathName().empty()) table_.OnSaveDocument(table_.GetPathName());
    table_.UpdateAllViews();
}
