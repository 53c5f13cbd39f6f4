/*
 * Builds the "Ortsliste" dialog on the name index that the settings hand out: a single-selection
 * list view over a NameIndexModel, with two labels that show the category and region of the
 * selected row. Moving the current row calls ShowDetails, and a double-click accepts. Validate
 * turns the selected entry into a location in chosen_, and Apply then makes it the home airfield,
 * unless PickFor has made the dialog a picker. Row numbers change whenever the model reloads, so
 * HomeEntry and ChooseRegions find entries again by name and type through the index's name range.
 */
#include "locations/ui/location_list_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/units.h"
#include "locations/loc_settings.h"
#include "locations/location_types.h"
#include "locations/quick_find.h"
#include "locations/ui/name_index_model.h"
#include "locations/ui/regions_dialog.h"
#include "platform/encoding.h"

CLocationListDialog::CLocationListDialog(LocSettings& settings, QWidget* parent)
    : CDimDialog(QStringLiteral("Ortsliste"), parent), settings_(settings), index_(settings.QuickFind()) {
    auto* layout = new QVBoxLayout(this);
    model_ = new NameIndexModel(index_, this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("names"));
    list_->setModel(model_);
    // Only one row can be selected, which lets SelectedEntry and ShowDetails work from the current
    // index alone.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setMinimumSize(220, 300);
    layout->addWidget(list_);

    auto* details = new QGridLayout;
    category_ = new QLabel(this);
    region_ = new QLabel(this);
    details->addWidget(new QLabel(QStringLiteral("Kategorie:"), this), 0, 0);
    details->addWidget(category_, 0, 1);
    details->addWidget(new QLabel(QStringLiteral("Region:"), this), 1, 0);
    details->addWidget(region_, 1, 1);
    details->setColumnStretch(1, 1);
    layout->addLayout(details);

    QDialogButtonBox* buttons = MakeOkCancelButtons();
    regions_ = buttons->addButton(QStringLiteral("Regionen..."), QDialogButtonBox::ActionRole);
    // With auto-default off, Return still goes to the dialog's default button when "Regionen..."
    // has the focus.
    regions_->setAutoDefault(false);
    layout->addWidget(buttons);

    // Details follow the current index, but ShowDetails shows them only when that row is also
    // selected.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowDetails(); });
    connect(list_, &QListView::doubleClicked, this, [this] { accept(); });
    connect(regions_, &QPushButton::clicked, this, &CLocationListDialog::ChooseRegions);

    SetHelpText(list_, QStringLiteral("Alle Namen und Kennungen der Orte in den aktiven Regionen. Der "
                                      "ausgewählte Ort wird mit »OK« Ihr Heimatflugplatz."));
    SetHelpText(regions_, QStringLiteral("Legt fest, welche Regionen aktiv sind, und füllt die Liste neu."));
    SetHelpText(OkButton(), QStringLiteral("Macht den ausgewählten Ort zum Heimatflugplatz."));
    SetHelpText(CancelButton(), QStringLiteral("Schließt die Liste, ohne den Heimatflugplatz zu ändern."));

    // When the home airfield is not listed, HomeEntry gives -1 and the dialog opens with no
    // selection and empty labels.
    SelectEntry(HomeEntry());
}

int CLocationListDialog::SelectedEntry() const {
    const QModelIndex current = list_->currentIndex();
    // A current row that has been deselected counts as no entry, so Validate then stores no
    // location.
    return current.isValid() && list_->selectionModel()->isSelected(current) ? current.row() : -1;
}

void CLocationListDialog::SelectEntry(int entry) {
    // Any position outside the model, -1 included, clears the selection and empties both labels.
    if (entry < 0 || entry >= model_->rowCount()) {
        list_->selectionModel()->clear();
        ShowDetails();
        return;
    }
    const QModelIndex at = model_->index(entry);
    // ClearAndSelect makes the row both current and selected, which SelectedEntry needs before it
    // will return the row.
    list_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(at, QAbstractItemView::PositionAtCenter);
    ShowDetails();
}

QString CLocationListDialog::CategoryText() const { return category_->text(); }
QString CLocationListDialog::RegionText() const { return region_->text(); }

int CLocationListDialog::HomeEntry() const {
    const CLocation& home = settings_.GetHome();
    int first = 0;
    int last = 0;
    // Range gives the entries that carry the home's name, from first to last. For example, if
    // entries 10 to 12 have that name and only 11 has the home's type, the result is 11; if none
    // has that type, it is 10.
    if (home.GetName().empty() || !index_.Range(home.GetName(), first, last)) return -1;
    for (int i = first; i <= last; ++i) {
        if (index_.Names().At(i).type == home.GetType()) return i;
    }
    return first;
}

void CLocationListDialog::ShowDetails() {
    const int entry = SelectedEntry();
    if (entry < 0) {
        category_->clear();
        region_->clear();
        return;
    }
    const NameEntry& e = index_.Names().At(entry);
    category_->setText(qs(TypeDisplayName(e.type)));
    region_->setText(qs(index_.RegionName(e.region)));
}

void CLocationListDialog::ChooseRegions() {
    // The name and type are read before the dialog runs, because the entry number may point to a
    // different row once the model reloads.
    const int entry = SelectedEntry();
    const std::string text = entry >= 0 ? index_.Names().Text(entry) : std::string();
    const int type = entry >= 0 ? index_.Names().At(entry).type : 0;
    CRegionsDialog dialog(index_, this);
    dialog.exec();
    // The model reloads even when the regions dialog changed nothing.
    model_->Reload();
    // Keep the entry chosen before, when its region is still active.
    int again = -1;
    int first = 0;
    int last = 0;
    // The earlier name is looked up again: first the entry with the same type, else the first with
    // that name. When the name has gone with a deactivated region, the home entry is selected.
    if (!text.empty() && index_.Range(text, first, last)) {
        again = first;
        for (int i = first; i <= last; ++i) {
            if (index_.Names().At(i).type == type) {
                again = i;
                break;
            }
        }
    }
    SelectEntry(again >= 0 ? again : HomeEntry());
}

bool CLocationListDialog::Validate() {
    // chosen_ is cleared first, so OK with no selection is accepted and leaves chosen_ empty, and
    // Apply changes nothing.
    chosen_.reset();
    const int entry = SelectedEntry();
    if (entry < 0) return true;
    CLocation loc;
    int region = -1;
    // A region file that can no longer be read gives no location at all: that
    // must not become the home airfield.
    if (!index_.LocationOf(entry, loc, region) || loc.GetName().empty())
        return Fail(list_, "Ortsdaten können nicht eingelesen werden.");
    chosen_ = loc;
    return true;
}

void CLocationListDialog::PickFor(const CLocation& start) {
    pick_ = true;
    SetHelpText(list_, QStringLiteral("Alle Namen und Kennungen der Orte in den aktiven Regionen. Der "
                                      "ausgewählte Ort wird mit »OK« übernommen."));
    SetHelpText(OkButton(), QStringLiteral("Übernimmt den ausgewählten Ort."));
    SetHelpText(CancelButton(), QStringLiteral("Schließt die Liste, ohne einen Ort zu übernehmen."));
    const std::string name = start.GetName();
    // first starts at -1, so an empty name selects nothing, and so does a name that cannot be
    // completed.
    int first = -1;
    int last = 0;
    // Without an exact match, Complete extends the name from its first utf8Length characters, and
    // Find gives the entry of the completed text in last.
    if (!name.empty() && !index_.Range(name, first, last)) {
        std::string completed = name;
        first = index_.Complete(completed, static_cast<int>(utf8Length(name))) && index_.Find(completed, false, last)
                    ? last
                    : -1;
    }
    SelectEntry(first);
}

void CLocationListDialog::Apply() {
    // In picker mode the home airfield is never changed; the caller reads Chosen() instead.
    if (pick_) return;
    if (chosen_) settings_.SetHome(*chosen_);
}
