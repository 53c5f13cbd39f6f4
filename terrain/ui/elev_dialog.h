#pragma once
// "Höhenprofil (ICAO)": edits a working copy of the maximum-elevation areas.
// "Hinzufügen", "&Ändern" and "&Entfernen" work on the copy, which stays in
// area order; "&Fertig" hands a changed list to the document and asks
// whether to save it; "Abbrechen" drops the copy.

#include <vector>

#include "core/ui/dim_dialog.h"
#include "terrain/elev.h"

class CElevDoc;
class QListWidget;
class QPushButton;

class CElevDialog : public CDimDialog {
    Q_OBJECT
public:
    explicit CElevDialog(CElevDoc& doc, QWidget* parent = nullptr);

    struct Controls {
        QListWidget* list;
        QLineEdit* elevation;
        QComboBox* unit;
        QLineEdit* latitude;
        QLineEdit* longitude;
        QLineEdit* extSouth;
        QLineEdit* extEast;
        QPushButton* add;
        QPushButton* change;
        QPushButton* remove;
    };
    const Controls& GetControls() const { return c_; }
    const std::vector<CElev>& WorkingList() const { return list_; }

    bool Add();
    bool Change();
    void Remove();
    void accept() override;
    void reject() override;

private:
    struct Fields {
        int32_t elevation = NOVALUE_ALTITUDE;
        int16_t unit = DIM_FEET;
        double lat = 0.0;
        double lon = 0.0;
        int16_t extSouth = 30;
        int16_t extEast = 30;
    };
    void FillList();
    void ShowArea(int index);
    bool ReadArea(CElev& area);
    void SelectionChanged();
    void UpdateButtons();
    // Applies the fields to the entry being edited when they differ from it.
    bool ApplyChange(bool quiet);

    CElevDoc& doc_;
    std::vector<CElev> list_;
    Fields v_;
    int current_ = -1;
    bool changed_ = false;
    bool filling_ = false;
    Controls c_{};
};
