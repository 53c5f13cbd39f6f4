/*
 * Registers the GPS commands: choosing a receiver, reading and writing routes, reading a track,
 * and reading or writing the waypoints of the current region. Each transfer command builds a fresh
 * GpsTransferContext through the context lambda, so it picks up the current settings, serial port
 * map, USB bus and route when it runs. It then runs a modal transfer dialog and acts on the files
 * the dialog wrote. All five transfer commands get their enabled state from garminChosen; the
 * track read also needs track support. The lambdas capture frame, documents, init and route by
 * reference, so these must outlive the registration.
 */
#include "shell/ui/gps_commands.h"

#include <memory>

#include "core/units.h"
#include "gps/garmin_usb.h"
#include "gps/gps_doc.h"
#include "gps/gps_types.h"
#include "gps/ui/serial_port_dialog.h"
#include "gpsxfer/ui/gps_transfer_dialog.h"
#include "locations/loc_doc.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/prompt.h"
#include "route/way_doc.h"
#include "shell/app_globals.h"
#include "shell/document_set.h"
#include "shell/init_doc.h"
#include "shell/ui/command_registry.h"
#include "shell/ui/main_frame.h"
#include "tracks/track_doc.h"

namespace {

constexpr int kGpsReadRoute = 32772;    // "&Lesen aus GPS..."
constexpr int kGpsWriteRoute = 32773;   // "&Schreiben ins GPS..."
constexpr int kGpsReadTrack = 32774;    // "&Track lesen aus GPS"
constexpr int kGpsReadWaypoints = 32837;   // location menu "Lesen aus GPS..."
constexpr int kGpsWriteWaypoints = 32838;  // location menu "Schreiben ins GPS..."
constexpr int kGpsChoice = 32925;       // "&GPS Auswahl..."

// The chosen receiver type, when it exchanges data with Garmin transfers.
bool garminChosen(const CGpsDoc& gps, bool needTrack) {
    // No chosen type disables the command; with needTrack the type must also report a positive
    // track count.
    const CGps* t = gps.ChosenType();
    return t && t->IsGarmin() && (!needTrack || t->m_nTrack > 0);
}

UsbBus* usbBus() {
    // Created on first use and kept for the rest of the program; the choice command checks the
    // pointer before enumerating, and a null bus means no USB devices.
    static std::unique_ptr<UsbBus> bus = MakeLibusbBus();
    return bus.get();
}

}  // namespace

void RegisterGpsCommands(CMainFrame& frame, CDocumentSet& documents, CWayDoc& route) {
    CInitDoc& init = documents.Init();
    auto context = [&frame, &documents, &init, &route] {
        GpsTransferContext c;
        c.settings = &init.Gps();
        c.portMap = LoadSerialPortMap(frame.Profile());
        c.usbBus = usbBus();
        c.prompt = &thePrompt();
        c.programDir = programDir();
        c.altitudeUnit = init.Units().m_nAltitude;
        c.route = &route;
        c.region = &documents.Loc();
        return c;
    };
    // Called after route and track transfers whether or not the dialog was accepted, marking the
    // settings modified.
    auto settingsChanged = [&init] { init.SetModifiedFlag(true); };
    auto garmin = [&init](bool track) {
        // The second field is the checked state, which is false for all of these commands.
        return [&init, track] { return CommandState {garminChosen(init.Gps(), track), false}; };
    };

    theCommands().Register(kGpsChoice, [&frame, &init] {
        std::vector<CUsbDevice> devices;
        // Without a USB bus the dialog gets an empty device list.
        if (UsbBus* bus = usbBus()) devices = bus->Enumerate();
        CGpsChoiceDialog dialog(init.Gps(), LoadSerialPortMap(frame.Profile()), devices, &frame);
        if (dialog.exec() == QDialog::Accepted) {
            init.SetModifiedFlag(true);
            // The transfer commands depend on the chosen type, so their enabled state is refreshed
            // at once instead of waiting for the idle update.
            frame.UpdateCommandUI();
        }
    });
    theCommands().Register(
        kGpsReadRoute,
        [&frame, &route, context, settingsChanged] {
            CGpsTransferDialog dialog(GpsTransferKind::ReadRoutes, context(), &frame);
            const bool ok = dialog.exec() == QDialog::Accepted;
            settingsChanged();
            // The last route received becomes the current route.
            if (ok && !dialog.Written().empty()) route.OpenRoute(dialog.Written().back());
        },
        garmin(false));
    theCommands().Register(
        kGpsWriteRoute,
        [&frame, context, settingsChanged] {
            CGpsTransferDialog dialog(GpsTransferKind::WriteRoute, context(), &frame);
            dialog.exec();
            settingsChanged();
        },
        garmin(false));
    theCommands().Register(
        kGpsReadTrack,
        [&frame, &documents, context, settingsChanged] {
            CTrackDoc& track = documents.Track();
            track.PrepareDownload();
            CGpsTransferDialog dialog(GpsTransferKind::ReadTracks, context(), &frame);
            const bool ok = dialog.exec() == QDialog::Accepted;
            settingsChanged();
            // The track is reopened from the last file the dialog wrote, and its views update only
            // if that open succeeds.
            if (ok && !dialog.Written().empty() && track.OnOpenDocument(dialog.Written().back()))
                track.UpdateAllViews();
        },
        garmin(true));
    theCommands().Register(
        kGpsReadWaypoints,
        [&frame, &documents, context] {
            CLocDoc& region = documents.Loc();
            const std::string name = baseName(region.GetPathName());
            // The region is named by the base name of its file; any answer other than Yes ends the
            // command before a dialog is opened.
            if (thePrompt().AskYesNo(strFormat("Möchten Sie Wegpunkte aus dem GPS in die Region »%s« kopieren?",
                                               name.c_str())) != Answer::Yes)
                return;
            CGpsTransferDialog dialog(GpsTransferKind::ReadWaypoints, context(), &frame);
            // Only an accepted dialog repaints the region's views.
            if (dialog.exec() == QDialog::Accepted) region.UpdateAllViews();
        },
        garmin(false));
    theCommands().Register(
        kGpsWriteWaypoints,
        [&frame, &documents, context] {
            const std::string name = baseName(documents.Loc().GetPathName());
            if (thePrompt().AskYesNo(strFormat("Möchten Sie Wegpunkte aus der Region »%s« ins GPS kopieren?",
                                               name.c_str())) != Answer::Yes)
                return;
            CGpsTransferDialog dialog(GpsTransferKind::WriteWaypoints, context(), &frame);
            // The dialog's result is not used: writing to the GPS changes no document here.
            dialog.exec();
        },
        garmin(false));
}
