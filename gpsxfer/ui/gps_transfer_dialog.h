#pragma once
// The GPS transfer dialogs: "Einlesen aus dem GPS" (routes), "Aufzeichnung
// aus dem GPS" (tracks), "Übertragung ins GPS" (a route) and "Benutzer -
// Wegpunkte" (user waypoints, either way). Each is a thin window over a
// GpsTransferJob: Start opens the port and starts the step engine, a short
// timer hands it what has arrived, and the end stores what was received.

#include <QDialog>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gps/ser_com.h"
#include "gps/gps_types.h"

class CGpsDoc;
class CLocDoc;
class CWayDoc;
class GpsTransferJob;
class Prompt;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
struct TransferAction;
enum class GarminReadMode;

enum class GpsTransferKind { ReadRoutes, ReadTracks, WriteRoute, ReadWaypoints, WriteWaypoints };

struct GpsTransferContext {
    CGpsDoc* settings = nullptr;
    SerialPortMap portMap;
    UsbBus* usbBus = nullptr;
    Prompt* prompt = nullptr;
    std::string programDir;
    int altitudeUnit = 1;
    const CWayDoc* route = nullptr;  // the route to write
    CLocDoc* region = nullptr;       // the region of the waypoints
};

class CGpsTransferDialog : public QDialog {
    Q_OBJECT
public:
    CGpsTransferDialog(GpsTransferKind kind, GpsTransferContext context, QWidget* parent = nullptr);
    ~CGpsTransferDialog() override;

    // Files written by a reading transfer, in order (the last is the one
    // to show).
    const std::vector<std::string>& Written() const { return written_; }
    QLabel* StatusLabel() const { return status_; }
    QPushButton* StartButton() const { return start_; }
    QLineEdit* NameField() const { return name_; }

public slots:
    void Start();
    void reject() override;

private:
    void Tick();
    void OnAction(const TransferAction& action);
    void Finish(bool success, const std::string& message);
    bool Store(std::string& error);
    const CGps* Type() const;
    // The Magellan and the GPS 100: whether this dialog's exchange is one
    // their protocol has, and its start (false when it did not start).
    bool OffersOld(const CGps& type) const;
    bool StartOld(const CGps& type, GarminReadMode mode, const std::string& name);
    // Asks for a trace file when the route's title asks for one, and hands
    // it to the job.
    void AskTrace();

    GpsTransferKind kind_;
    GpsTransferContext context_;
    std::unique_ptr<GpsTransferJob> job_;
    std::vector<std::string> written_;
    QLabel* status_ = nullptr;
    QLineEdit* name_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* last_ = nullptr;
    QRadioButton* named_ = nullptr;
    QCheckBox* asUser_ = nullptr;
    QPushButton* start_ = nullptr;
    QTimer* timer_ = nullptr;
    bool finishing_ = false;
    std::FILE* trace_ = nullptr;  // while a route titled "TestGPS..." asks for one
};

// "Auswahl von GPS und Schnittstelle": receiver type, COM1-COM8 or USB and
// the USB device. Ports whose device cannot be opened are disabled; USB is
// offered only for the Garmin portable type; types whose protocol this
// version cannot speak are not listed.
class CGpsChoiceDialog : public QDialog {
    Q_OBJECT
public:
    CGpsChoiceDialog(CGpsDoc& settings, const SerialPortMap& map, const std::vector<CUsbDevice>& usbDevices,
                     QWidget* parent = nullptr);
public slots:
    void accept() override;

private:
    void ReceiverChanged();
    CGpsDoc& settings_;
    std::vector<CGps> types_;
    std::vector<int> positions_;  // list row -> receiver position (0 = Kein GPS)
    class QListWidget* receivers_ = nullptr;
    class QListWidget* usbList_ = nullptr;
    std::vector<QRadioButton*> ports_;  // COM1..COM8, USB
};
