#pragma once
// "Funkpeilungen": up to two cross bearings from receivable radio stations
// to a waypoint. The dialog edits a copy; "&Fertig" writes it back.

#include <vector>

#include "core/ui/dim_dialog.h"
#include "route/way_point.h"

class CQuickFind;
class QLabel;
class QListWidget;
class QRadioButton;

class CBearingDlg : public CDimDialog {
    Q_OBJECT
public:
    // `distanceUnit`: the unit the bearing lines show distances in.
    CBearingDlg(CWayPoint& waypoint, CQuickFind* index, int distanceUnit, QWidget* parent = nullptr);

    QListWidget* Stations() const { return stations_; }
    QRadioButton* FirstBearing() const { return first_; }
    QRadioButton* SecondBearing() const { return second_; }
    QLabel* BearingLine(int i) const { return lines_[i & 1]; }
    QPushButton* BearingButton() const { return take_; }
    QPushButton* RemoveButton() const { return remove_; }
    // The bearing being edited, 0 or 1.
    int Edited() const { return edited_; }
    const CWayPoint& Copy() const { return copy_; }

    // "Peilung" and "Entfernen".
    void TakeBearing();
    void RemoveBearing();

protected:
    void Apply() override;

private:
    void ChooseBearing(int which);
    void ShowLines();
    void SelectStationOfBearing();

    CWayPoint& waypoint_;
    CWayPoint copy_;
    int distanceUnit_;
    int edited_ = 0;
    std::vector<CLocation> found_;
    QListWidget* stations_ = nullptr;
    QRadioButton* first_ = nullptr;
    QRadioButton* second_ = nullptr;
    QLabel* lines_[2] = {nullptr, nullptr};
    QPushButton* take_ = nullptr;
    QPushButton* remove_ = nullptr;
};
