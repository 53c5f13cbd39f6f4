/*
 * Two Qt dialogs: one runs a GPS transfer of a given kind, the other chooses the receiver type and
 * port. The transfer dialog builds its widgets from the kind. On Start it creates a
 * GpsTransferJob, builds either an old-receiver engine or a Garmin engine, opens the port and
 * starts the job. A single-shot 10 ms timer then calls Tick, which polls the job and rearms
 * itself. Engine actions come back through OnAction, and the end runs Finish in a later event-loop
 * turn, which stores the results, saves the last name and closes the dialog. The choice dialog
 * writes the receiver, USB device and port into the settings document on OK.
 */
#include "gpsxfer/ui/gps_transfer_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "gps/gps_doc.h"
#include "gps/old_gps_transfer.h"
#include "gpsxfer/old_gps_upload.h"
#include "gpsxfer/received_store.h"
#include "gpsxfer/transfer_job.h"
#include "locations/loc_doc.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "platform/string_table.h"
#include "route/way_doc.h"

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The two waypoint kinds share the default title.
const char* title(GpsTransferKind kind) {
    switch (kind) {
    case GpsTransferKind::ReadRoutes: return "Einlesen aus dem GPS";
    case GpsTransferKind::ReadTracks: return "Aufzeichnung aus dem GPS";
    case GpsTransferKind::WriteRoute: return "Übertragung ins GPS";
    default: return "Benutzer - Wegpunkte";
    }
}

}  // namespace

CGpsTransferDialog::CGpsTransferDialog(GpsTransferKind kind, GpsTransferContext context, QWidget* parent)
    : QDialog(parent), kind_(kind), context_(std::move(context)) {
    setWindowTitle(QString::fromUtf8(title(kind)));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const CGps* type = Type();
    form->addRow("GPS:", new QLabel(type ? qs(type->m_strName) : QString::fromUtf8("Kein GPS")));
    const bool reading = kind == GpsTransferKind::ReadRoutes || kind == GpsTransferKind::ReadTracks;
    if (kind == GpsTransferKind::WriteRoute && context_.route) {
        std::string file = baseName(context_.route->GetPathName());
        // The route file's base name is shown without its extension: "Alps.way" gives "Alps". When
        // that is empty, the route's title is shown instead.
        if (const auto dot = file.rfind('.'); dot != std::string::npos) file.resize(dot);
        form->addRow("Flugstrecke:", new QLabel(qs(file.empty() ? context_.route->GetTitle() : file)));
    }
    if (kind == GpsTransferKind::ReadWaypoints || kind == GpsTransferKind::WriteWaypoints) {
        form->addRow("Region:", new QLabel(qs(context_.region ? baseName(context_.region->GetPathName()) : "")));
    }
    if (reading || kind == GpsTransferKind::WriteRoute) {
        const bool routes = kind != GpsTransferKind::ReadTracks;
        // The field starts with the last route name from the settings, or, for track reading, the
        // last track name.
        name_ = new QLineEdit(qs(routes ? context_.settings->GetLastRoute() : context_.settings->GetLastTrack()));
        form->addRow(routes ? "Route:" : "Aufzeichnung:", name_);
    }
    layout->addLayout(form);
    if (reading) {
        auto* box = new QGroupBox(QString::fromUtf8("Lesen"));
        auto* v = new QVBoxLayout(box);
        const bool routes = kind == GpsTransferKind::ReadRoutes;
        all_ = new QRadioButton(QString::fromUtf8(routes ? "Alle Routen" : "Alle Aufzeichnungen"));
        last_ = new QRadioButton(QString::fromUtf8(routes ? "Nur die letzte Route" : "Nur die letzte Aufzeichnung"));
        named_ = new QRadioButton(QString::fromUtf8(routes ? "Die Route mit dem Namen" : "Die Aufzeichnung mit dem Namen"));
        all_->setChecked(true);
        for (auto* b : {all_, last_, named_}) v->addWidget(b);
        layout->addWidget(box);
        // While reading, the name only matters for the named choice, so the field is enabled only
        // while that radio button is checked.
        name_->setEnabled(false);
        connect(named_, &QRadioButton::toggled, name_, &QWidget::setEnabled);
    }
    if (kind == GpsTransferKind::WriteRoute) {
        asUser_ = new QCheckBox(QString::fromUtf8("Alle Punkte als Benutzerwegpunkte im GPS speichern."));
        layout->addWidget(asUser_);
    }
    status_ = new QLabel(QString::fromUtf8("Leerlauf"));
    status_->setMinimumWidth(360);
    layout->addWidget(status_);
    auto* buttons = new QDialogButtonBox;
    const char* startText = kind == GpsTransferKind::ReadWaypoints    ? "Aus GPS lesen"
                            : kind == GpsTransferKind::WriteWaypoints ? "Ins GPS schreiben"
                            : kind == GpsTransferKind::WriteRoute     ? "Senden"
                                                                      : "Lesen";
    start_ = buttons->addButton(QString::fromUtf8(startText), QDialogButtonBox::ActionRole);
    buttons->addButton(QString::fromUtf8("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(start_, &QPushButton::clicked, this, &CGpsTransferDialog::Start);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGpsTransferDialog::reject);
    layout->addWidget(buttons);
    // Nothing to exchange with this receiver: no start (the NMEA type, or
    // a protocol this version does not speak yet).
    start_->setEnabled(type && (type->IsGarmin() || OffersOld(*type)));
    // All points as user points is a Garmin record class; the older
    // receivers have no such choice.
    if (asUser_ && type && IsOldGpsType(*type)) asUser_->setEnabled(false);
    // Single-shot, so each Tick rearms it only while a job runs and no finish is pending; polls
    // never pile up.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &CGpsTransferDialog::Tick);
}

// The job goes first: its links were handed `trace_`, which they do not own, so the file is closed
// only after they are gone.
CGpsTransferDialog::~CGpsTransferDialog() {
    job_.reset();
    if (trace_) std::fclose(trace_);
}

// A null result is treated throughout as no receiver chosen.
const CGps* CGpsTransferDialog::Type() const { return context_.settings->ChosenType(); }

bool CGpsTransferDialog::OffersOld(const CGps& type) const {
    if (!IsOldGpsType(type)) return false;
    // Any kind not listed maps to writing waypoints.
    const GpsExchange exchange = kind_ == GpsTransferKind::ReadRoutes      ? GpsExchange::ReadRoutes
                                 : kind_ == GpsTransferKind::ReadTracks    ? GpsExchange::ReadTracks
                                 : kind_ == GpsTransferKind::WriteRoute    ? GpsExchange::WriteRoute
                                 : kind_ == GpsTransferKind::ReadWaypoints ? GpsExchange::ReadWaypoints
                                                                           : GpsExchange::WriteWaypoints;
    return OldGpsOffers(OldGpsSetupFor(type), exchange);
}

// Builds the engine for an old receiver type and opens the existing `job_` for it. Returns false
// without a message for an exchange the type does not offer or a missing route. On a failed
// preparation or open it shows the error, and an upload also closes the dialog.
bool CGpsTransferDialog::StartOld(const CGps& type, GarminReadMode mode, const std::string& name) {
    Prompt& prompt = *context_.prompt;
    if (!OffersOld(type)) return false;
    const OldGpsSetup setup = OldGpsSetupFor(type);
    std::unique_ptr<TransferEngine> engine;
    const bool upload = kind_ == GpsTransferKind::WriteRoute;
    if (upload) {
        if (!context_.route) return false;
        GarminRouteUpload prepared;
        std::vector<std::string> notes;
        std::string error;
        // The old receivers have no all-as-user-points choice, so false is passed.
        const bool ok = PrepareRouteUpload(*context_.route, type, false, name, prepared, notes, error);
        for (const auto& n : notes) prompt.Message(n, MessageKind::Warning);
        if (!ok) {
            prompt.Message(error, MessageKind::Error);
            job_.reset();
            reject();
            return false;
        }
        // The prepared points are joined with the route again so these receivers get the
        // identifier, country and elevation.
        engine = MakeOldGpsUpload(setup, OldGpsUploadPoints(*context_.route, prepared), prepared.number);
    } else {
        engine = MakeOldGpsEngine(setup, kind_ == GpsTransferKind::ReadTracks ? GpsExchange::ReadTracks
                                                                               : GpsExchange::ReadRoutes,
                                  OldGpsReadMode(mode), name, false);
    }
    std::string error;
    if (!job_->OpenOld(std::move(engine), upload, error)) {
        job_.reset();
        prompt.Message(error, MessageKind::Error);
        if (upload) reject();
        return false;
    }
    return true;
}

void CGpsTransferDialog::Start() {
    const CGps* type = Type();
    // A live job means a transfer is already running, so further clicks are ignored.
    if (!type || job_) return;
    Prompt& prompt = *context_.prompt;
    // Reading by name with an empty name stops before any port is touched.
    if (named_ && named_->isChecked() && name_->text().trimmed().isEmpty()) {
        prompt.Message("Bitte den Namen angeben.", MessageKind::Warning);
        return;
    }
    const std::string name = name_ ? name_->text().trimmed().toStdString() : std::string();
    // Without radio buttons (a write) the mode is All; the named choice wins over the last one.
    const GarminReadMode mode = !all_                   ? GarminReadMode::All
                                : named_->isChecked()   ? GarminReadMode::Named
                                : last_->isChecked()    ? GarminReadMode::Last
                                                        : GarminReadMode::All;
    job_ = std::make_unique<GpsTransferJob>(*type, context_.settings->m_nPort, context_.settings->m_nUsbDevice,
                                            context_.portMap, context_.usbBus);
    if (IsOldGpsType(*type)) {
        // Asked before the job starts, so the trace reaches the port when Start hands it on.
        AskTrace();
        if (!StartOld(*type, mode, name)) return;
        start_->setEnabled(false);
        job_->Start([this](const TransferAction& a) { OnAction(a); });
        // The engine may already have finished inside Start; then `finishing_` is set and no poll
        // is scheduled.
        if (job_ && !finishing_) timer_->start(10);
        return;
    }
    const GarminLinkKind link = job_->LinkKind();
    std::unique_ptr<GarminTransfer> engine;
    switch (kind_) {
    case GpsTransferKind::ReadRoutes: engine = std::make_unique<GarminReadRoutes>(link, mode, name); break;
    case GpsTransferKind::ReadTracks: engine = std::make_unique<GarminReadTracks>(link, mode, name); break;
    case GpsTransferKind::ReadWaypoints: engine = std::make_unique<GarminReadWaypoints>(link); break;
    case GpsTransferKind::WriteWaypoints:
        if (!context_.region) return;
        engine = std::make_unique<GarminWriteWaypoints>(link, UserPointsForUpload(*context_.region));
        break;
    case GpsTransferKind::WriteRoute: {
        if (!context_.route) return;
        GarminRouteUpload upload;
        std::vector<std::string> notes;
        std::string error;
        const bool ok = PrepareRouteUpload(*context_.route, *type, asUser_->isChecked(), name, upload, notes, error);
        for (const auto& n : notes) prompt.Message(n, MessageKind::Warning);
        if (!ok) {
            prompt.Message(error, MessageKind::Error);
            job_.reset();
            reject();
            return;
        }
        engine = std::make_unique<GarminWriteRoute>(link, upload);
        break;
    }
    }
    AskTrace();
    std::string error;
    if (!job_->Open(std::move(engine), error)) {
        job_.reset();
        prompt.Message(error, MessageKind::Error);
        // A failed route upload closes the dialog; other kinds stay open, and with `job_` reset
        // another Start is possible.
        if (kind_ == GpsTransferKind::WriteRoute) reject();
        return;
    }
    start_->setEnabled(false);
    job_->Start([this](const TransferAction& a) { OnAction(a); });
    if (job_ && !finishing_) timer_->start(10);
}

void CGpsTransferDialog::AskTrace() {
    // A route whose title begins with "TestGPS" asks for a trace file.
    const std::string testTitle = LoadStr(1072);
    // rfind(…, 0) == 0 matches only at the start of the title. A trace file that is already open
    // is kept, so the user is not asked again while one exists.
    if (context_.route && context_.route->GetTitle().rfind(testTitle, 0) == 0 && !trace_) {
        const char* traceTitle = kind_ == GpsTransferKind::ReadTracks   ? "Reading Track from GPS"
                                 : kind_ == GpsTransferKind::WriteRoute ? "Writing Route"
                                                                        : "Reading Route";
        const std::string path = AskTraceFile(*context_.prompt, traceTitle);
        if (!path.empty()) trace_ = std::fopen(path.c_str(), "w");
    }
    // Handed over even when null, in which case the job runs without a trace.
    job_->SetTraceFile(trace_);
}

void CGpsTransferDialog::Tick() {
    // Poll(0) takes only what has arrived and returns at once; the end arrives as a Finish action,
    // so its result is not needed.
    if (!job_ || finishing_) return;
    job_->Poll(0);
    if (job_ && !finishing_) timer_->start(10);
}

void CGpsTransferDialog::OnAction(const TransferAction& a) {
    switch (a.kind) {
    case TransferAction::Kind::Status: status_->setText(qs(a.text)); break;
    case TransferAction::Kind::Beep: context_.prompt->Beep(); break;
    case TransferAction::Kind::Trace:
        if (trace_) {
            // Flushed after each text, so the file holds the exchange up to the last action.
            std::fputs(a.text.c_str(), trace_);
            std::fflush(trace_);
        }
        break;
    case TransferAction::Kind::Finish:
        // Ended from inside the engine's call: finished after it returns.
        finishing_ = true;
        // Success and text are copied into the lambda because `a` is only valid during this call.
        QTimer::singleShot(0, this, [this, ok = a.success, text = a.text] { Finish(ok, text); });
        break;
    default: break;
    }
}

// Moves what the engine received into files or the region and shows the point count, such as "37
// von 40 Punkten empfangen."; kinds that write to the receiver store nothing and succeed. Old
// types go through the OldGps accessors on the engine of either kind.
bool CGpsTransferDialog::Store(std::string& error) {
    if (const CGps* type = Type(); type && IsOldGpsType(*type)) {
        TransferEngine& old = job_->AnyEngine();
        // The count is shown only when the receiver announced a positive number of points.
        if (OldGpsAnnounced(old) > 0)
            status_->setText(qs(strFormat("%d von %d Punkten empfangen.", OldGpsReceived(old), OldGpsAnnounced(old))));
        if (kind_ == GpsTransferKind::ReadRoutes)
            return StoreReceivedRoutes(OldGpsReceivedRoutes(old), context_.programDir, context_.altitudeUnit, written_,
                                       error);
        if (kind_ == GpsTransferKind::ReadTracks)
            return StoreReceivedTracks(OldGpsReceivedTracks(old), context_.programDir, written_, error);
        return true;
    }
    GarminTransfer& engine = job_->Engine();
    switch (kind_) {
    case GpsTransferKind::ReadRoutes: {
        // The cast relies on Start, which built a GarminReadRoutes for this kind; the same holds
        // for the other casts below.
        auto& e = static_cast<GarminReadRoutes&>(engine);
        if (e.Announced() > 0)
            status_->setText(qs(strFormat("%d von %d Punkten empfangen.", e.Received(), e.Announced())));
        return StoreReceivedRoutes(e.Routes(), context_.programDir, context_.altitudeUnit, written_, error);
    }
    case GpsTransferKind::ReadTracks: {
        auto& e = static_cast<GarminReadTracks&>(engine);
        if (e.Announced() > 0)
            status_->setText(qs(strFormat("%d von %d Punkten empfangen.", e.Received(), e.Announced())));
        return StoreReceivedTracks(e.Tracks(), context_.programDir, written_, error);
    }
    case GpsTransferKind::ReadWaypoints: {
        int added = 0, skipped = 0;
        auto& e = static_cast<GarminReadWaypoints&>(engine);
        // Without a region nothing is stored and false is returned.
        if (!context_.region || !StoreReceivedWaypoints(e.Waypoints(), *context_.region, added, skipped, error))
            return false;
        status_->setText(QString::fromUtf8("Wegpunkte aus dem GPS gelesen"));
        return true;
    }
    default: return true;
    }
}

void CGpsTransferDialog::Finish(bool success, const std::string& message) {
    // The timer stops first, so no Tick polls a job that is being closed.
    timer_->stop();
    Prompt& prompt = *context_.prompt;
    std::string error;
    // Only a successful transfer is stored; a failed one skips Store.
    const bool stored = success && Store(error);
    // The port is closed before any message is shown.
    job_->Close();
    // The name field is saved as the last track or route name whatever the outcome.
    if (name_) {
        if (kind_ == GpsTransferKind::ReadTracks)
            context_.settings->SetLastTrack(name_->text().toStdString());
        else
            context_.settings->SetLastRoute(name_->text().toStdString());
    }
    // A store failure replaces the engine's message. Otherwise the engine's text is shown, as
    // information on success and as a warning on failure.
    if (success && !stored) {
        prompt.Message(error, MessageKind::Error);
    } else {
        prompt.Message(message, success ? MessageKind::Information : MessageKind::Warning);
    }
    job_.reset();
    // Cleared only after the job is gone, so the dialog is ready for nothing further to poll.
    finishing_ = false;
    if (stored) {
        accept();
    } else {
        // QDialog::reject is called directly because the job is already closed and reset here.
        QDialog::reject();
    }
}

// Reached from the Cancel button and, through QDialog, from Escape and the close box; Start and
// StartOld also call it after a failed upload preparation.
void CGpsTransferDialog::reject() {
    // Closing the dialog ends the transfer and closes the port.
    timer_->stop();
    if (job_) job_->Close();
    job_.reset();
    QDialog::reject();
}

// ---- Choice of receiver and port ----------------------------------------------

CGpsChoiceDialog::CGpsChoiceDialog(CGpsDoc& settings, const SerialPortMap& map,
                                   const std::vector<CUsbDevice>& usbDevices, QWidget* parent)
    : QDialog(parent), settings_(settings), types_(settings.Types()) {
    setWindowTitle(QString::fromUtf8("Auswahl von GPS und Schnittstelle"));
    auto* layout = new QHBoxLayout(this);
    receivers_ = new QListWidget;
    receivers_->addItem(QString::fromUtf8("Kein GPS"));
    // positions_ maps each list row to the settings' receiver number. Row 0 holds 0 for no
    // receiver, and a supported types_[i] holds i + 1: with types_[0] unsupported and types_[1]
    // supported, the rows hold 0 and 2.
    positions_.push_back(0);
    for (size_t i = 0; i < types_.size(); ++i) {
        if (!GpsTypeSupported(types_[i])) continue;
        receivers_->addItem(qs(types_[i].m_strName));
        positions_.push_back(static_cast<int>(i) + 1);
    }
    int row = 0;
    // A stored receiver that is not in the list leaves row 0 selected.
    for (size_t r = 0; r < positions_.size(); ++r)
        if (positions_[r] == settings.m_nReceiverType) row = static_cast<int>(r);
    receivers_->setCurrentRow(row);
    layout->addWidget(receivers_);

    auto* right = new QVBoxLayout;
    auto* box = new QGroupBox(QString::fromUtf8("Schnittstelle"));
    auto* grid = new QVBoxLayout(box);
    // The probe is never opened; it only answers PortExists through the same port map.
    CSerCom probe(9600, 8, 1.0f, 0, 1);
    probe.SetPortMap(map);
    int firstAvailable = 0;
    // Button n - 1 stands for port n, the ninth being USB, whose enabled state is left to
    // ReceiverChanged.
    for (int n = 1; n <= 9; ++n) {
        QString label = n <= 8 ? QString("COM%1").arg(n) : QString("USB");
        if (n <= 8 && !map.Path(n).empty()) label += " (" + qs(map.Path(n)) + ")";
        auto* b = new QRadioButton(label);
        if (n <= 8) {
            const bool exists = probe.PortExists(static_cast<int16_t>(n)) != 0;
            b->setEnabled(exists);
            if (exists && !firstAvailable) firstAvailable = n;
        }
        ports_.push_back(b);
        grid->addWidget(b);
    }
    right->addWidget(box);
    usbList_ = new QListWidget;
    for (const auto& d : usbDevices) usbList_->addItem(qs(d.description));
    right->addWidget(usbList_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    connect(buttons, &QDialogButtonBox::accepted, this, &CGpsChoiceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGpsChoiceDialog::reject);
    right->addWidget(buttons);
    layout->addLayout(right);

    // The configured port when available, else the first available one,
    // else USB; no USB device: COM1.
    int port = settings.m_nPort;
    // A configured COM port that is absent falls back to the lowest existing one (COM3 missing
    // with COM2 present gives COM2), and to USB when none exists.
    if (port >= 1 && port <= 8 && !ports_[static_cast<size_t>(port - 1)]->isEnabled())
        port = firstAvailable ? firstAvailable : 9;
    int device = settings.m_nUsbDevice;
    // Without USB devices the device is -1, and a USB choice becomes COM1.
    if (usbDevices.empty()) {
        device = -1;
        if (port == 9) port = 1;
    } else {
        // A stored device past the end picks the last one: 3 with two devices gives 1.
        device = std::clamp(device, 0, static_cast<int>(usbDevices.size()) - 1);
        usbList_->setCurrentRow(device);
    }
    // Any port outside 1..9 becomes COM1, even when COM1 is disabled.
    if (port < 1 || port > 9) port = 1;
    ports_[static_cast<size_t>(port - 1)]->setChecked(true);
    connect(receivers_, &QListWidget::currentRowChanged, this, [this] { ReceiverChanged(); });
    // Called once here so the USB button matches the initial receiver before any row change.
    ReceiverChanged();
}

void CGpsChoiceDialog::ReceiverChanged() {
    const int row = receivers_->currentRow();
    // An invalid row counts as position 0. Below, the position minus one, the index into the
    // types, is compared with GPS_TYPE_GARMIN_PORTABLE, and USB also needs at least one listed
    // device.
    const int position = row >= 0 && row < static_cast<int>(positions_.size()) ? positions_[static_cast<size_t>(row)] : 0;
    // USB only for the Garmin portable type.
    const bool usb = position - 1 == GPS_TYPE_GARMIN_PORTABLE && usbList_->count() > 0;
    ports_[8]->setEnabled(usb);
    // A checked USB button that becomes disabled moves the choice to COM1.
    if (!usb && ports_[8]->isChecked()) ports_[0]->setChecked(true);
}

void CGpsChoiceDialog::accept() {
    const int row = receivers_->currentRow();
    settings_.m_nReceiverType =
        static_cast<int16_t>(row >= 0 && row < static_cast<int>(positions_.size()) ? positions_[static_cast<size_t>(row)] : 0);
    // No selected device (row -1) is stored as 0.
    settings_.m_nUsbDevice = static_cast<int16_t>(std::max(0, usbList_->currentRow()));
    // Only a checked button writes the port; with none checked, the stored port stays.
    for (int n = 1; n <= 9; ++n)
        if (ports_[static_cast<size_t>(n - 1)]->isChecked()) settings_.m_nPort = static_cast<int16_t>(n);
    settings_.SetModifiedFlag(true);
    QDialog::accept();
}
