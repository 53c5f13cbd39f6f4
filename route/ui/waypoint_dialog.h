#pragma once
// "Wegpunkt": the name and planned altitude of one waypoint (the map's
// context commands use it). OK with a name writes both back; with an empty
// name nothing is stored.

#include "core/ui/dim_dialog.h"
#include "route/way_point.h"

class CWaypointDlg : public CDimDialog {
    Q_OBJECT
public:
    CWaypointDlg(CWayPoint& waypoint, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* AltitudeEdit() const { return altitude_; }
    QComboBox* AltitudeUnit() const { return unit_; }

protected:
    void Apply() override;

private:
    CWayPoint& waypoint_;
    std::string nameValue_;
    int32_t altitudeValue_ = 0;
    int16_t unitValue_ = DIM_FEET;
    QLineEdit* name_ = nullptr;
    QLineEdit* altitude_ = nullptr;
    QComboBox* unit_ = nullptr;
};
