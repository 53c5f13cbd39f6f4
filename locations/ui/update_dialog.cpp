/*
 * Runs a CLocUpdate one step at a time on a single-shot timer, so the status line is updated
 * between steps and the Qt event loop can deliver "Abbrechen". ChooseSource has to find a folder
 * before "Berichtigen" is enabled. Run then builds the update through makeUpdate_, starts it and
 * arms the timer. Each Tick runs one step and arms the timer again until no step is pending, then
 * closes the dialog after finishMs_. running_, closing_ and whether "Abbrechen" is enabled
 * together decide what reject does.
 */
#include "locations/ui/update_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "locations/loc_update.h"
#include "platform/prompt.h"

CUpdateDialog::CUpdateDialog(LocSettings& settings, CLocDoc& doc, AirspaceUpdateStep* airspaces, QWidget* parent)
    : CDimDialog(QStringLiteral("Berichtigung der Ortsdaten"), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Status:"), this));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setMinimumWidth(420);
    status_->setWordWrap(true);
    line->addWidget(status_, 1);
    layout->addLayout(line);

    auto* buttons = new QDialogButtonBox(this);
    run_ = buttons->addButton(QStringLiteral("Berichtigen"), QDialogButtonBox::ActionRole);
    abort_ = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    run_->setAutoDefault(false);
    abort_->setAutoDefault(false);
    // "Berichtigen" stays disabled until ChooseSource has found a folder.
    run_->setEnabled(false);
    layout->addWidget(buttons);
    connect(run_, &QPushButton::clicked, this, [this] { Run(); });
    connect(abort_, &QPushButton::clicked, this, [this] { reject(); });

    SetHelpText(status_, QStringLiteral("Was die Berichtigung gerade tut. Ihre eigenen Orte (Benutzerwegpunkte, "
                                        "Intersections, Segelfluggelände, Hubschrauberlandeplätze) und Ihre "
                                        "selbstdefinierten Lufträume werden in die neuen Dateien übernommen; "
                                        "Ihre bisherigen Regionsdateien bleiben als NAME.old erhalten."));
    SetHelpText(run_, QStringLiteral("Ersetzt Ihre Regionsdateien durch die neuen aus dem gewählten Ordner."));
    SetHelpText(abort_, QStringLiteral("Bricht die Berichtigung zwischen zwei Schritten ab. Eine Region, die "
                                       "gerade ersetzt wird, behält Ihre bisherige Datei."));

    stepTimer_ = new QTimer(this);
    // The timer is single-shot and restarted after each step, so each pause counts from the end of
    // the previous step and steps never overlap.
    stepTimer_->setSingleShot(true);
    connect(stepTimer_, &QTimer::timeout, this, [this] { Tick(); });

    // settings and doc are captured by reference, so they must outlive any later Run. Status texts
    // from the update go to the label.
    makeUpdate_ = [this, &settings, &doc, airspaces] {
        auto update = std::make_unique<CLocUpdate>(settings, doc, airspaces, DialogPrompt());
        update->onStatus = [this](const std::string& text) { SetStatus(text); };
        return update;
    };
}

// The destructor is defined here, where CLocUpdate is a complete type, as std::unique_ptr needs it
// to be.
CUpdateDialog::~CUpdateDialog() = default;

void CUpdateDialog::SetDelays(int stepMs, int finishMs, int cancelMs) {
    stepMs_ = stepMs;
    finishMs_ = finishMs;
    cancelMs_ = cancelMs;
}

void CUpdateDialog::SetStatus(const std::string& text) {
    status_->setText(qs(text));
    // repaint draws the label at once, so the text is visible even while the next step blocks the
    // event loop.
    status_->repaint();
}

void CUpdateDialog::ChooseSource(const std::string& startDir) {
    // Linux has no floppy drives "A:" and "B:" to look for an "Update"
    // folder on: the user names the folder.
    const auto chosen = DialogPrompt().ChooseFolder("Ihre neuen Ortsdaten liegen im Ordner:", startDir);
    source_ = chosen ? *chosen : std::string();
    if (source_.empty()) {
        SetStatus(CLocUpdate::kNotFound);
        run_->setEnabled(false);
    } else {
        SetStatus("Bereit");
        run_->setEnabled(true);
    }
}

void CUpdateDialog::Run() {
    // Turning the button off first keeps a second click from starting another update.
    run_->setEnabled(false);
    // The messages of the steps go to the prompt the dialog has by now.
    update_ = makeUpdate_();
    // When Start fails, running_ stays false and only "Abbrechen" is left; it then closes the
    // dialog without a cancel message.
    if (!update_->Start(source_)) {
        abort_->setEnabled(true);
        return;
    }
    running_ = true;
    // With the default delays, the first step runs 500 ms after the click.
    stepTimer_->start(stepMs_);
}

void CUpdateDialog::Tick() {
    // After Cancel, running_ is false, so a tick runs no step.
    if (!running_) return;
    update_->RunStep();
    if (update_->PendingStep() != CLocUpdate::STEP_NONE) {
        stepTimer_->start(stepMs_);
        return;
    }
    running_ = false;
    // From here on, reject closes the dialog as finished instead of cancelling.
    closing_ = true;
    run_->setEnabled(false);
    abort_->setEnabled(true);
    QTimer::singleShot(finishMs_, this, [this] { QDialog::accept(); });
}

void CUpdateDialog::reject() {
    // "Abbrechen" is disabled only during Cancel's delay, so a second reject in that time is
    // ignored.
    if (!abort_->isEnabled()) return;  // a cancel is under way
    if (closing_) {
        // The update is over already: the dialog closes as finished.
        if (update_) DialogPrompt().Message(update_->Cancel(), MessageKind::Information);
        QDialog::accept();
        return;
    }
    Cancel();
}

void CUpdateDialog::Cancel() {
    // No further step runs from here on.
    const bool wasRunning = running_;
    running_ = false;
    stepTimer_->stop();
    abort_->setEnabled(false);
    run_->setEnabled(false);
    // Only an update that was running reports its cancel. A reject before "Berichtigen", or after
    // a failed Start, closes the dialog after cancelMs_ (1000 ms by default) with no message.
    QTimer::singleShot(cancelMs_, this, [this, wasRunning] {
        if (wasRunning && update_) DialogPrompt().Message(update_->Cancel(), MessageKind::Warning);
        abort_->setEnabled(true);
        QDialog::reject();
    });
}
