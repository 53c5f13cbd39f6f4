#pragma once
// Garmin link protocols on a port: L001 over a serial line
// (`CProtGarminLink1`) and over USB (`CProtGarminLink1Usb`), and the older
// L002 (`CProtGarminLink2`). They build and read the packets of
// garmin_packet.h, fill the capability record and keep the optional trace
// file. The transfers that use them decide what is sent when.

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gps/garmin_capabilities.h"
#include "gps/garmin_packet.h"
#include "gps/garmin_records.h"
#include "gps/ser_com.h"

class GuiPoster;
class Prompt;

// A serial port set up for Garmin receivers: 9600 baud, 8 data bits, one
// stop bit, no parity. It holds the serial packet reader both links share.
class CGarminPort : public CSerCom {
public:
    CGarminPort();
    ~CGarminPort() override;

    // Where the error beep and the read thread's messages go (none: silent).
    void SetUserPrompt(Prompt* prompt) { m_pUserPrompt = prompt; }
    // The trace file (not owned; none by default).
    void SetTraceFile(std::FILE* trace) { m_pTrace = trace; }
    std::FILE* TraceFile() const { return m_pTrace; }

    CGarminCapabilities& Capabilities() { return m_caps; }
    const CGarminCapabilities& Capabilities() const { return m_caps; }
    // The next packet answering the product request may be missing: a
    // receiver that stays silent for the input time-out then counts as
    // having sent an empty protocol array.
    void ExpectProtocolArray() { m_bExpectProtocolArray = 1; }
    int PacketExpected() const { return m_bPacketExpected; }
    // Packets dropped for a bad checksum or ending since the port opened.
    int BadPackets() const { return m_nBadPackets; }

    // Fills the capability record from a protocol array (253) or, lacking
    // one, from the product table; the product data comes first (255).
    void DecodeProtocolArray(const CGarminLink1Event& ev);
    bool SetCapabilitiesForProduct() { return m_caps.SetCapabilitiesForProduct(); }
    bool DecodeProductData(const CGarminLink1Event& ev);

    std::string m_strText1;  // free texts of the transfer (product, status)
    std::string m_strText2;

protected:
    void InputReset() override;
    // Writes one framed serial packet, traced under `name`.
    int SendSerialPacket(uint8_t id, const uint8_t* data, size_t n, const char* name);
    int SendSerialAck(uint8_t ackPid, uint8_t id);
    // Reads the next sound packet within the input time-out. A packet with
    // a bad checksum or ending is answered with a NAK and dropped. False
    // when nothing sound came in time (or the line ended).
    bool ReceiveSerialPacket(CGarminLink1Event& ev, const char* (*pidName)(uint16_t));
    void Trace(const std::string& text);
    void Beep();

    CGarminCapabilities m_caps;
    std::FILE* m_pTrace = nullptr;
    Prompt* m_pUserPrompt = nullptr;
    int m_bPacketExpected = 1;
    int m_bExpectProtocolArray = 0;
    int m_nBadPackets = 0;

private:
    GarminSerialParser m_parser;
    std::deque<CGarminLink1Event> m_pending;
};

class CProtGarminLink1 : public CGarminPort {
public:
    virtual int SendCommand(uint16_t command);
    virtual int SendPacket(uint16_t id, const uint8_t* bytes, size_t count);
    virtual int SendProductRequest();
    virtual int SendRecords(uint16_t count);
    virtual void PidName(uint16_t id, std::string& name) const;
    virtual void TraceHostPacket(uint16_t id, const uint8_t* bytes, size_t count);

    int SendTransferComplete(uint16_t command);
    int SendAck(uint16_t id);
    int SendNak(uint16_t id);
    int SendRouteLink();
    int SendRouteWaypoint(const GarminWaypoint& wpt);
    int SendWaypoint(const GarminWaypoint& wpt);
    int SendPacket(uint16_t id, const std::vector<uint8_t>& bytes) { return SendPacket(id, bytes.data(), bytes.size()); }
    // Reads one serial packet (see CGarminPort::ReceiveSerialPacket).
    bool ReceivePacket(CGarminLink1Event& ev);
    // The records a route of `waypoints` points takes.
    int RecordCount(int waypoints) const;

    static constexpr uint16_t kCommandPid = L1_Pid_Command_Data;
    static constexpr uint16_t kRecordsPid = L1_Pid_Records;
    static constexpr uint16_t kRteHdrPid = L1_Pid_Rte_Hdr;
    static constexpr uint16_t kRteWptPid = L1_Pid_Rte_Wpt_Data;
    static constexpr uint16_t kWptPid = L1_Pid_Wpt_Data;
};

// L001 over USB. Writes go out at once; reading runs on a thread of its own
// that puts each packet into a queue and tells the user-interface thread
// through the poster.
class CProtGarminLink1Usb : public CProtGarminLink1 {
public:
    ~CProtGarminLink1Usb() override;

    int SendPacket(uint16_t id, const uint8_t* bytes, size_t count) override;
    using CProtGarminLink1::SendPacket;
    int SendProductRequest() override;
    void UsbPidName(uint16_t id, std::string& name) const;
    void TraceUsbHostPacket(uint16_t id, const uint8_t* bytes, size_t count);
    int StartSession();

    // The read thread. `onEvent` runs on the user-interface thread with
    // (0, queue index) for each packet queued and (1, -1) after a failure,
    // whose message has been shown then. Refused (0) while a thread runs.
    int StartReadThread(GuiPoster& poster, std::function<void(int, int)> onEvent);
    // Waits up to 20 s for the thread to end; 1 when it ended after the
    // transfer-complete packet. `text` gets "%s %s loops=%d".
    int CloseReadThread(std::string& text);
    // Takes the queued event at `index` out of the queue (later ones move
    // forward); false when there is none or the lock was not had in 20 s.
    bool GetQueueEvent(int index, CGarminLink1Event& ev);
    int QueueSize();
    // The identifier that ends a transfer (12) and the current pipe.
    uint16_t m_nLastPid = Pid_Xfer_Cmplt;
    int Pipe() const { return m_nPipe; }

    // Reads one packet the way the thread does (tests call it directly).
    bool GetNextGarminEvent(CGarminLink1Event& ev, std::string& error);
    // Packets the read thread has taken since it started.
    static int ThreadPacketCount();

private:
    void DoReadThread();
    int AppendQueueEventPtr(std::unique_ptr<CGarminLink1Event> ev, std::string& error);
    void StopThread();

    std::thread m_thread;
    std::atomic<bool> m_bStop {false};
    std::atomic<int> m_nExitCode {0};
    std::atomic<bool> m_bThreadDone {false};
    std::atomic<int> m_nPipe {0};  // 0 = interrupt, 1 = bulk
    GuiPoster* m_pPoster = nullptr;
    std::function<void(int, int)> m_onEvent;
    std::timed_mutex m_lock;
    std::vector<std::unique_ptr<CGarminLink1Event>> m_queue;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
};

class CProtGarminLink2 : public CGarminPort {
public:
    int SendCommand(uint16_t command);
    int SendPacket(uint16_t id, const uint8_t* bytes, size_t count);
    int SendPacket(uint16_t id, const std::vector<uint8_t>& bytes) { return SendPacket(id, bytes.data(), bytes.size()); }
    int SendProductRequest();
    int SendRecords(uint16_t count);
    void PidName(uint16_t id, std::string& name) const;
    void TraceHostPacket(uint16_t id, const uint8_t* bytes, size_t count);
    int SendTransferComplete(uint16_t command);
    int SendAck(uint16_t id);
    int SendNak(uint16_t id);
    int SendRouteWaypoint(const GarminWaypoint& wpt);
    int SendWaypoint(const GarminWaypoint& wpt);
    bool ReceivePacket(CGarminLink2Event& ev);
    int RecordCount(int waypoints) const;

    static constexpr uint16_t kCommandPid = L2_Pid_Command_Data;
    static constexpr uint16_t kRecordsPid = L2_Pid_Records;
    static constexpr uint16_t kRteHdrPid = L2_Pid_Rte_Hdr;
    static constexpr uint16_t kRteWptPid = L2_Pid_Rte_Wpt_Data;
    static constexpr uint16_t kWptPid = L2_Pid_Wpt_Data;
};
