#pragma once
// The two position dialogs of the route editor and of the map:
// "Absolute Ortsbestimmung" edits a location with its coordinates,
// "Relative Ortsbestimmung" the same location fields with the position
// given as bearing and distance from a waypoint of the working list. Both
// edit the location handed in, and write it only on OK.

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "core/ui/dim_dialog.h"
#include "locations/location.h"
#include "route/way_point.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QStackedWidget;

// The location fields both dialogs share (everything but the position).
class CPositionDlgBase : public CDimDialog {
    Q_OBJECT
public:
    struct Controls {
        QComboBox *type, *elevationUnit, *rangeUnit, *direction, *runwayUnit, *slopeUnit, *minHeight;
        QLineEdit *name, *ident, *country, *elevation, *variation, *frequency, *range, *runway, *slope;
        QCheckBox* unpaved;
        QLabel* rangeLabel;
        QStackedWidget* rangeOrDirection;
    };
    const Controls& GetControls() const { return c_; }
    // True while "Ausrichtung:" is shown in place of "Reichweite:".
    bool ShowsRunwayDirection() const;

protected:
    CPositionDlgBase(const QString& title, CLocation& location, int positionFormat, QWidget* parent);

    // Builds the rows of the fields into `grid`; `positionRows` is called
    // after the country row, for the dialog's own position fields.
    void BuildFields(QGridLayout* grid, const std::function<void(QGridLayout*, int&)>& positionRows);
    // Type, name, ident and country; then the values after the position.
    void BindTextFields();
    void BindValueFields();
    // The fields as a location, on top of the location handed in.
    CLocation FieldsToLocation() const;
    bool Untouched(const QLineEdit* edit) const;
    void RememberShownTexts();
    void UpdateRangeOrDirection();

    CLocation& location_;
    struct Values {
        int32_t type = 0;  // list position
        std::string name, ident, country;
        int16_t elevationUnit = DIM_FEET;
        int32_t elevation = 0;
        double variation = 0;
        int32_t minHeight = 0;
        float frequency = 0;
        int16_t rangeUnit = DIM_NM;
        int32_t range = 0;
        int32_t direction = 0;
        int16_t runwayUnit = DIM_METER;
        int16_t runway = 0;
        int16_t slopeUnit = DIM_FEET;
        int32_t slope = 0;
        bool unpaved = false;
    } v_;
    Controls c_{};
    std::map<const QLineEdit*, QString> shownTexts_;
};

// "Absolute Ortsbestimmung".
class CAbsPositionDlg : public CPositionDlgBase {
    Q_OBJECT
public:
    CAbsPositionDlg(CLocation& location, int positionFormat, QWidget* parent = nullptr);
    QLineEdit* LatitudeEdit() const { return latitude_; }
    QLineEdit* LongitudeEdit() const { return longitude_; }

protected:
    void Apply() override;

private:
    QLineEdit* latitude_ = nullptr;
    QLineEdit* longitude_ = nullptr;
    double lat_ = 0, lon_ = 0;
};

// "Relative Ortsbestimmung": the position from a reference waypoint, with
// the initial great-circle course both shown and applied, so that opening
// and confirming the dialog leaves the position as it was.
class CRelPositionDlg : public CPositionDlgBase {
    Q_OBJECT
public:
    CRelPositionDlg(CLocation& location, const std::vector<CWayPoint>& list, int reference, int positionFormat,
                    QWidget* parent = nullptr);
    QComboBox* ReferenceList() const { return reference_; }
    QLineEdit* BearingEdit() const { return bearing_; }
    QLineEdit* DistanceEdit() const { return distance_; }
    QComboBox* DistanceUnit() const { return distanceUnit_; }

protected:
    void Apply() override;

private:
    void ShowRelative();
    void OnReferenceChosen(int index);

    const std::vector<CWayPoint>& list_;
    int referenceIndex_;
    QComboBox* reference_ = nullptr;
    QLineEdit* bearing_ = nullptr;
    QLineEdit* distance_ = nullptr;
    QComboBox* distanceUnit_ = nullptr;
    int32_t bearingValue_ = 0;
    double distanceValue_ = 0;
    int16_t distanceUnitValue_ = DIM_NM;
    // What the dialog showed for the reference it showed last.
    QString shownBearing_, shownDistance_;
    int shownUnit_ = DIM_NM;
    int shownReference_ = -1;
};
