#pragma once
// "Flugstrecke": the route editor. A thin window over RouteEditModel: it
// hands the model what the user does and shows what the model holds. The
// dialogs the editor opens are the program's own, unless a test hands in
// others.

#include <memory>

#include "core/ui/dim_dialog.h"
#include "route/route_edit_model.h"

class CWayDoc;
class LocSettings;
class QLabel;
class QListWidget;

class CRouteEditDlg : public CDimDialog {
    Q_OBJECT
public:
    // `dialogs`: the position, list, bearing and region dialogs; nullptr for
    // the program's own windows.
    CRouteEditDlg(CWayDoc& route, LocSettings& settings, RouteEditDialogs* dialogs = nullptr,
                  QWidget* parent = nullptr);
    ~CRouteEditDlg() override;

    // "&Fertig": stores the fields; the dialog closes when that succeeded.
    void accept() override;

    RouteEditModel& Model() { return *model_; }

    struct Controls {
        QListWidget* list;
        QLineEdit *name, *altitude;
        QComboBox *altitudeUnit, *alternates;
        QLabel* country;
        QListWidget* candidates;
        QPushButton *ident, *locationList, *coordinates, *relative, *bearings, *regions;
        QPushButton *add, *change, *remove, *done, *cancel;
    };
    const Controls& GetControls() const { return c_; }

private:
    class OwnDialogs;

    void BuildControls();
    RouteEditFields Fields() const;
    // Model -> controls.
    void Refresh();
    void OnNameEdited(const QString& text);
    void OnRowChanged(int row);
    void OnCandidateChosen();

    std::unique_ptr<OwnDialogs> own_;
    std::unique_ptr<RouteEditModel> model_;
    int shownRevision_ = -1;
    bool refreshing_ = false;
    Controls c_{};
};

// The route's "&Bearbeiten..." (Ctrl+F): runs the editor and, after
// "&Fertig", applies the list, makes the last waypoint active and checks the
// pattern altitudes. True when the route changed; the caller updates the
// views.
bool EditRoute(CWayDoc& route, LocSettings& settings, QWidget* parent);
