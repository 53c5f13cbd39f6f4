#pragma once
// The byte transport under every GPS protocol: one of the serial ports COM1
// to COM8 (each mapped to a device path the user chose), or a Garmin
// receiver on USB. Writes and reads block for at most their time-outs.
// Protocol classes derive from it and build their packets in its buffers.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gps/usb_transport.h"
#include "platform/port.h"

class Prompt;

// COM1 to COM8 and the device paths they stand for ("/dev/ttyUSB0", a
// /dev/serial/by-id name, a pseudo-terminal). An empty path: not assigned.
struct SerialPortMap {
    std::array<std::string, 8> paths;
    const std::string& Path(int n) const;  // n = 1..8
    void SetPath(int n, const std::string& path);
};

// Codes kept in last error.
enum : int32_t {
    SERCOM_OK = 0,
    SERCOM_BAD_PORT = 1,      // number outside 1-8, port not there, USB index outside the list
    SERCOM_SETTINGS = 2,      // line settings refused
    SERCOM_OPEN = 3,          // buffer, open or packet-size query failed
    SERCOM_USB_READ = 4,
    SERCOM_WRITE = 5,
    SERCOM_CLOSE = 6,
    SERCOM_TIMEOUT = 7,       // held by flow control for 10 s, or input missing for 5 s
};

// A deadline on a monotonic clock (one per port).
class CDeadline {
public:
    void Start(double seconds);
    bool Passed() const;
    int RemainingMs() const;

private:
    int64_t startMs_ = 0;
    int64_t lengthMs_ = 0;
};

// Milliseconds of the monotonic clock.
int64_t MonotonicMs();
// Waits tenths x 100 ms (sleeping, not spinning); the milliseconds elapsed.
int64_t Delay(int tenths);

// The outcome of waiting for a request, and its text.
enum class WaitOutcome { Signalled, Abandoned, TimedOut, Failed, Other };
// True for Signalled. `text` gets the outcome's text (for Failed the system
// error text of `systemError`); `timedOut` is set for TimedOut.
bool WaitForEvent(WaitOutcome outcome, std::string& text, bool& timedOut, int systemError = 0);
// The system's text for an error number.
std::string GetSystemErrorText(int code);
// Each byte as "%02X " appended to an empty text.
std::string HexDump(const uint8_t* bytes, size_t count);
// Asks for a trace file (a text file); the chosen path, or empty when the
// user cancels.
std::string AskTraceFile(Prompt& prompt, const std::string& title);

class CSerCom {
public:
    // Stop bits: 1.0, 1.5 or 2.0 (anything else: one). Parity 0-3 (anything
    // else: none). A rate the system does not offer is kept and refused by
    // Open with SERCOM_SETTINGS.
    CSerCom(uint32_t baudRate, uint8_t dataBits, float stopBits, int16_t parity, int32_t binaryMode);
    virtual ~CSerCom();
    CSerCom(const CSerCom&) = delete;
    CSerCom& operator=(const CSerCom&) = delete;

    // Where COM1..COM8 lead, and the USB bus to search (none: no USB).
    void SetPortMap(const SerialPortMap& map) { m_portMap = map; }
    void SetUsbBus(UsbBus* bus) { m_pUsbBus = bus; }
    // Message boxes raised by the port (USB failures) go here; none: they are
    // only kept in LastMessage().
    void SetPrompt(Prompt* prompt) { m_pPrompt = prompt; }
    // The time-outs (defaults: input 5 s, serial write 10 s, USB 3 s).
    void SetTimeouts(int inputMs, int writeMs, int usbMs);

    int PortExists(int16_t port);
    int Open(int16_t port, int16_t receiveSize, int16_t transmitSize);
    // Opens a device path directly (the command-line tool, tests).
    int OpenPath(const std::string& path, int16_t receiveSize, int16_t transmitSize);
    // Takes over a port that is already open (a test double, a replay).
    int Attach(std::unique_ptr<Port> port, int16_t receiveSize, int16_t transmitSize);
    int OpenUSB(int index, int16_t receiveSize, int16_t transmitSize);
    int SetBaudRate(uint32_t rate);
    void SetBinaryMode() { m_nBinaryMode = 1; }
    int Close();

    int Write(const uint8_t* bytes, size_t n);
    int WriteUSB(const uint8_t* bytes, size_t n);
    // Waits at most the input time-out until n bytes are there; how many are.
    int WaitForInput(int n);
    // Takes up to n bytes of the waiting input; the count taken.
    int Read(uint8_t* buffer, int n);
    // Reads exactly `count` bytes and dumps them to the trace; 0 for success,
    // 1 for failure (the reverse of the other operations).
    int ReadTraced(int count, uint8_t* buffer, std::FILE* trace);
    int ReadUSB(uint8_t* buffer, size_t size, size_t& received);
    int ReadUSBFile(uint8_t* buffer, size_t size, size_t& received);
    int ReadUSBPacket(int pipe, uint8_t* buffer, size_t size, size_t& received);

    // Waits at most `timeoutMs` for input and takes what has come, up to n
    // bytes: the count, 0 after the time-out, -1 when the input has ended.
    long ReadSome(uint8_t* buffer, size_t n, int timeoutMs);

    int32_t GetLastError() const { return m_nLastError; }
    // True when the last USB read failed by its time-out (a quiet receiver).
    bool UsbReadTimedOut() const { return m_bUsbReadTimedOut; }
    // A German message that tells the user what went wrong and what to do.
    const std::string& ErrorMessage() const { return m_strErrorMessage; }
    // The text of the last message box raised inside the port.
    std::string LastMessage() const;
    bool IsOpen() const { return m_bOpen != 0; }
    bool IsUSB() const { return m_bUSB != 0; }
    int UsbPacketSize() const { return m_nUsbPacketSize; }
    const CUsbDeviceList* DeviceList() const { return m_pDeviceList.get(); }
    LineSettings Settings() const;
    uint32_t BaudRate() const { return m_nBaudRate; }
    uint8_t* TransmitBuffer() { return m_transmit.data(); }
    uint8_t* ReceiveBuffer() { return m_receive.data(); }
    size_t TransmitSize() const { return m_transmit.size(); }
    size_t ReceiveSize() const { return m_receive.size(); }
    int InputTimeoutMs() const { return m_inputTimeoutMs; }

protected:
    // Called whenever the input starts afresh (a device opened, attached or
    // closed): a protocol drops what it kept of the old input.
    virtual void InputReset() {}
    void Fail(int32_t code, const std::string& message);
    void ShowMessage(const std::string& text);

    uint32_t m_nBaudRate;
    uint8_t m_nDataBits;
    uint8_t m_nStopBits;
    uint8_t m_nParity;
    int32_t m_nBinaryMode;
    std::atomic<int32_t> m_nLastError {0};
    std::atomic<bool> m_bUsbReadTimedOut {false};
    int32_t m_bOpen = 0;
    int32_t m_bUSB = 0;
    std::unique_ptr<CUsbDeviceList> m_pDeviceList;
    int32_t m_nUsbPacketSize = 0;
    std::vector<uint8_t> m_transmit;
    std::vector<uint8_t> m_receive;

private:
    bool AllocateBuffers(int16_t receiveSize, int16_t transmitSize);
    // Closes the device and drops its input; the buffers stay.
    void ReleaseDevice();
    int OpenDevice(const std::string& path, const std::string& shownName);
    // Reads from the port into the input queue, waiting at most timeoutMs.
    long Fill(int timeoutMs);
    int UsbReadLoop(bool bulk, uint8_t* buffer, size_t size, size_t& received);

    SerialPortMap m_portMap;
    UsbBus* m_pUsbBus = nullptr;
    Prompt* m_pPrompt = nullptr;
    std::unique_ptr<Port> m_pPort;
    std::unique_ptr<UsbTransport> m_pUsb;
    std::vector<uint8_t> m_input;  // bytes read from the port, not yet taken
    size_t m_inputPos = 0;
    bool m_inputEnded = false;
    CDeadline m_deadline;
    int m_inputTimeoutMs = 5000;
    int m_writeTimeoutMs = 10000;
    int m_usbTimeoutMs = 3000;
    std::string m_strErrorMessage;
    mutable std::mutex m_messageMutex;
    std::string m_strLastMessage;
};

// The German message for a serial port that cannot be opened: missing, in
// use, no permission (with the dialout hint), a rate not offered.
std::string SerialOpenMessage(const std::string& name, int systemError, uint32_t baudRate);
// The German message for a USB receiver that cannot be opened.
std::string UsbOpenMessage(const std::string& name, UsbStatus status, const std::string& systemText);
