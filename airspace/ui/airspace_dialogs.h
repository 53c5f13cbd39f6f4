/*
 * Declares two Qt dialogs built on CDimDialog. Each holds an editor object by value
 * (CSegmentEditor or CAirspaceEditor) and raw pointers to its input widgets. Private Read and Show
 * move data between the widgets and the editor's field structs (SegmentFields, AirspaceFields).
 * Refill repopulates the list widget. Public accessors hand out the editor and the widget pointers
 * so other code can drive a dialog. Every widget pointer is null by its default initializer until
 * the dialog creates it. The airspace dialog stores references to the links and prompt it
 * receives, so both must outlive it.
 */
#pragma once
// Dialog "Luftraum" (the airspace records of a region) and dialog
// "Luftraum-Segmente" (the boundary segments of one airspace). Both work on
// copies; the logic lives in airspace/airspace_editor.h.

#include <string>

#include "airspace/airspace_editor.h"
#include "core/ui/dim_dialog.h"

// Forward declarations are enough because this header only holds pointers and references to these
// classes, which keeps the Qt widget headers out of every file that includes it.
class CAirspaceRegionsDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CSegmentDialog : public CDimDialog {
    Q_OBJECT
public:
    // The segment document comes in by non-const reference, so the dialog's edits land in the
    // caller's copy rather than in a document of its own.
    CSegmentDialog(CAirspaceSegmentDoc& copy, const std::string& ident, const std::string& name,
                   const AirspaceEditLinks& links, Prompt& prompt, QWidget* parent = nullptr);

    // Overriding accept means the accepting button runs this class's handling instead of only
    // QDialog's default close.
    void accept() override;
    CSegmentEditor& Editor() { return editor_; }

    QListWidget* List() const { return list_; }
    QComboBox* Shape() const { return shape_; }
    QLineEdit* StartLat() const { return startLat_; }
    QLineEdit* StartLon() const { return startLon_; }
    QLineEdit* EndLat() const { return endLat_; }
    QLineEdit* EndLon() const { return endLon_; }
    QLineEdit* Radius() const { return radius_; }
    QLineEdit* CentreLat() const { return centreLat_; }
    QLineEdit* CentreLon() const { return centreLon_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* CalculateButton() const { return calculate_; }

private:
    // Read is const: it builds a SegmentFields from the current widget contents without changing
    // the dialog, and Show does the reverse for one record.
    SegmentFields Read() const;
    void Show(const SegmentFields& f);
    void Refill();

    // Held by value, so the editor's state is created and destroyed with the dialog.
    CSegmentEditor editor_;
    QListWidget* list_ = nullptr;
    QLineEdit* number_ = nullptr;
    QComboBox* shape_ = nullptr;
    QLineEdit* startLat_ = nullptr;
    QLineEdit* startLon_ = nullptr;
    QLineEdit* endLat_ = nullptr;
    QLineEdit* endLon_ = nullptr;
    QLineEdit* radius_ = nullptr;
    QComboBox* radiusUnit_ = nullptr;
    QLineEdit* centreLat_ = nullptr;
    QLineEdit* centreLon_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* calculate_ = nullptr;
};

class CAirspaceDialog : public CDimDialog {
    Q_OBJECT
public:
    // links and prompt are kept as references in links_ and prompt_, not copied, so the caller
    // must keep both alive for the dialog's lifetime.
    CAirspaceDialog(CAirspaceRegionsDoc& regions, const AirspaceEditLinks& links, Prompt& prompt,
                    QWidget* parent = nullptr);
    // Loads the region (empty: the selected one) and selects the airspace.
    bool Open(const std::string& region, const std::string& ident);

    void accept() override;  // "Fertig"
    CAirspaceEditor& Editor() { return editor_; }

    QComboBox* Region() const { return region_; }
    QListWidget* List() const { return list_; }
    QLineEdit* CountryCode() const { return country_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* Upper() const { return upper_; }
    QLineEdit* Lower() const { return lower_; }
    QComboBox* Type() const { return type_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* ChangeButton() const { return change_; }
    QPushButton* RemoveButton() const { return remove_; }
    QPushButton* SegmentsButton() const { return segments_; }

private:
    // Read gathers the widget contents into an AirspaceFields without touching the editor; Show
    // takes no argument and fills the widgets itself.
    AirspaceFields Read() const;
    void Show();
    void Refill();
    void EditSegments();

    CAirspaceEditor editor_;
    // A reference, so changes the caller makes to the links object are seen here.
    const AirspaceEditLinks& links_;
    Prompt& prompt_;
    bool filling_ = false;
    QComboBox* region_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* country_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* class_ = nullptr;
    QComboBox* level_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QComboBox* freqUnit_ = nullptr;
    QLineEdit* upper_ = nullptr;
    QLineEdit* lower_ = nullptr;
    QComboBox* altUnit_ = nullptr;
    QCheckBox* user_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* segments_ = nullptr;
};

// Opens dialog "Luftraum" on the region of `ident` (or the selected region).
void EditAirspaces(QWidget* window, CAirspaceRegionsDoc& regions, const std::string& region,
                   const std::string& ident, const AirspaceEditLinks& links, Prompt& prompt);
