/*
 * Carries Garmin packets over the serial link layers and over USB. CGarminPort frames outgoing
 * packets and parses incoming bytes into events queued in m_pending. It answers bad packets with a
 * NAK, bounds each receive by the input time-out, and decodes product data and protocol arrays
 * into m_caps. CProtGarminLink1 and CProtGarminLink2 build commands, record counts and waypoint
 * packets on top of it, choosing record formats from m_caps. CProtGarminLink1Usb reads in a worker
 * thread: GetNextGarminEvent assembles packets from the interrupt pipe and then the bulk pipe,
 * each packet goes into a locked queue, and its index is posted to the GUI thread; CloseReadThread
 * waits for the thread and joins it.
 */
#include "gps/garmin_link.h"

#include <chrono>

#include "platform/gui_post.h"
#include "platform/numtext.h"
#include "platform/prompt.h"

namespace {

// Counts the events the read thread has started since the last StartReadThread. It is atomic
// because ThreadPacketCount and CloseReadThread read it from other threads.
std::atomic<int> g_threadPackets {0};

// Little-endian: 0x0102 gives {0x02, 0x01}.
std::vector<uint8_t> twoBytes(uint16_t v) {
    return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
}

}  // namespace

// ---- CGarminPort ------------------------------------------------------------

// One stop bit: the port takes any other value than 1.5 and 2.0 as one.
CGarminPort::CGarminPort() : CSerCom(9600, 8, 10.0f, 0, 1) {}

CGarminPort::~CGarminPort() = default;

// Both the parser state and the already parsed events are dropped, so a later receive cannot
// return a packet left over from an earlier exchange.
void CGarminPort::InputReset() {
    m_parser.Reset();
    m_pending.clear();
}

void CGarminPort::Trace(const std::string& text) {
    if (!m_pTrace) return;
    std::fputs(text.c_str(), m_pTrace);
    std::fflush(m_pTrace);
}

void CGarminPort::Beep() {
    if (m_pUserPrompt) m_pUserPrompt->Beep();
}

// The packet is traced before framing, and Write's result is passed back unchanged.
int CGarminPort::SendSerialPacket(uint8_t id, const uint8_t* data, size_t n, const char* name) {
    if (m_pTrace) {
        Trace(strFormat("\r\n\r\nHost sends cmd %s (%d,%02X):\r\n", name, id, id));
        Trace(HexDump(data, n));
    }
    const std::vector<uint8_t> packet = BuildSerialPacket(id, data, n);
    return Write(packet.data(), packet.size());
}

int CGarminPort::SendSerialAck(uint8_t ackPid, uint8_t id) {
    const std::vector<uint8_t> packet = BuildSerialAck(ackPid, id);
    return Write(packet.data(), packet.size());
}

// Parsed events are handed out first, and only then is the line read again. The total wait is
// bounded by InputTimeoutMs counted from the start of the call, not per read. Bad packets are
// answered with a NAK, counted and skipped. The result is false on time-out or read error, unless
// a protocol array is still awaited.
bool CGarminPort::ReceiveSerialPacket(CGarminLink1Event& ev, const char* (*pidName)(uint16_t)) {
    const int64_t start = MonotonicMs();
    const int limit = InputTimeoutMs();
    uint8_t buffer[512];
    for (;;) {
        while (!m_pending.empty()) {
            CGarminLink1Event got = std::move(m_pending.front());
            m_pending.pop_front();
            if (!got.IsSound()) {
                // A line error: the sender repeats the packet after the NAK.
                ++m_nBadPackets;
                Beep();
                Trace(strFormat("\r\nBad packet %s (%d) dropped\r\n", pidName(got.m_nPid), got.m_nPid));
                // The NAK carries the bad packet's id cut to one byte.
                SendSerialAck(Pid_Nak_Byte, static_cast<uint8_t>(got.m_nPid));
                continue;
            }
            ev = std::move(got);
            m_bPacketExpected = 1;
            if (ev.m_nPid == Pid_Protocol_Array) m_bExpectProtocolArray = 0;
            if (m_pTrace) {
                Trace(strFormat("\r\nGPS sends %s (%d) with %ld bytes:\r\n", pidName(ev.m_nPid), ev.m_nPid,
                                static_cast<long>(ev.m_nDataSize)));
                Trace(HexDump(ev.m_data.data(), ev.m_data.size()));
            }
            return true;
        }
        // The time left is measured from the start of the call. With a limit of 1000 ms and 700 ms
        // spent, the next read may wait 300 ms; at 0 or below the loop ends.
        const int64_t left = limit - (MonotonicMs() - start);
        if (left <= 0) break;
        const long got = ReadSome(buffer, sizeof buffer, static_cast<int>(left));
        if (got < 0) break;
        if (got > 0) {
            std::vector<CGarminLink1Event> out;
            m_parser.Feed(buffer, static_cast<size_t>(got), out);
            // One read can complete several packets; all of them are queued and handed out one per
            // pass or per later call.
            for (auto& e : out) m_pending.push_back(std::move(e));
        }
    }
    if (m_bExpectProtocolArray) {
        // Older receivers send no protocol array: their silence counts as an
        // empty one, and the product table fills the capability record.
        ev = {};
        // The synthesized array carries no data, so decoding it sets no field and only traces the
        // closing line with length 0.
        ev.m_nPid = Pid_Protocol_Array;
        m_bPacketExpected = 0;
        m_bExpectProtocolArray = 0;
        return true;
    }
    return false;
}

void CGarminPort::DecodeProtocolArray(const CGarminLink1Event& ev) {
    std::string trace;
    // The trace text is built only while tracing is on; otherwise nothing is collected.
    m_caps.DecodeProtocolArray(ev.m_data.data(), ev.m_data.size(), m_pTrace ? &trace : nullptr);
    Trace(trace);
}

// Product data shorter than 4 bytes returns false and leaves m_caps as it was. The trace prints
// the version back as hundredths, rounded: 3.61 × 100 + 0.5 gives 361.
bool CGarminPort::DecodeProductData(const CGarminLink1Event& ev) {
    if (!m_caps.DecodeProductData(ev.m_data.data(), ev.m_data.size())) return false;
    if (m_pTrace) {
        Trace(strFormat("\r\nProdID: %d Software: %d\r\nProdukt-Info:\r\n", m_caps.m_nProductId,
                        static_cast<int>(m_caps.m_dSoftwareVersion * 100 + 0.5)));
        size_t pos = 4;
        // The trace lists every zero-terminated text after offset 4, while m_caps keeps only the
        // first.
        while (pos < ev.m_data.size()) {
            size_t end = pos;
            while (end < ev.m_data.size() && ev.m_data[end] != 0) ++end;
            Trace(std::string(reinterpret_cast<const char*>(ev.m_data.data() + pos), end - pos) + "\r\n");
            // Adding 1 steps over the terminating zero; an unterminated last text ends the loop
            // because end then equals the size.
            pos = end + 1;
        }
    }
    return true;
}

// ---- CProtGarminLink1 -------------------------------------------------------

int CProtGarminLink1::SendCommand(uint16_t command) {
    // Only the low byte of the command is sent, followed by a zero byte: 0x1234 goes out as 0x34
    // 0x00.
    const auto data = twoBytes(static_cast<uint16_t>(command & 0xFF));
    return SendPacket(kCommandPid, data.data(), data.size());
}

int CProtGarminLink1::SendPacket(uint16_t id, const uint8_t* bytes, size_t count) {
    TraceHostPacket(id, bytes, count);
    const std::vector<uint8_t> packet = BuildSerialPacket(static_cast<uint8_t>(id), bytes, count);
    return Write(packet.data(), packet.size());
}

int CProtGarminLink1::SendProductRequest() {
    // The serial product request carries one data byte; the USB request below sends none.
    const uint8_t data[1] = {0x14};
    return SendPacket(Pid_Product_Rqst, data, 1);
}

int CProtGarminLink1::SendRecords(uint16_t count) {
    // The record count goes out as two little-endian bytes.
    const auto data = twoBytes(count);
    return SendPacket(kRecordsPid, data.data(), data.size());
}

void CProtGarminLink1::PidName(uint16_t id, std::string& name) const { name = GarminLink1PidName(id); }

void CProtGarminLink1::TraceHostPacket(uint16_t id, const uint8_t* bytes, size_t count) {
    if (!m_pTrace) return;
    Trace(strFormat("\r\n\r\nHost sends cmd %s (%d,%02X):\r\n", GarminLink1PidName(id), id, id));
    Trace(HexDump(bytes, count));
}

int CProtGarminLink1::SendTransferComplete(uint16_t command) {
    const auto data = twoBytes(static_cast<uint16_t>(command & 0xFF));
    return SendPacket(Pid_Xfer_Cmplt, data.data(), data.size());
}

int CProtGarminLink1::SendAck(uint16_t id) {
    if (IsUSB()) return 1;  // USB carries its own acknowledgement
    return SendSerialAck(Pid_Ack_Byte, static_cast<uint8_t>(id));
}

int CProtGarminLink1::SendNak(uint16_t id) {
    if (IsUSB()) return 1;
    return SendSerialAck(Pid_Nak_Byte, static_cast<uint8_t>(id));
}

int CProtGarminLink1::SendRouteLink() { return SendPacket(L1_Pid_Rte_Link_Data, EncodeRouteLink()); }

int CProtGarminLink1::SendRouteWaypoint(const GarminWaypoint& wpt) {
    const auto data = EncodeWaypoint(m_caps.m_nRteWptRecord, wpt);
    // When EncodeWaypoint returns no bytes, nothing is sent and 0 is returned.
    if (data.empty()) return 0;
    return SendPacket(kRteWptPid, data);
}

int CProtGarminLink1::SendWaypoint(const GarminWaypoint& wpt) {
    const auto data = EncodeWaypoint(m_caps.m_nWptRecord, wpt);
    if (data.empty()) return 0;
    return SendPacket(kWptPid, data);
}

bool CProtGarminLink1::ReceivePacket(CGarminLink1Event& ev) { return ReceiveSerialPacket(ev, GarminLink1PidName); }

int CProtGarminLink1::RecordCount(int waypoints) const {
    // The number of records announced for a route of n waypoints: with A200, 5 waypoints give 6
    // records; with A201, 5 give 10.
    if (m_caps.m_nRteProtocol == 200) return waypoints + 1;
    if (m_caps.m_nRteProtocol == 201) return 2 * waypoints;
    return waypoints;
}

// ---- CProtGarminLink1Usb ----------------------------------------------------

CProtGarminLink1Usb::~CProtGarminLink1Usb() {
    // The thread is joined before the shared flag is cleared. GUI tasks that were already posted
    // hold their own copy of the flag, so they find it false and return without touching this
    // object.
    StopThread();
    *m_alive = false;
}

void CProtGarminLink1Usb::StopThread() {
    // The thread checks m_bStop only between packets, so the join waits for the current read to
    // return.
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
}

int CProtGarminLink1Usb::SendPacket(uint16_t id, const uint8_t* bytes, size_t count) {
    TraceUsbHostPacket(id, bytes, count);
    // USB packets get an application-layer header instead of serial framing.
    const std::vector<uint8_t> packet = BuildUsbPacket(kUsbApplicationLayer, id, bytes, count);
    return WriteUSB(packet.data(), packet.size());
}

int CProtGarminLink1Usb::SendProductRequest() { return SendPacket(Pid_Product_Rqst, nullptr, 0); }

void CProtGarminLink1Usb::UsbPidName(uint16_t id, std::string& name) const { name = GarminUsbPidName(id); }

void CProtGarminLink1Usb::TraceUsbHostPacket(uint16_t id, const uint8_t* bytes, size_t count) {
    if (!m_pTrace) return;
    Trace(strFormat("\r\n\r\nHost sends cmd %s (%d,%04X):\r\n", GarminLink1PidName(id), id, id));
    Trace(HexDump(bytes, count));
}

int CProtGarminLink1Usb::StartSession() {
    // The session start travels on the protocol layer and carries no data.
    const std::vector<uint8_t> packet = BuildUsbPacket(kUsbProtocolLayer, Pid_Start_Session, nullptr, 0);
    return WriteUSB(packet.data(), packet.size());
}

int CProtGarminLink1Usb::ThreadPacketCount() { return g_threadPackets.load(); }

bool CProtGarminLink1Usb::GetNextGarminEvent(CGarminLink1Event& ev, std::string& error) {
    std::vector<uint8_t> buffer(4096);
    // A short read returns true with the event left empty (pid 0, size 0), which DoReadThread
    // skips.
    ev = {};
    for (;;) {
        size_t received = 0;
        if (!ReadUSBPacket(m_nPipe, buffer.data(), buffer.size(), received)) {
            error = "GetNextGarminEvent: " + ErrorMessage();
            return false;
        }
        if (received <= 11) return true;  // too short for a header: nothing
        UsbPacketHeader header;
        ParseUsbHeader(buffer.data(), received, header);
        if (m_nPipe == 0 && header.type == kUsbProtocolLayer && header.id == Pid_Data_Available) {
            // The receiver has more than the interrupt pipe carries: read on
            // from the bulk pipe until the transfer ends.
            m_nPipe = 1;
            // Reading continues on the bulk pipe. m_nPipe stays 1 for the rest of the thread and
            // is reset to 0 only by StartReadThread.
            continue;
        }
        // Only the low byte of the USB id is kept as the pid.
        ev.m_nPid = static_cast<uint16_t>(header.id & 0xFF);
        if (header.size > kUsbMaxDataSize) {
            error = strFormat("GetNextGarminEvent, DataSize=%ld too large!", static_cast<long>(header.size));
            return false;
        }
        ev.m_nDataSize = header.size;
        ev.m_data.assign(buffer.begin() + kUsbHeaderSize, buffer.begin() + static_cast<long>(received));
        int loops = 0;
        while (ev.m_data.size() < header.size) {
            // At most 100 follow-up reads are made for one packet, after which the packet fails
            // with an error.
            if (++loops > 100) {
                error = "GetNextGarminEvent, nLoops > 100";
                return false;
            }
            if (!ReadUSBPacket(m_nPipe, buffer.data(), buffer.size(), received)) {
                error = "GetNextGarminEvent: " + ErrorMessage();
                return false;
            }
            ev.m_data.insert(ev.m_data.end(), buffer.begin(), buffer.begin() + static_cast<long>(received));
        }
        ev.m_data.resize(header.size);
        return true;
    }
}

int CProtGarminLink1Usb::AppendQueueEventPtr(std::unique_ptr<CGarminLink1Event> ev, std::string& error) {
    // Waits up to 20 seconds for the queue lock. On failure it returns -1 with the error text,
    // which ends the read thread. On success it returns the new element's index, which is posted
    // to the GUI.
    if (!m_lock.try_lock_for(std::chrono::seconds(20))) {
        std::string text;
        bool timedOut = false;
        WaitForEvent(WaitOutcome::TimedOut, text, timedOut);
        error = "AppendQueueEventPtr: " + text;
        return -1;
    }
    m_queue.push_back(std::move(ev));
    const int index = static_cast<int>(m_queue.size()) - 1;
    m_lock.unlock();
    return index;
}

bool CProtGarminLink1Usb::GetQueueEvent(int index, CGarminLink1Event& ev) {
    if (!m_lock.try_lock_for(std::chrono::seconds(20))) {
        std::string text;
        bool timedOut = false;
        WaitForEvent(WaitOutcome::TimedOut, text, timedOut);
        ShowMessage("GetQueueEvent: " + text);
        return false;
    }
    bool ok = false;
    // An index out of range returns false and leaves ev as it was. A valid one copies the event
    // out and removes it from the queue.
    if (index >= 0 && index < static_cast<int>(m_queue.size())) {
        ev = *m_queue[static_cast<size_t>(index)];
        m_queue.erase(m_queue.begin() + index);
        ok = true;
    }
    m_lock.unlock();
    return ok;
}

int CProtGarminLink1Usb::QueueSize() {
    // Waits on the lock without a time limit, unlike the two methods above.
    std::lock_guard<std::timed_mutex> lock(m_lock);
    return static_cast<int>(m_queue.size());
}

int CProtGarminLink1Usb::StartReadThread(GuiPoster& poster, std::function<void(int, int)> onEvent) {
    // A thread that is still running makes this return 0. A finished one is joined first so that
    // m_thread can be reassigned.
    if (m_thread.joinable()) {
        if (!m_bThreadDone) return 0;
        m_thread.join();
    }
    m_pPoster = &poster;
    m_onEvent = std::move(onEvent);
    // Every piece of per-run state is reset before the thread starts: pipe, stop and done flags,
    // exit code and packet counter.
    m_nPipe = 0;
    m_bStop = false;
    m_bThreadDone = false;
    m_nExitCode = 0;
    g_threadPackets = 0;
    try {
        m_thread = std::thread([this] { DoReadThread(); });
    } catch (const std::system_error& e) {
        ShowMessage(std::string("StartReadThread: ") + GetSystemErrorText(e.code().value()));
        return 0;
    }
    return 1;
}

void CProtGarminLink1Usb::DoReadThread() {
    std::string error;
    auto alive = m_alive;
    // The GUI task holds copies of the prompt, the callback and the shared alive flag, and runs
    // only while that flag is true. Param 0 with an index announces a packet; param 1 with index
    // -1 and a message announces an end by error.
    auto post = [this, alive](int param, int index, std::string message) {
        Prompt* prompt = m_pUserPrompt;
        auto onEvent = m_onEvent;
        m_pPoster->Post([alive, prompt, onEvent, param, index, message] {
            if (!*alive) return;
            if (!message.empty() && prompt) prompt->Message(message, MessageKind::Error);
            if (onEvent) onEvent(param, index);
        });
    };
    for (;;) {
        if (m_bStop) {
            error = "DoReadThread: stopped";
            break;
        }
        std::unique_ptr<CGarminLink1Event> ev;
        try {
            ev = std::make_unique<CGarminLink1Event>();
        } catch (const std::bad_alloc&) {
            error = "DoReadThread: out of memory!";
            break;
        }
        ++g_threadPackets;
        std::string readError;
        if (!GetNextGarminEvent(*ev, readError)) {
            error = "DoReadThread: Timeout in GetNextGarminEvent!";
            if (!readError.empty()) error += "\n" + readError;
            break;
        }
        if (ev->m_nDataSize == 0 && ev->m_nPid == 0) continue;  // a packet too short to carry one
        // The packet whose pid equals m_nLastPid is still queued and posted, after which the
        // thread ends with exit code 1.
        const bool last = ev->m_nPid == m_nLastPid;
        // A bulk burst ends with a zero-length transfer after the last
        // packet. It is not waited for here (that would hold the end of
        // every transfer for a read time-out): the port's bulk read passes
        // over empty transfers, so the next transfer skips it.
        const int index = AppendQueueEventPtr(std::move(ev), error);
        // A negative index means the queue lock could not be taken; the error text is already set.
        if (index < 0) break;
        post(0, index, {});
        if (last) {
            m_nExitCode = 1;
            m_bThreadDone = true;
            return;
        }
    }
    // An end requested through m_bStop posts nothing; any other end reports the error to the GUI.
    if (!m_bStop) post(1, -1, error);
    m_bThreadDone = true;
}

int CProtGarminLink1Usb::CloseReadThread(std::string& text) {
    // Polls every 10 ms for up to 20 seconds for the thread to finish. The result is 1 only when
    // the thread ended on the last pid; every other outcome returns 0 with a describing text.
    const int64_t until = MonotonicMs() + 20000;
    while (m_thread.joinable() && !m_bThreadDone && MonotonicMs() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!m_thread.joinable()) {
        text = strFormat("%s %s loops=%d", "CloseHandle", "no thread", g_threadPackets.load());
        return 0;
    }
    if (!m_bThreadDone) {
        // Still reading: stop it (it ends within one read time-out).
        StopThread();
        text = strFormat("%s %s loops=%d", "CloseHandle", "Thread did not end in time!", g_threadPackets.load());
        return 0;
    }
    m_thread.join();
    if (m_nExitCode == 1) {
        text = strFormat("%s %s loops=%d", "CloseHandle", "Thread exited successfully!", g_threadPackets.load());
        return 1;
    }
    text = strFormat("%s %s loops=%d", "CloseHandle", "Thread ended with an error", g_threadPackets.load());
    return 0;
}

// ---- CProtGarminLink2 -------------------------------------------------------

int CProtGarminLink2::SendPacket(uint16_t id, const uint8_t* bytes, size_t count) {
    TraceHostPacket(id, bytes, count);
    const std::vector<uint8_t> packet = BuildSerialPacket(static_cast<uint8_t>(id), bytes, count);
    return Write(packet.data(), packet.size());
}

int CProtGarminLink2::SendCommand(uint16_t command) {
    const auto data = twoBytes(static_cast<uint16_t>(command & 0xFF));
    return SendPacket(kCommandPid, data.data(), data.size());
}

int CProtGarminLink2::SendProductRequest() {
    const uint8_t data[1] = {0x14};
    return SendPacket(Pid_Product_Rqst, data, 1);
}

int CProtGarminLink2::SendRecords(uint16_t count) {
    const auto data = twoBytes(count);
    return SendPacket(kRecordsPid, data.data(), data.size());
}

void CProtGarminLink2::PidName(uint16_t id, std::string& name) const { name = GarminLink2PidName(id); }

void CProtGarminLink2::TraceHostPacket(uint16_t id, const uint8_t* bytes, size_t count) {
    if (!m_pTrace) return;
    Trace(strFormat("\r\n\r\nHost sends cmd %s (%d,%02X):\r\n", GarminLink2PidName(id), id, id));
    Trace(HexDump(bytes, count));
}

int CProtGarminLink2::SendTransferComplete(uint16_t command) {
    const auto data = twoBytes(static_cast<uint16_t>(command & 0xFF));
    return SendPacket(Pid_Xfer_Cmplt, data.data(), data.size());
}

// Link 2 always answers with a serial acknowledgement, with no USB check.
int CProtGarminLink2::SendAck(uint16_t id) { return SendSerialAck(Pid_Ack_Byte, static_cast<uint8_t>(id)); }
int CProtGarminLink2::SendNak(uint16_t id) { return SendSerialAck(Pid_Nak_Byte, static_cast<uint8_t>(id)); }

int CProtGarminLink2::SendRouteWaypoint(const GarminWaypoint& wpt) {
    const auto data = EncodeWaypoint(m_caps.m_nRteWptRecord, wpt);
    if (data.empty()) return 0;
    return SendPacket(kRteWptPid, data);
}

int CProtGarminLink2::SendWaypoint(const GarminWaypoint& wpt) {
    const auto data = EncodeWaypoint(m_caps.m_nWptRecord, wpt);
    if (data.empty()) return 0;
    return SendPacket(kWptPid, data);
}

bool CProtGarminLink2::ReceivePacket(CGarminLink2Event& ev) {
    CGarminLink1Event got;
    if (!ReceiveSerialPacket(got, GarminLink2PidName)) return false;
    // Only the CGarminLink1Event part of ev is assigned; any members that CGarminLink2Event adds
    // keep their previous values.
    static_cast<CGarminLink1Event&>(ev) = std::move(got);
    return true;
}

int CProtGarminLink2::RecordCount(int waypoints) const {
    // The same record counts as for link 1: with A200, n waypoints give n + 1 records; with A201
    // they give 2n.
    if (m_caps.m_nRteProtocol == 200) return waypoints + 1;
    if (m_caps.m_nRteProtocol == 201) return 2 * waypoints;
    return waypoints;
}
