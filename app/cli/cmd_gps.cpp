// navora-cli gps-info --type TYPE --port DEVICE [--usb]: the product and the
// capability record of a Garmin receiver on a serial line or on USB.

#include <cstdio>
#include <memory>
#include <string>

#include "app/cli/cli.h"
#include "gps/garmin_link.h"
#include "gps/garmin_session.h"
#include "gps/garmin_usb.h"
#include "platform/gui_post.h"
#include "platform/numtext.h"

namespace {

// Builds the report that is printed: the product number and name, the software version formatted
// with two as the precision argument, and then the text that the capability record gives of
// itself.
std::string describe(const CGarminCapabilities& caps) {
    std::string out = strFormat("Produkt: %d (%s)\nSoftware: %s\n", caps.m_nProductId, caps.m_strProduct.c_str(),
                                formatFixed(caps.m_dSoftwareVersion, 2).c_str());
    return out + caps.Describe();
}

// The serial query is the same for both Garmin link classes. CmdGpsInfo picks CProtGarminLink2 for
// "panel" and CProtGarminLink1 for "portable".
template <class Link>
int serialInfo(const std::string& device) {
    Link link;
    // Only a return of 1 counts as an open port. Any other value ends the query with the link's
    // own message.
    if (link.OpenPath(device, 4096, 4096) != 1) {
        std::fprintf(stderr, "%s\n", link.ErrorMessage().c_str());
        return 1;
    }
    GarminSerialSession<Link> session(link);
    const bool ok = session.Identify();
    // The link is closed before the result is checked, so it is closed on success and on failure
    // alike.
    link.Close();
    if (!ok) {
        std::fprintf(stderr, "%s\n", session.Message().c_str());
        return 1;
    }
    // The capability record is read from the link object after Close.
    std::fputs(describe(link.Capabilities()).c_str(), stdout);
    return 0;
}

// The device is selected by its enumeration path or by its one-based position. For example,
// "--port 2" selects devices[1].
int usbInfo(const std::string& device) {
    std::unique_ptr<UsbBus> bus = MakeLibusbBus();
    if (!bus) {
        std::fprintf(stderr, "USB ist auf diesem Rechner nicht verfügbar.\n");
        return 1;
    }
    const auto devices = bus->Enumerate();
    int index = -1;
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].path == device || std::to_string(i + 1) == device) index = static_cast<int>(i);
    if (index < 0) {
        std::fprintf(stderr, "Kein Garmin-Gerät »%s« am USB gefunden (%zu angeschlossen).\n", device.c_str(),
                     devices.size());
        return 1;
    }
    CProtGarminLink1Usb link;
    link.SetUsbBus(bus.get());
    if (link.OpenUSB(index, 4096, 4096) != 1) {
        std::fprintf(stderr, "%s\n", link.ErrorMessage().c_str());
        return 1;
    }
    // The flags below are set inside the callback given to StartReadThread and are polled by the
    // wait loop, which drives the poster through RunPending.
    ManualGuiPoster poster;
    bool done = false, failed = false;
    CGarminLink1Event ev;
    std::string error;
    link.StartSession();
    // Exactly one event is read after StartSession, before the read thread takes over the link.
    link.GetNextGarminEvent(ev, error);  // Pid_Session_Started
    // Pid_Protocol_Array is the packet whose arrival sets done in the callback below.
    link.m_nLastPid = Pid_Protocol_Array;
    bool haveProduct = false;
    // A param of 1 marks a failed read. Otherwise every queued event is drained. Product data sets
    // haveProduct if it decodes, and a protocol array ends the wait.
    link.StartReadThread(poster, [&](int param, int) {
        if (param == 1) {
            failed = true;
            return;
        }
        CGarminLink1Event got;
        while (link.GetQueueEvent(0, got)) {
            if (got.m_nPid == Pid_Product_Data) haveProduct = link.DecodeProductData(got);
            if (got.m_nPid == Pid_Protocol_Array) {
                link.DecodeProtocolArray(got);
                done = true;
            }
        }
    });
    // The request goes out only once the read thread is running.
    link.SendProductRequest();
    // The wait is capped at 10000 ms from now, so a silent receiver ends the command after ten
    // seconds.
    const int64_t until = MonotonicMs() + 10000;
    while (!done && !failed && MonotonicMs() < until) {
        // When nothing was pending, Delay(0) is called before polling again.
        if (!poster.RunPending()) Delay(0);
    }
    std::string text;
    link.CloseReadThread(text);
    // One more RunPending after the thread is closed runs anything still queued, so a late reply
    // can still set the flags.
    poster.RunPending();
    link.Close();
    if (!haveProduct) {
        std::fprintf(stderr, "Das GPS antwortet nicht!\n");
        return 1;
    }
    // If the product answered but sent no protocol array, the capabilities known for that product
    // are used instead. An unknown product fails.
    if (!done && !link.SetCapabilitiesForProduct()) {
        std::fprintf(stderr, "Das GPS meldet seine Protokolle nicht und ist nicht bekannt.\n");
        return 1;
    }
    std::fputs(describe(link.Capabilities()).c_str(), stdout);
    return 0;
}

}  // namespace

// Any argument that is not a recognised option fails, including a bare positional word and an
// option with no value after it. The type defaults to "portable".
int CmdGpsInfo(const Args& args) {
    std::string type = "portable", port;
    bool usb = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--type" && hasValue) {
            type = args[++i];
        } else if (args[i] == "--port" && hasValue) {
            port = args[++i];
        } else if (args[i] == "--usb") {
            usb = true;
        } else {
            std::fprintf(stderr, "Unbekannte Angabe »%s«.\n", args[i].c_str());
            return 1;
        }
    }
    if (port.empty()) {
        std::fprintf(stderr, "Bitte die Schnittstelle mit --port angeben (z.B. /dev/ttyUSB0, mit --usb die Nummer "
                             "des Geräts).\n");
        return 1;
    }
    // These types are valid receiver types but are refused here because they are not Garmin.
    if (type == "gps100-std" || type == "gps100-avd" || type == "magellan" || type == "nmea") {
        std::fprintf(stderr, "Der Empfängertyp »%s« spricht kein Garmin-Protokoll; gps-info fragt nur Garmin-Geräte.\n",
                     type.c_str());
        return 1;
    }
    if (type != "portable" && type != "panel") {
        std::fprintf(stderr, "Unbekannter Empfängertyp »%s« (portable, panel, gps100-std, gps100-avd, magellan, nmea).\n",
                     type.c_str());
        return 1;
    }
    // USB is allowed only for "portable". The device number or path given with --port is resolved
    // in usbInfo.
    if (usb) {
        if (type != "portable") {
            std::fprintf(stderr, "Am USB gibt es nur Garmin-Geräte der Art »portable«.\n");
            return 1;
        }
        return usbInfo(port);
    }
    return type == "panel" ? serialInfo<CProtGarminLink2>(port) : serialInfo<CProtGarminLink1>(port);
}
