/*
 * Dialogs that edit a location's fields, with the values in v_ and their widgets in c_. A subclass
 * builds the grid with BuildFields, passing its own position rows, then binds the fields in order:
 * BindTextFields, its own position fields, BindValueFields. It shows the fields and calls
 * RememberShownTexts last. FieldsToLocation starts from the stored location and keeps the stored
 * value of each numeric field whose text was left as shown, so values rounded for display are not
 * written back changed. CAbsPositionDlg edits latitude and longitude directly. CRelPositionDlg
 * edits bearing and distance from a waypoint of the list and recomputes the position only when one
 * of its inputs changed.
 */
#include "route/ui/position_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/units.h"
#include "locations/location_types.h"
#include "platform/numtext.h"
#include "platform/rounding.h"
#include "route/route_edit_model.h"

namespace {

// Minimum heights above ground: list position <-> code.
constexpr int kMinHeightCodes[] = {1, 2, 4};

// Inverse of kMinHeightCodes. Any code other than 2 or 4 maps to position 0; for example, code 4
// gives position 2 and code 3 gives position 0.
int minHeightPos(int code) {
    return code == 4 ? 2 : code == 2 ? 1 : 0;
}

}  // namespace

// ---- the shared location fields ------------------------------------------------------------------

CPositionDlgBase::CPositionDlgBase(const QString& title, CLocation& location, int positionFormat, QWidget* parent)
    : CDimDialog(title, parent), location_(location) {
    SetPositionFormat(positionFormat);
    const CLocation& loc = location_;
    const bool landing = loc.IsLandingSite();
    v_.type = TypeToListPos(loc.GetType());
    v_.name = loc.GetName();
    v_.ident = loc.GetIdent();
    v_.country = loc.GetCountry();
    v_.elevationUnit = loc.GetElevationUnit();
    v_.elevation = loc.Elevation();
    v_.variation = loc.GetVariation();
    v_.minHeight = minHeightPos(loc.GetMinHeightCode());
    const auto frequency = loc.GetFrequency();
    // A location without a frequency starts at 0.0.
    v_.frequency = frequency ? static_cast<float>(*frequency) : 0.0f;
    v_.rangeUnit = loc.GetRangeUnit();
    // DirectionOrRange holds the runway direction for landing sites and the range otherwise; a
    // landing site, or a range of 0 or less, shows as no value.
    v_.range = !landing && loc.DirectionOrRange() > 0 ? loc.DirectionOrRange() : NOVALUE_LONG;
    // Other locations start at the list position of the unknown direction.
    v_.direction = RunwayCodeToListPos(landing ? loc.DirectionOrRange() : kUnknownRunwayDirection);
    v_.runwayUnit = loc.GetRunwayUnit();
    // The stored length is clamped into int16_t; no length shows as NOVALUE_RUNWAY.
    v_.runway = loc.GetRunwayLength() ? clampTo<int16_t>(*loc.GetRunwayLength()) : NOVALUE_RUNWAY;
    v_.slopeUnit = loc.GetSlopeUnit();
    v_.slope = loc.GetHeightDifference() ? *loc.GetHeightDifference() : NOVALUE_ALTITUDE;
    v_.unpaved = loc.IsUnpaved();
}

void CPositionDlgBase::BuildFields(QGridLayout* grid, const std::function<void(QGridLayout*, int&)>& positionRows) {
    int row = 0;
    // Puts the label, with the field as its buddy, in column 0 and the field plus an optional unit
    // selector in column 1, then moves on one row.
    auto addRow = [&](const char* text, QWidget* field, QWidget* unit = nullptr) {
        auto* label = new QLabel(qs(text), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        auto* cell = new QHBoxLayout;
        cell->addWidget(field);
        if (unit) cell->addWidget(unit);
        cell->addStretch();
        grid->addLayout(cell, row, 1);
        ++row;
    };
    c_.type = new QComboBox(this);
    for (int pos = 0; pos < kLocationTypeCount; ++pos) c_.type->addItem(qs(TypeDisplayName(ListPosToType(pos))));
    c_.name = NewEdit(17);
    c_.ident = NewEdit(6);
    c_.country = NewEdit(3);
    addRow("Kategorie:", c_.type);
    addRow("Name:", c_.name);
    addRow("ICAO-Kennung (GPS):", c_.ident);
    addRow("Länderkennung (GPS):", c_.country);
    // row goes by reference, so the subclass's rows follow the country and the rows below continue
    // after them.
    positionRows(grid, row);
    c_.elevation = NewEdit(7);
    c_.elevationUnit = NewUnitSelector(PARAM_ALTITUDE);
    c_.variation = NewEdit(7);
    c_.minHeight = new QComboBox(this);
    for (const char* text : {"500", "1000", "2000"}) c_.minHeight->addItem(qs(text));
    c_.frequency = NewEdit(9);
    addRow("Höhe ü. NN:", c_.elevation, c_.elevationUnit);
    addRow("Variation (O/W):", c_.variation);
    addRow("Mindesthöhe (GND):", c_.minHeight);
    addRow("Frequenz:", c_.frequency);

    // Page 0 holds range and unit, page 1 the runway direction; ShowsRunwayDirection tests for
    // page 1.
    c_.rangeOrDirection = new QStackedWidget(this);
    auto* rangePage = new QWidget(c_.rangeOrDirection);
    auto* rangeRow = new QHBoxLayout(rangePage);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    c_.range = NewEdit(5);
    c_.rangeUnit = NewUnitSelector(PARAM_DISTANCE);
    rangeRow->addWidget(c_.range);
    rangeRow->addWidget(c_.rangeUnit);
    rangeRow->addStretch();
    auto* directionPage = new QWidget(c_.rangeOrDirection);
    auto* directionRow = new QHBoxLayout(directionPage);
    directionRow->setContentsMargins(0, 0, 0, 0);
    c_.direction = new QComboBox(this);
    // 19 entries, list positions 0 to 18, each turned into a code by RunwayListPosToCode.
    for (int pos = 0; pos <= 18; ++pos) c_.direction->addItem(qs(RunwayDirectionText(RunwayListPosToCode(pos))));
    directionRow->addWidget(c_.direction);
    directionRow->addStretch();
    c_.rangeOrDirection->addWidget(rangePage);
    c_.rangeOrDirection->addWidget(directionPage);
    c_.rangeLabel = new QLabel(QStringLiteral("Reichweite:"), this);
    grid->addWidget(c_.rangeLabel, row, 0);
    grid->addWidget(c_.rangeOrDirection, row++, 1);

    c_.runway = NewEdit(6);
    c_.runwayUnit = NewUnitSelector(PARAM_RUNWAY);
    c_.slope = NewEdit(6);
    c_.slopeUnit = NewUnitSelector(PARAM_ALTITUDE);
    addRow("Bahnlänge:", c_.runway, c_.runwayUnit);
    addRow("Höhenunterschied:", c_.slope, c_.slopeUnit);
    c_.unpaved = new QCheckBox(QStringLiteral("&Unbefestigte Bahn"), this);
    grid->addWidget(c_.unpaved, row++, 1);

    SetHelpText(c_.type, QStringLiteral("Die Kategorie des Orts. Flugplätze zeigen die Ausrichtung der Bahn, "
                                        "Funkfeuer ihre Reichweite."));
    SetHelpText(c_.name, QStringLiteral("Der Name des Orts, höchstens 17 Zeichen."));
    SetHelpText(c_.ident, QStringLiteral("Die ICAO-Kennung oder GPS-Kennung, höchstens 5 Zeichen."));
    SetHelpText(c_.country, QStringLiteral("Die zweistellige ICAO-Länderkennung, z.B. ED."));
    SetHelpText(c_.elevation, QStringLiteral("Die Höhe über dem Meeresspiegel, von -5000 bis 15000 ft in der "
                                             "gewählten Einheit; leer, wenn sie nicht bekannt ist."));
    SetHelpText(c_.variation, QStringLiteral("Die Missweisung in ganzen Grad, östlich mit E, westlich mit W."));
    SetHelpText(c_.minHeight, QStringLiteral("Die Mindesthöhe über Grund in ft für die Platzrunde."));
    SetHelpText(c_.frequency, QStringLiteral("Die Funkfrequenz: UKW in MHz, NDB in kHz, von 108 bis 1750; leer "
                                             "für keine."));
    SetHelpText(c_.range, QStringLiteral("Die Reichweite des Funkfeuers, von 0 bis 255 NM in der gewählten "
                                         "Einheit; leer für keine."));
    SetHelpText(c_.direction, QStringLiteral("Die Ausrichtung der Landebahn; »xx/xx«, wenn sie nicht bekannt ist."));
    SetHelpText(c_.runway, QStringLiteral("Die Länge der Landebahn, von 100 bis 5000 m in der gewählten Einheit."));
    SetHelpText(c_.slope, QStringLiteral("Der Höhenunterschied zwischen den Bahnenden, von -250 bis 250 ft."));
    SetHelpText(c_.unpaved, QStringLiteral("Die Landebahn ist nicht befestigt (Gras)."));
    for (QComboBox* unit : {c_.elevationUnit, c_.rangeUnit, c_.runwayUnit, c_.slopeUnit})
        SetHelpText(unit, QStringLiteral("Die Einheit, in der Sie den Wert links daneben eingeben."));

    // Both the type and the runway length decide whether a location is a landing site, so a change
    // to either re-picks the page.
    connect(c_.type, &QComboBox::currentIndexChanged, this, [this] { UpdateRangeOrDirection(); });
    connect(c_.runway, &QLineEdit::textChanged, this, [this] { UpdateRangeOrDirection(); });
}

void CPositionDlgBase::BindTextFields() {
    Choice(c_.type, v_.type);
    Text(c_.name, v_.name).MaxChars(static_cast<int>(CLocation::kNameChars));
    Text(c_.ident, v_.ident).MaxChars(static_cast<int>(CLocation::kIdentChars));
    Text(c_.country, v_.country).MaxChars(2);
}

void CPositionDlgBase::BindValueFields() {
    UnitSelector(c_.elevationUnit, v_.elevationUnit);
    Field(c_.elevation, FieldKind::Altitude, v_.elevation).Unit(c_.elevationUnit).Range(-5000, 15000);
    // The variation must be filled in; the other value fields may be left empty.
    Variation(c_.variation, v_.variation).Required();
    Choice(c_.minHeight, v_.minHeight);
    Field(c_.frequency, FieldKind::Frequency, v_.frequency).Range(108.0, 1750.0);
    UnitSelector(c_.rangeUnit, v_.rangeUnit);
    Field(c_.range, FieldKind::Distance, v_.range).Unit(c_.rangeUnit).Range(0, 255);
    Choice(c_.direction, v_.direction);
    UnitSelector(c_.runwayUnit, v_.runwayUnit);
    Field(c_.runway, FieldKind::RunwayLength, v_.runway).Unit(c_.runwayUnit).Range(100, 5000);
    UnitSelector(c_.slopeUnit, v_.slopeUnit);
    Field(c_.slope, FieldKind::Altitude, v_.slope).Unit(c_.slopeUnit).Range(-250, 250);
    Check(c_.unpaved, v_.unpaved);
}

void CPositionDlgBase::RememberShownTexts() {
    shownTexts_.clear();
    // Records the text of every line edit, the subclass's included, as shown, so Untouched can
    // tell which ones the user edited.
    for (const QLineEdit* edit : findChildren<QLineEdit*>()) shownTexts_[edit] = edit->text();
}

bool CPositionDlgBase::Untouched(const QLineEdit* edit) const {
    const auto it = shownTexts_.find(edit);
    // An edit that was not recorded counts as touched.
    return it != shownTexts_.end() && it->second == edit->text();
}

bool CPositionDlgBase::ShowsRunwayDirection() const {
    return c_.rangeOrDirection->currentIndex() == 1;
}

void CPositionDlgBase::UpdateRangeOrDirection() {
    // A scratch location of the chosen type decides which of the two shows.
    CLocation scratch;
    scratch.SetType(ListPosToType(c_.type->currentIndex()));
    const auto length =
        ReadField(FieldKind::RunwayLength, c_.runway->text().toStdString(), SelectedUnit(c_.runwayUnit));
    // An unreadable length, or one below 2, is given to the scratch location as 1; a reading of
    // 1500 passes as 1500.
    scratch.SetRunwayLength(length && *length >= 2 ? static_cast<int>(*length) : 1);
    const bool landing = scratch.IsLandingSite();
    c_.rangeOrDirection->setCurrentIndex(landing ? 1 : 0);
    c_.rangeLabel->setText(landing ? QStringLiteral("Ausrichtung:") : QStringLiteral("Reichweite:"));
}

CLocation CPositionDlgBase::FieldsToLocation() const {
    const CLocation& was = location_;
    CLocation loc = was;
    // A type position outside the list is clamped to its first or last entry.
    loc.SetType(ListPosToType(std::clamp<int>(v_.type, 0, kLocationTypeCount - 1)));
    loc.SetName(v_.name);
    loc.SetIdent(v_.ident);
    loc.SetCountry(v_.country);
    // An edited variation is truncated to a whole number and clamped into int32_t.
    loc.SetVariation(Untouched(c_.variation) ? was.GetVariation() : clampTo<int32_t>(truncateToLong(v_.variation)));
    loc.SetUnpaved(v_.unpaved);
    // Clamped to 0..2 before indexing kMinHeightCodes, which has three entries.
    loc.SetMinHeightCode(kMinHeightCodes[std::clamp<int>(v_.minHeight, 0, 2)]);
    loc.SetElevationUnit(v_.elevationUnit);
    loc.SetElevation(Untouched(c_.elevation) ? was.Elevation() : v_.elevation);
    // An untouched frequency copies the stored code, so it never passes through the float value.
    if (Untouched(c_.frequency))
        loc.SetFrequencyCode(was.FrequencyCode());
    else
        loc.SetFrequency(v_.frequency);
    loc.SetRunwayUnit(v_.runwayUnit);
    loc.SetRunwayLength(Untouched(c_.runway) ? was.RunwayLength() : v_.runway);
    loc.SetSlopeUnit(v_.slopeUnit);
    loc.SetHeightDifference(Untouched(c_.slope) ? was.HeightDifference() : v_.slope);
    loc.SetRangeUnit(v_.rangeUnit);
    // The type set above decides what DirectionOrRange means. No range is written as 0, which the
    // constructor reads back as no value.
    if (loc.IsLandingSite())
        loc.SetDirectionOrRange(RunwayListPosToCode(v_.direction));
    else
        loc.SetDirectionOrRange(v_.range == NOVALUE_LONG ? 0 : v_.range);
    return loc;
}

// ---- "Absolute Ortsbestimmung" -------------------------------------------------------------------------

CAbsPositionDlg::CAbsPositionDlg(CLocation& location, int positionFormat, QWidget* parent)
    : CPositionDlgBase(QStringLiteral("Absolute Ortsbestimmung"), location, positionFormat, parent) {
    // The position values start at the location's coordinates.
    lat_ = location.m_dLat;
    lon_ = location.m_dLon;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    BuildFields(grid, [this](QGridLayout* g, int& row) {
        latitude_ = NewEdit(14);
        longitude_ = NewEdit(14);
        auto* latLabel = new QLabel(QStringLiteral("Breitengrad (N/S):"), this);
        latLabel->setBuddy(latitude_);
        auto* lonLabel = new QLabel(QStringLiteral("Längengrad  (O/W):"), this);
        lonLabel->setBuddy(longitude_);
        g->addWidget(latLabel, row, 0);
        g->addWidget(latitude_, row++, 1);
        g->addWidget(lonLabel, row, 0);
        g->addWidget(longitude_, row++, 1);
        SetHelpText(latitude_, QStringLiteral("Die geografische Breite, z.B. »50 10 30 N«; S steht für Süd."));
        SetHelpText(longitude_, QStringLiteral("Die geografische Länge, z.B. »8 40 15 E«; W steht für West."));
    });
    // Checked in the order of the fields: type, texts, position, values.
    BindTextFields();
    // Latitude and longitude must both be filled in.
    Latitude(latitude_, lat_).Required();
    Longitude(longitude_, lon_).Required();
    BindValueFields();
    layout->addWidget(MakeOkCancelButtons());
    ShowFields();
    // An invalid location shows empty position fields. This comes after ShowFields so that it
    // overrides the shown coordinates.
    if (!location.IsValid()) {
        latitude_->clear();
        longitude_->clear();
    }
    // Runs after ShowFields so the page matches the type and runway length as shown.
    UpdateRangeOrDirection();
    // Comes last, so the recorded texts include the emptied position fields.
    RememberShownTexts();
}

void CAbsPositionDlg::Apply() {
    CLocation loc = FieldsToLocation();
    // An untouched coordinate keeps the stored value instead of the one parsed from its rounded
    // display.
    loc.m_dLat = Untouched(latitude_) ? location_.m_dLat : lat_;
    loc.m_dLon = Untouched(longitude_) ? location_.m_dLon : lon_;
    location_ = loc;
}

// ---- "Relative Ortsbestimmung" -------------------------------------------------------------------------

CRelPositionDlg::CRelPositionDlg(CLocation& location, const std::vector<CWayPoint>& list, int reference,
                                 int positionFormat, QWidget* parent)
    : CPositionDlgBase(QStringLiteral("Relative Ortsbestimmung"), location, positionFormat, parent),
      list_(list),
      referenceIndex_(list.empty() ? -1 : std::clamp(reference, 0, static_cast<int>(list.size()) - 1)) {
    // The distance starts in the location's range unit.
    distanceUnitValue_ = location.GetRangeUnit();
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    BuildFields(grid, [this](QGridLayout* g, int& row) {
        reference_ = new QComboBox(this);
        for (const CWayPoint& wp : list_) reference_->addItem(qs(wp.ShownText()));
        bearing_ = NewEdit(5);
        distance_ = NewEdit(8);
        distanceUnit_ = NewUnitSelector(PARAM_DISTANCE);
        auto* refLabel = new QLabel(QStringLiteral("liegt von"), this);
        refLabel->setBuddy(reference_);
        g->addWidget(refLabel, row, 0);
        g->addWidget(reference_, row++, 1);
        auto* bearingLabel = new QLabel(QStringLiteral("Richtung (Grad):"), this);
        bearingLabel->setBuddy(bearing_);
        g->addWidget(bearingLabel, row, 0);
        auto* bearingCell = new QHBoxLayout;
        bearingCell->addWidget(bearing_);
        bearingCell->addWidget(new QLabel(QStringLiteral("aus in (mißweisend):"), this));
        bearingCell->addStretch();
        g->addLayout(bearingCell, row++, 1);
        auto* distanceLabel = new QLabel(QStringLiteral("Entfernung:"), this);
        distanceLabel->setBuddy(distance_);
        g->addWidget(distanceLabel, row, 0);
        auto* distanceCell = new QHBoxLayout;
        distanceCell->addWidget(distance_);
        distanceCell->addWidget(distanceUnit_);
        distanceCell->addStretch();
        g->addLayout(distanceCell, row++, 1);
        SetHelpText(reference_, QStringLiteral("Der Wegpunkt, von dem aus Richtung und Entfernung gelten."));
        SetHelpText(bearing_, QStringLiteral("Die missweisende Richtung vom Bezugspunkt zum Ort, 0 bis 360 Grad."));
        SetHelpText(distance_, QStringLiteral("Die Entfernung vom Bezugspunkt, 0 bis 12000 in der gewählten Einheit."));
    });
    BindTextFields();
    UnitSelector(distanceUnit_, distanceUnitValue_);
    Integer(bearing_, bearingValue_).Range(0, 360);
    Number(distance_, distanceValue_, 1).Range(0, 12000);
    BindValueFields();
    layout->addWidget(MakeOkCancelButtons());
    {
        const QSignalBlocker block(reference_);
        reference_->setCurrentIndex(referenceIndex_);
    }
    // Computes bearing and distance from the reference before ShowFields puts them on screen.
    ShowRelative();
    ShowFields();
    UpdateRangeOrDirection();
    RememberShownTexts();
    // Kept apart from the recorded texts because they change with the reference; Apply compares
    // against these.
    shownBearing_ = bearing_->text();
    shownDistance_ = distance_->text();
    // Connected only after everything is shown and recorded, so setting up the combo box triggers
    // no reference change.
    connect(reference_, &QComboBox::currentIndexChanged, this, &CRelPositionDlg::OnReferenceChosen);
}

void CRelPositionDlg::ShowRelative() {
    // Records the unit and reference that the shown values belong to, for Apply's comparison.
    shownUnit_ = distanceUnitValue_;
    shownReference_ = referenceIndex_;
    // With an empty list the index is -1 and bearing and distance take RelativeValues' defaults.
    const RelativeValues values = referenceIndex_ >= 0
                                      ? RelativeFrom(location_, list_[static_cast<size_t>(referenceIndex_)], distanceUnitValue_)
                                      : RelativeValues{};
    bearingValue_ = values.bearing;
    distanceValue_ = values.distance;
}

void CRelPositionDlg::OnReferenceChosen(int index) {
    // Invalid fields keep the old reference: the combo box is reset with signals blocked, so this
    // slot is not entered again.
    if (!ReadFields()) {
        const QSignalBlocker block(reference_);
        reference_->setCurrentIndex(referenceIndex_);
        return;
    }
    // The edited fields stay in the values, but bearing and distance are recomputed from the
    // stored location for the new reference, so typed ones are replaced.
    referenceIndex_ = index;
    ShowRelative();
    ShowFields();
    shownBearing_ = bearing_->text();
    shownDistance_ = distance_->text();
}

void CRelPositionDlg::Apply() {
    CLocation loc = FieldsToLocation();
    // The position stays when the location is valid and the reference, bearing text, distance
    // text, unit and variation are all as shown. The bearing is magnetic, so changing only the
    // variation, say from 2 E to 3 E, moves the point.
    const bool unchanged = location_.IsValid() && referenceIndex_ == shownReference_ &&
                           bearing_->text() == shownBearing_ && distance_->text() == shownDistance_ &&
                           distanceUnitValue_ == shownUnit_ && loc.GetVariation() == location_.GetVariation();
    // Without a reference (empty list) the position stays as FieldsToLocation copied it from the
    // stored location.
    if (!unchanged && referenceIndex_ >= 0) {
        const CLatLon at = RelativeDestination(list_[static_cast<size_t>(referenceIndex_)], bearingValue_,
                                               loc.GetVariation(), distanceValue_, distanceUnitValue_);
        loc.m_dLat = at.m_dLat;
        loc.m_dLon = at.m_dLon;
    }
    location_ = loc;
}
