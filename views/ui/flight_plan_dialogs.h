#pragma once
// The dialogs of the flight plan form:
//   CFlightPlanDialog        "Flugplan": items 7 to 18
//   CFlightPlanExtraDialog   "Ergänzende Angaben": item 19 and the signature
//   CFlightPlanPrefsDialog   "Flugplan - Voreinstellungen": automatic or
//                            manual mode, grey or white boxes in print
// Each works on a copy and writes back on "OK".

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "core/ui/dim_dialog.h"
#include "views/flight_plan_doc.h"
#include "views/flight_plan_fill.h"

class CFlightPlanExtraDialog : public CDimDialog {
public:
    // `programDir` is where "Datei..." starts and what a chosen file is
    // stored relative to.
    CFlightPlanExtraDialog(FlightPlanItems& items, CFlightPlanDoc& signature, const std::string& programDir,
                           QWidget* parent = nullptr);

protected:
    void Apply() override;

private:
    FlightPlanItems& target_;
    CFlightPlanDoc& signatureTarget_;
    FlightPlanItems data_;
    int32_t signatureBitmap_ = 0;
    std::string signatureText_;
    std::string signatureFile_;
    QLineEdit* fileEdit_ = nullptr;
};

class CFlightPlanPrefsDialog : public CDimDialog {
public:
    CFlightPlanPrefsDialog(CFlightPlanDoc& plan, QWidget* parent = nullptr);
    int32_t Manual() const { return manual_; }
    int32_t Grey() const { return grey_; }

private:
    int32_t manual_ = 0;
    int32_t grey_ = 1;
};

class CFlightPlanDialog : public CDimDialog {
public:
    // `automatic` gives what the automatic fill makes of the given items for
    // the current route;
    // `preferences` runs "Voreinstellungen..." on the document.
    CFlightPlanDialog(const FlightPlanItems& items, CFlightPlanDoc& plan,
                      std::function<FlightPlanItems(const FlightPlanItems&)> automatic,
                      std::function<void()> preferences, const std::string& programDir, QWidget* parent = nullptr);
    const FlightPlanItems& Items() const { return data_; }

private:
    FlightPlanItems data_;
    CFlightPlanDoc& plan_;
};

// "&Flugplan...": the dialog for the plan of `sources`; on "OK" the values
// are stored (StoreEditedItems) and, when that switches to manual mode, the
// user is told so through `prompt`. True on "OK".
bool RunFlightPlanDialog(CFlightPlanDoc& plan, const FlightPlanSources& sources, const std::string& programDir,
                         Prompt& prompt, QWidget* parent);
