#pragma once
// "Graphik - Voreinstellungen": colours and line widths of the drawn map and
// of scanned maps, the relief switches, and the two elevation colour tables
// (each opens "Farb-Tabelle"). The dialog works on a copy; OK writes
// everything back into the colour settings.

#include <array>

#include "core/ui/dim_dialog.h"
#include "maps/color_doc.h"
#include "maps/color_table_doc.h"
#include "maps/ui/colour_button.h"

class QCheckBox;
class QLineEdit;

class CColorDialog : public CDimDialog {
    Q_OBJECT
public:
    // `sea` and `flight` are the two tables; without them the table buttons
    // are disabled.
    CColorDialog(CColorDoc& colours, CElevColorDoc* sea, CElevColorDoc* flight, QWidget* parent = nullptr);

    // Opens the dialog; true on OK (the caller then redraws the views).
    static bool EditSettings(CColorDoc& colours, CElevColorDoc* sea, CElevColorDoc* flight, Prompt& prompt,
                             QWidget* parent);

    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    struct Controls {
        // Drawn map: route, bearing, label, active, frame, position.
        ColourSample *route, *bearing, *label, *active, *frame, *position;
        QLineEdit *routeWidth, *bearingWidth;
        QPushButton* vectorDefaults;
        // Scanned maps: route, bearing, label, active, text, position.
        ColourSample *scanRoute, *scanBearing, *scanLabel, *scanActive, *scanText, *scanPosition;
        QLineEdit *scanRouteWidth, *scanBearingWidth;
        QPushButton* scanDefaults;
        QPushButton *seaTable, *flightTable;
        QCheckBox *reliefSea, *reliefFlight;
    };
    const Controls& GetControls() const { return c_; }
    // The working copy the controls show.
    const CColorDoc& Working() const { return work_; }

protected:
    void Apply() override;

private:
    void ShowSamples();

    CColorDoc& colours_;
    CElevColorDoc* sea_;
    CElevColorDoc* flight_;
    CColorDoc work_;
    ColourChooser chooser_;
    Controls c_{};
};
