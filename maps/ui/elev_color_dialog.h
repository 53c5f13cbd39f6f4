#pragma once
// "Farb-Tabelle": the eight control points of an elevation colour table,
// each with its colour number, the height it stands for and its colour. OK
// checks that the numbers do not decrease, stores the rows in the table and
// saves the table's file at once; "Abbrechen" leaves the table as it was.

#include <array>
#include <cstdint>

#include "core/ui/dim_dialog.h"
#include "maps/color_table_doc.h"
#include "maps/ui/colour_button.h"

class QLabel;
class QLineEdit;

class CElevColorDialog : public CDimDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 8;

    CElevColorDialog(CElevColorDoc& table, QWidget* parent = nullptr);

    // Opens the dialog for `table`; true when OK stored (and saved) it.
    static bool Edit(CElevColorDoc& table, Prompt& prompt, QWidget* parent, const ColourChooser* chooser = nullptr);

    // A chooser in place of the system colour dialog (tests).
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    struct Controls {
        QLabel* heading;
        QComboBox* unit;
        std::array<QLineEdit*, kRows> number;
        std::array<QLabel*, kRows> height;
        std::array<ColourSample*, kRows> colour;
        QPushButton* defaults;
    };
    const Controls& GetControls() const { return c_; }

    // The height text of a colour number in a unit ("Weltmeere" for the first
    // row of the sea-level table).
    static std::string HeightText(const CElevColorDoc& table, int row, int number, int unit);

    // "Ausgangszustand": the default rows.
    void ResetToDefaults();

protected:
    bool Validate() override;
    void Apply() override;

private:
    void UpdateHeights();
    int ShownUnit() const;

    CElevColorDoc& table_;
    ColourChooser chooser_;
    std::array<int16_t, kRows> numbers_{};
    std::array<Colour, kRows> colours_{};
    int16_t unit_;
    Controls c_{};
};
