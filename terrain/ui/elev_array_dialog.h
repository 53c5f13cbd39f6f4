#pragma once
// "Höhenprofil (1 km)": edits a working copy of the grid index. The list
// allows several selected grids (for the export); the fields show the one
// selected grid. "&Fertig" hands a changed list to the document and asks
// whether to save it; "Importieren..." merges a new grid set, and
// "E&xportieren..." writes the selected grids with their files to a folder.

#include <string>
#include <vector>

#include "core/ui/dim_dialog.h"
#include "terrain/elev_array.h"

class CElevArrayDoc;
class QCheckBox;
class QListWidget;
class QPushButton;

class CElevArrayDialog : public CDimDialog {
    Q_OBJECT
public:
    CElevArrayDialog(CElevArrayDoc& doc, std::string programDirectory, QWidget* parent = nullptr);

    struct Controls {
        QListWidget* list;
        QLineEdit* file;
        QLineEdit* name;
        QPushButton* choose;
        QLineEdit* west;
        QLineEdit* east;
        QLineEdit* north;
        QLineEdit* south;
        QCheckBox* active;
        QCheckBox* srtm;
        QLineEdit* rows;
        QLineEdit* columns;
        QLineEdit* cellSize;
        QLineEdit* minElev;
        QLineEdit* maxElev;
        QLineEdit* missing;
        QPushButton* add;
        QPushButton* change;
        QPushButton* remove;
        QPushButton* import;
        QPushButton* exportButton;
    };
    const Controls& GetControls() const { return c_; }
    const std::vector<CElevArray>& WorkingList() const { return list_; }

    void ChooseFile();
    bool Add();
    bool Change();
    void Remove();
    void Import();
    void Export();
    void accept() override;
    void reject() override;

private:
    void FillList(int select);
    void ShowGrid(int index);
    bool ReadGrid(CElevArray& grid);
    void UpdateButtons();
    int SelectedRow() const;
    std::vector<int> SelectedRows() const;

    CElevArrayDoc& doc_;
    std::string programDir_;
    std::vector<CElevArray> list_;
    CElevArray v_;
    int initialSelection_ = -1;
    bool changed_ = false;
    Controls c_{};
};
