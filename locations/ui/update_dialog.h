#pragma once
// "Berichtigung der Ortsdaten": runs the database update from a folder of
// new region files, one step per tick of a single-shot timer, so the status
// line follows the work and "Abbrechen" is taken between two steps.
//
// The folder is chosen when the dialog opens ("Ihre neuen Ortsdaten liegen
// im Ordner:"). The dialog ends with Accepted once the update is over, and as
// cancelled when it was cancelled (a region being replaced then keeps the
// user's file) or never started.

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "core/ui/dim_dialog.h"

class AirspaceUpdateStep;
class CLocDoc;
class CLocUpdate;
class LocSettings;
class QLabel;
class QPushButton;
class QTimer;

class CUpdateDialog : public CDimDialog {
    Q_OBJECT
public:
    CUpdateDialog(LocSettings& settings, CLocDoc& doc, AirspaceUpdateStep* airspaces, QWidget* parent = nullptr);
    ~CUpdateDialog() override;

    // Asks for the update folder (starting in `startDir`). Without one the
    // status says that no new data were found and "Berichtigen" stays off.
    void ChooseSource(const std::string& startDir);
    // The folder chosen; empty when none.
    const std::string& Source() const { return source_; }

    // Pauses of the dialog: between two steps, after the finish before it
    // closes, and after a cancel before its message.
    void SetDelays(int stepMs, int finishMs, int cancelMs);

    // Ends like "Abbrechen" (the window's close button and Escape too).
    void reject() override;

    QLabel* StatusLabel() const { return status_; }
    QPushButton* RunButton() const { return run_; }
    QPushButton* AbortButton() const { return abort_; }
    // The update once "Berichtigen" was pressed; null before.
    const CLocUpdate* Update() const { return update_.get(); }

private:
    void Run();
    void Tick();
    void Cancel();
    void SetStatus(const std::string& text);

    std::function<std::unique_ptr<CLocUpdate>()> makeUpdate_;
    std::unique_ptr<CLocUpdate> update_;
    std::string source_;
    QLabel* status_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* abort_ = nullptr;
    QTimer* stepTimer_ = nullptr;
    bool running_ = false;
    bool closing_ = false;
    int stepMs_ = 500;
    int finishMs_ = 2000;
    int cancelMs_ = 1000;
};
