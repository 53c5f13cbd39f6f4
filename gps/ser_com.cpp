/*
 * Wraps a serial device (through TermiosPort) or a USB device behind CSerCom, together with shared
 * helpers for timing, error texts and trace dumps. Open, OpenPath and OpenUSB first release any
 * earlier device and size the receive and transmit buffers; Attach then takes the opened port.
 * Serial input is pulled by Fill into `m_input` and handed out by Read, ReadSome and WaitForInput,
 * with `m_inputPos` marking what has been consumed. Most methods record their outcome in
 * `m_nLastError` and, on failure, a message in `m_strErrorMessage`, which callers read after a
 * zero result.
 */
#include "gps/ser_com.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/numtext.h"
#include "platform/prompt.h"
#include "platform/termios_port.h"

// ---- Shared routines -------------------------------------------------------

const std::string& SerialPortMap::Path(int n) const {
    // The static empty string lets an out-of-range number still return a reference; COM numbers 1
    // to 8 map to slots 0 to 7.
    static const std::string none;
    return n >= 1 && n <= 8 ? paths[static_cast<size_t>(n - 1)] : none;
}

void SerialPortMap::SetPath(int n, const std::string& path) {
    if (n >= 1 && n <= 8) paths[static_cast<size_t>(n - 1)] = path;
}

int64_t MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CDeadline::Start(double seconds) {
    startMs_ = MonotonicMs();
    // For example, 2.5 seconds gives 2500 ms; fractions of a millisecond are truncated.
    lengthMs_ = static_cast<int64_t>(seconds * 1000.0);
}

// The comparison is strict, so the deadline counts as passed only once the length is exceeded.
bool CDeadline::Passed() const { return MonotonicMs() - startMs_ > lengthMs_; }

int CDeadline::RemainingMs() const {
    const int64_t left = startMs_ + lengthMs_ - MonotonicMs();
    // The value is clamped at 0, so callers can test `<= 0` for an expired deadline.
    return left > 0 ? static_cast<int>(left) : 0;
}

int64_t Delay(int tenths) {
    const int64_t start = MonotonicMs();
    // A count of zero or less does not sleep; 5 tenths sleep 500 ms. The return value is the time
    // measured, which may exceed the time asked for.
    if (tenths > 0) std::this_thread::sleep_for(std::chrono::milliseconds(tenths * 100));
    return MonotonicMs() - start;
}

bool WaitForEvent(WaitOutcome outcome, std::string& text, bool& timedOut, int systemError) {
    timedOut = false;
    // Only Signalled returns true, and only TimedOut sets `timedOut`; every other outcome gives
    // false with a text for display.
    switch (outcome) {
        case WaitOutcome::Signalled:
            text = "The state of the specified object is signaled.";
            return true;
        case WaitOutcome::Abandoned:
            text = "WAIT_ABANDONED";
            return false;
        case WaitOutcome::TimedOut:
            text = "The time-out interval elapsed";
            timedOut = true;
            return false;
        case WaitOutcome::Failed:
            text = GetSystemErrorText(systemError);
            return false;
        case WaitOutcome::Other:
            break;
    }
    text = "unknown return";
    return false;
}

std::string GetSystemErrorText(int code) {
    char buffer[256];
    // The GNU strerror_r answers with its own text or the buffer, and has a
    // text ("Unknown error N") for every number.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return strFormat("%s", text ? text : "");
}

std::string HexDump(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Each byte takes three characters, for example 0x0A gives "0A ", so the text ends in a space.
    out.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        out += ' ';
    }
    return out;
}

std::string AskTraceFile(Prompt& prompt, const std::string& title) {
    const auto chosen = prompt.ChooseSaveFile(title, "*.txt", FileFilter {"Text (*.txt)", "*.txt"});
    // A cancelled dialog yields an empty path.
    return chosen ? *chosen : std::string();
}

std::string SerialOpenMessage(const std::string& name, int systemError, uint32_t baudRate) {
    // The system error picks the advice shown: a missing device, a busy one, a permission problem
    // or a rejected rate. Any other error shows the system's text.
    switch (systemError) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return strFormat("Der Anschluss »%s« ist nicht vorhanden. Ist das GPS angeschlossen? "
                             "Unter »Verschiedenes - GPS-Anschlüsse...« können Sie ein anderes Gerät wählen.",
                             name.c_str());
        case EBUSY:
            return strFormat("Der Anschluss »%s« wird gerade von einem anderen Programm benutzt. "
                             "Beenden Sie das andere Programm und versuchen Sie es noch einmal.",
                             name.c_str());
        case EACCES:
        case EPERM:
            return strFormat("Keine Berechtigung für den Anschluss »%s«. Der Benutzer muss Mitglied der "
                             "Gruppe »dialout« sein (sudo usermod -a -G dialout BENUTZERNAME, danach neu "
                             "anmelden).",
                             name.c_str());
        case EINVAL:
            return strFormat("Die Übertragungsrate %u Baud wird vom Anschluss »%s« nicht angeboten. "
                             "Wählen Sie eine Rate zwischen 110 und 230400 Baud.",
                             baudRate, name.c_str());
        default:
            return strFormat("Der Anschluss »%s« kann nicht geöffnet werden: %s", name.c_str(),
                             GetSystemErrorText(systemError).c_str());
    }
}

std::string UsbOpenMessage(const std::string& name, UsbStatus status, const std::string& systemText) {
    switch (status) {
        case UsbStatus::NoPermission:
            return strFormat("Keine Berechtigung für das USB-Gerät »%s«. Installieren Sie die udev-Regel "
                             "für Garmin-Geräte (dist/udev/51-navora-garmin.rules nach /etc/udev/rules.d/ "
                             "kopieren) und stecken Sie das Gerät neu ein.",
                             name.c_str());
        case UsbStatus::Busy:
            return strFormat("Das USB-Gerät »%s« wird gerade von einem anderen Programm benutzt.", name.c_str());
        case UsbStatus::NotFound:
            return strFormat("Das USB-Gerät »%s« ist nicht mehr angeschlossen.", name.c_str());
        default:
            return strFormat("Das USB-Gerät »%s« kann nicht geöffnet werden: %s", name.c_str(),
                             systemText.c_str());
    }
}

// ---- CSerCom ---------------------------------------------------------------

CSerCom::CSerCom(uint32_t baudRate, uint8_t dataBits, float stopBits, int16_t parity, int32_t binaryMode)
    : m_nBaudRate(baudRate), m_nDataBits(dataBits), m_nStopBits(0), m_nParity(0), m_nBinaryMode(binaryMode) {
    // The stop-bit codes are 0 for one stop bit, 1 for 1.5 and 2 for two; for example 1.5f times
    // 10 gives 15, and any value other than 1.5 or 2.0 becomes code 0.
    switch (static_cast<int>(stopBits * 10.0f)) {
        case 15: m_nStopBits = 1; break;
        case 20: m_nStopBits = 2; break;
        default: m_nStopBits = 0; break;
    }
    // A parity outside 0 to 3 leaves the code at 0.
    if (parity >= 0 && parity <= 3) m_nParity = static_cast<uint8_t>(parity);
}

CSerCom::~CSerCom() { Close(); }

void CSerCom::SetTimeouts(int inputMs, int writeMs, int usbMs) {
    m_inputTimeoutMs = inputMs;
    m_writeTimeoutMs = writeMs;
    m_usbTimeoutMs = usbMs;
}

LineSettings CSerCom::Settings() const {
    LineSettings s;
    s.baudRate = m_nBaudRate;
    s.dataBits = m_nDataBits;
    s.stopBits = m_nStopBits;
    s.parity = m_nParity;
    return s;
}

void CSerCom::Fail(int32_t code, const std::string& message) {
    m_nLastError = code;
    m_strErrorMessage = message;
}

void CSerCom::ShowMessage(const std::string& text) {
    {
        // The lock covers only the stored text, so LastMessage on another thread sees a whole
        // string; the prompt is called after the lock is released.
        std::lock_guard<std::mutex> lock(m_messageMutex);
        m_strLastMessage = text;
    }
    if (m_pPrompt) m_pPrompt->Message(text, MessageKind::Error);
}

std::string CSerCom::LastMessage() const {
    std::lock_guard<std::mutex> lock(m_messageMutex);
    return m_strLastMessage;
}

int CSerCom::PortExists(int16_t port) {
    const std::string& path = m_portMap.Path(port);
    // A port number out of range and a number with no device path are both reported as a bad port.
    if (port < 1 || port > 8 || path.empty()) {
        m_nLastError = SERCOM_BAD_PORT;
        return 0;
    }
    TermiosPort probe;
    LineSettings s = Settings();
    if (!SerialRateSupported(s.baudRate)) s.baudRate = 4800;  // only the device is asked about
    // The probe only opens and closes the device; the object's own port and state stay untouched.
    if (!probe.Open(path, s)) {
        m_nLastError = SERCOM_BAD_PORT;
        return 0;
    }
    probe.Close();
    return 1;
}

bool CSerCom::AllocateBuffers(int16_t receiveSize, int16_t transmitSize) {
    try {
        // A size of zero or less keeps the existing buffer, which is why Attach can be called with
        // 0 and 0 after Open has sized the buffers.
        if (receiveSize > 0) m_receive.assign(static_cast<size_t>(receiveSize), 0);
        if (transmitSize > 0) m_transmit.assign(static_cast<size_t>(transmitSize), 0);
    } catch (const std::bad_alloc&) {
        Fail(SERCOM_OPEN, "Nicht genügend Speicher für den Anschluss.");
        return false;
    }
    return true;
}

int CSerCom::Open(int16_t port, int16_t receiveSize, int16_t transmitSize) {
    // Any earlier device is released first, so a failed Open leaves the object closed.
    ReleaseDevice();
    if (!AllocateBuffers(receiveSize, transmitSize)) return 0;
    if (port < 1 || port > 8) {
        Fail(SERCOM_BAD_PORT, strFormat("Den Anschluss %d gibt es nicht (nur COM1 bis COM8).", port));
        return 0;
    }
    const std::string& path = m_portMap.Path(port);
    const std::string name = strFormat("COM%d", port);
    if (path.empty()) {
        Fail(SERCOM_OPEN, strFormat("Dem Anschluss »%s« ist kein Gerät zugeordnet. Wählen Sie unter "
                                    "»Verschiedenes - GPS-Anschlüsse...« das Gerät, an dem das GPS angeschlossen ist.",
                                    name.c_str()));
        return 0;
    }
    // The name shown in messages is "COMn" followed by the device path in parentheses.
    return OpenDevice(path, name + " (" + path + ")");
}

int CSerCom::OpenPath(const std::string& path, int16_t receiveSize, int16_t transmitSize) {
    ReleaseDevice();
    if (!AllocateBuffers(receiveSize, transmitSize)) return 0;
    return OpenDevice(path, path);
}

int CSerCom::OpenDevice(const std::string& path, const std::string& shownName) {
    auto port = std::make_unique<TermiosPort>();
    if (!port->Open(path, Settings())) {
        const int e = port->LastSystemError();
        // EINVAL from the open means the line settings were refused, so it is reported as a
        // settings error rather than an open error.
        Fail(e == EINVAL ? SERCOM_SETTINGS : SERCOM_OPEN, SerialOpenMessage(shownName, e, m_nBaudRate));
        return 0;
    }
    return Attach(std::move(port), 0, 0);
}

int CSerCom::Attach(std::unique_ptr<Port> port, int16_t receiveSize, int16_t transmitSize) {
    // Releasing again here also clears buffered input and the ended flag before the new port is
    // stored.
    ReleaseDevice();
    if (!AllocateBuffers(receiveSize, transmitSize)) return 0;
    m_pPort = std::move(port);
    // The port counts as open only if a port was given and it reports itself open; otherwise the
    // error is SERCOM_OPEN and 0 is returned.
    m_bOpen = m_pPort && m_pPort->IsOpen() ? 1 : 0;
    m_bUSB = 0;
    m_nLastError = m_bOpen ? SERCOM_OK : SERCOM_OPEN;
    m_strErrorMessage.clear();
    return m_bOpen;
}

int CSerCom::OpenUSB(int index, int16_t receiveSize, int16_t transmitSize) {
    ReleaseDevice();
    if (!AllocateBuffers(receiveSize, transmitSize)) return 0;
    // The device list is rebuilt on every USB open from the bus's enumeration, or is empty when
    // there is no bus, so `index` refers to the devices present now.
    m_pDeviceList = std::make_unique<CUsbDeviceList>(m_pUsbBus ? m_pUsbBus->Enumerate() : std::vector<CUsbDevice>());
    if (index < 0 || index >= m_pDeviceList->GetCount()) {
        Fail(SERCOM_BAD_PORT, "Es ist kein Garmin-GPS am USB angeschlossen (oder es ist ausgeschaltet).");
        return 0;
    }
    const CUsbDevice& device = *m_pDeviceList->Get(index);
    UsbStatus status = UsbStatus::Failed;
    std::string text;
    m_pUsb = m_pUsbBus->Open(device, status, text);
    if (!m_pUsb) {
        const std::string message = UsbOpenMessage(device.description, status, text);
        Fail(SERCOM_OPEN, message);
        // Unlike serial opens, a USB open failure is also shown through the prompt.
        ShowMessage(message);
        return 0;
    }
    m_bOpen = 1;
    m_bUSB = 1;
    // The packet size is kept for WriteUSB, which needs it to decide on a zero-length packet.
    m_nUsbPacketSize = m_pUsb->PacketSize();
    m_nLastError = SERCOM_OK;
    m_strErrorMessage.clear();
    return m_bOpen;
}

int CSerCom::SetBaudRate(uint32_t rate) {
    // The rate is stored even when the change fails, so a later reopen would use it.
    m_nBaudRate = rate;
    if (!m_pPort || !m_pPort->SetBaudRate(rate)) {
        Fail(SERCOM_SETTINGS, SerialOpenMessage("GPS", EINVAL, rate));
        return 0;
    }
    m_nLastError = SERCOM_OK;
    return 1;
}

void CSerCom::ReleaseDevice() {
    if (m_pPort) m_pPort->Close();
    m_pPort.reset();
    m_pUsb.reset();
    m_pDeviceList.reset();
    m_input.clear();
    m_inputPos = 0;
    m_inputEnded = false;
    m_bOpen = 0;
    m_bUSB = 0;
    m_nUsbPacketSize = 0;
    // The receive and transmit buffers survive a release; only Close frees them.
    InputReset();
}

int CSerCom::Close() {
    m_nLastError = SERCOM_OK;
    // With nothing open, Close does nothing and still reports success, so the destructor and
    // repeated calls are harmless.
    if (!m_bOpen && !m_pPort && !m_pUsb) return 1;
    ReleaseDevice();
    m_receive.clear();
    m_transmit.clear();
    return 1;
}

int CSerCom::Write(const uint8_t* bytes, size_t n) {
    m_nLastError = SERCOM_OK;
    if (!m_pPort) {
        Fail(SERCOM_WRITE, "Der Anschluss ist nicht geöffnet.");
        return 0;
    }
    if (m_pPort->Write(bytes, n, m_writeTimeoutMs)) return 1;
    // A write that timed out is told apart from one the system rejected, and each gets its own
    // code and message.
    if (m_pPort->WriteTimedOut())
        Fail(SERCOM_TIMEOUT, "Das GPS nimmt seit 10 Sekunden keine Daten an.");
    else
        Fail(SERCOM_WRITE, strFormat("Schreiben zum GPS fehlgeschlagen: %s",
                                     GetSystemErrorText(m_pPort->LastSystemError()).c_str()));
    return 0;
}

int CSerCom::WriteUSB(const uint8_t* bytes, size_t n) {
    m_nLastError = SERCOM_OK;
    if (!m_pUsb) {
        m_nLastError = SERCOM_WRITE;
        return 0;
    }
    // A transfer that fills its last packet exactly is ended by a
    // zero-length packet, or the receiver waits for more.
    const bool zeroPacket = n > 0 && m_nUsbPacketSize > 0 && n % static_cast<size_t>(m_nUsbPacketSize) == 0;
    size_t written = 0;
    const UsbStatus st = m_pUsb->Write(bytes, n, written, m_usbTimeoutMs);
    bool ok = st == UsbStatus::Ok && written == n;
    if (st == UsbStatus::TimedOut) {
        std::string text;
        bool timedOut = false;
        WaitForEvent(WaitOutcome::TimedOut, text, timedOut);
        ShowMessage(text);
    }
    // The empty write has n equal to 0, so it cannot ask for another zero-length packet.
    if (ok && zeroPacket) ok = WriteUSB(bytes, 0) != 0;
    m_nLastError = ok ? SERCOM_OK : SERCOM_WRITE;
    return ok ? 1 : 0;
}

long CSerCom::Fill(int timeoutMs) {
    if (!m_pPort || m_inputEnded) return Port::kEnded;
    // Consumed bytes are dropped only once everything has been read; a partly read buffer keeps
    // growing with each fill.
    if (m_inputPos > 0 && m_inputPos == m_input.size()) {
        m_input.clear();
        m_inputPos = 0;
    }
    uint8_t chunk[4096];
    const long got = m_pPort->Read(chunk, sizeof chunk, timeoutMs);
    if (got > 0) m_input.insert(m_input.end(), chunk, chunk + got);
    // Once the port reports its end, every later Fill returns kEnded without reading.
    if (got == Port::kEnded) m_inputEnded = true;
    return got;
}

int CSerCom::WaitForInput(int n) {
    // USB input is not buffered here, so the call reports one byte waiting without checking.
    if (m_bUSB) {
        m_nLastError = SERCOM_OK;
        return 1;
    }
    m_deadline.Start(m_inputTimeoutMs / 1000.0);
    // The loop reads until `n` unread bytes are buffered, the input timeout runs out or the port
    // ends. It returns the count available, which may be fewer than `n`, in which case
    // SERCOM_TIMEOUT is set.
    while (static_cast<int>(m_input.size() - m_inputPos) < n) {
        const int left = m_deadline.RemainingMs();
        if (left <= 0 || Fill(left) == Port::kEnded) break;
    }
    const int waiting = static_cast<int>(m_input.size() - m_inputPos);
    m_nLastError = waiting < n ? SERCOM_TIMEOUT : SERCOM_OK;
    return waiting;
}

int CSerCom::Read(uint8_t* buffer, int n) {
    if (n <= 0) return 0;
    // A zero-timeout fill only takes bytes already at the port, so Read may return 0.
    if (m_inputPos == m_input.size()) Fill(0);
    const size_t take = std::min(static_cast<size_t>(n), m_input.size() - m_inputPos);
    std::memcpy(buffer, m_input.data() + m_inputPos, take);
    m_inputPos += take;
    return static_cast<int>(take);
}

long CSerCom::ReadSome(uint8_t* buffer, size_t n, int timeoutMs) {
    if (m_inputPos == m_input.size()) {
        const long got = Fill(timeoutMs);
        // With nothing buffered, the port's result is passed on: 0 for no bytes in time, or a
        // negative end marker.
        if (got <= 0) return got;
    }
    const size_t take = std::min(n, m_input.size() - m_inputPos);
    std::memcpy(buffer, m_input.data() + m_inputPos, take);
    m_inputPos += take;
    return static_cast<long>(take);
}

int CSerCom::ReadTraced(int count, uint8_t* buffer, std::FILE* trace) {
    // The return convention is the reverse of most methods here: 0 means all `count` bytes were
    // read, and 1 means they were not.
    if (WaitForInput(count) < count) {
        if (trace) std::fprintf(trace, "\nlRead<%d, STOP", count);
        return 1;
    }
    if (Read(buffer, count) != count) return 1;
    if (trace) {
        // The dump of at most 341 bytes, as much as a line of the trace holds.
        const std::string dump = HexDump(buffer, std::min(count, 341));
        std::fputs(dump.c_str(), trace);
    }
    return 0;
}

int CSerCom::UsbReadLoop(bool bulk, uint8_t* buffer, size_t size, size_t& received) {
    received = 0;
    m_nLastError = SERCOM_OK;
    m_bUsbReadTimedOut = false;
    if (!m_pUsb) {
        m_nLastError = SERCOM_USB_READ;
        return 0;
    }
    // A read that succeeds with zero bytes is retried; after 11 such reads the loop gives up with
    // SERCOM_USB_READ.
    for (int loops = 1;; ++loops) {
        size_t got = 0;
        const UsbStatus st =
            bulk ? m_pUsb->ReadBulk(buffer, size, got, m_usbTimeoutMs) : m_pUsb->ReadInterrupt(buffer, size, got, m_usbTimeoutMs);
        if (st != UsbStatus::Ok) {
            m_nLastError = SERCOM_USB_READ;
            // A timeout sets `m_bUsbReadTimedOut`, so callers can tell it apart from other errors;
            // only the interrupt pipe shows a message for it.
            if (st == UsbStatus::TimedOut) {
                m_bUsbReadTimedOut = true;
                if (!bulk) {
                    std::string text;
                    bool timedOut = false;
                    WaitForEvent(WaitOutcome::TimedOut, text, timedOut);
                    ShowMessage("WaitForSingleEvent: " + text);
                }
            } else {
                // Other errors show the USB layer's text with the numeric status.
                ShowMessage(strFormat(bulk ? "ReadFile %s (%ld)" : "DeviceIoControl %s (%ld)",
                                      m_pUsb->LastErrorText().c_str(), static_cast<long>(st)));
            }
            return 0;
        }
        if (got > 0) {
            received = got;
            return 1;
        }
        if (loops > 10) {
            ShowMessage(bulk ? "CSerCom::ReadUSBFile, nLoops > 10" : "CSerCom::ReadUSB, nLoops > 10");
            m_nLastError = SERCOM_USB_READ;
            return 0;
        }
    }
}

int CSerCom::ReadUSB(uint8_t* buffer, size_t size, size_t& received) {
    return UsbReadLoop(false, buffer, size, received);
}

int CSerCom::ReadUSBFile(uint8_t* buffer, size_t size, size_t& received) {
    return UsbReadLoop(true, buffer, size, received);
}

int CSerCom::ReadUSBPacket(int pipe, uint8_t* buffer, size_t size, size_t& received) {
    // Pipe 0 is the interrupt read and pipe 1 the bulk read; any other pipe reads nothing and
    // leaves the last error unchanged.
    if (pipe == 0) return ReadUSB(buffer, size, received);
    if (pipe == 1) return ReadUSBFile(buffer, size, received);
    received = 0;
    return 0;
}
