#pragma once
// The pattern every GPS transfer follows, whatever the receiver speaks.
//
// A transfer is a step engine: it is started once, then handed each complete
// packet as soon as the link has it (OnPacket) and told when no packet came
// within the wait it asked for (OnTimeout). Each call answers with actions
// (packets to send, status texts, trace lines, the end of the exchange) that
// the caller carries out in order. The engine never touches a port, a
// widget or a file, so it is tested by feeding it packets.
//
// Two callers drive engines: RunTransfer below (the command-line tool and
// the tests, blocking on a TransferPort), and the transfer dialogs (packets
// posted by a read thread, the wait bounded by a single-shot timer).
//
// Time-outs: after every call the engine's TimeoutMs() says how long the
// caller waits for the next packet. When that passes without one, the
// caller calls OnTimeout(); the engine then repeats a request, or ends with
// its message. An engine that has finished is not called again. So no
// exchange waits without end: each wait is bounded, and the number of
// repeats is the engine's to count.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One packet of a link protocol: its identifier and its data. Sentence
// protocols carry one line in `data` with `id` 0.
struct GpsPacket {
    uint16_t id = 0;
    std::vector<uint8_t> data;
};

struct TransferAction {
    enum class Kind {
        Send,     // send packet `id` with `data` (the link frames it)
        SendText, // send `text` as one line (sentence protocols)
        SetBaud,  // change the line rate to `value` after the output has drained
        Status,   // show `text` in the status line
        Trace,    // append `text` to the trace file, when there is one
        Beep,     // the default beep (a waypoint received, with the beep setting on)
        Finish,   // the exchange is over: `success`; `text` is the message to show
    };
    Kind kind = Kind::Status;
    uint16_t id = 0;
    std::vector<uint8_t> data;
    std::string text;
    int value = 0;
    bool success = false;

    static TransferAction Packet(uint16_t id, std::vector<uint8_t> data) {
        TransferAction a;
        a.kind = Kind::Send;
        a.id = id;
        a.data = std::move(data);
        return a;
    }
    static TransferAction Line(std::string text) {
        TransferAction a;
        a.kind = Kind::SendText;
        a.text = std::move(text);
        return a;
    }
    static TransferAction Baud(int rate) {
        TransferAction a;
        a.kind = Kind::SetBaud;
        a.value = rate;
        return a;
    }
    static TransferAction Show(std::string text) {
        TransferAction a;
        a.kind = Kind::Status;
        a.text = std::move(text);
        return a;
    }
    static TransferAction TraceLine(std::string text) {
        TransferAction a;
        a.kind = Kind::Trace;
        a.text = std::move(text);
        return a;
    }
    static TransferAction Sound() {
        TransferAction a;
        a.kind = Kind::Beep;
        return a;
    }
    static TransferAction End(bool success, std::string message) {
        TransferAction a;
        a.kind = Kind::Finish;
        a.success = success;
        a.text = std::move(message);
        return a;
    }
};
using TransferActions = std::vector<TransferAction>;

class TransferEngine {
public:
    virtual ~TransferEngine() = default;

    // The first request(s) of the exchange.
    virtual TransferActions Start() = 0;
    // One complete, sound packet from the receiver.
    virtual TransferActions OnPacket(const GpsPacket& packet) = 0;
    // No packet came within TimeoutMs() of the last call.
    virtual TransferActions OnTimeout() = 0;
    // The link dropped a damaged packet (and has answered it as the
    // protocol asks). Engines may count these to name a bad line.
    virtual TransferActions OnLineError() { return {}; }

    // How long to wait for the next packet, in milliseconds.
    virtual int TimeoutMs() const { return timeoutMs_; }

    bool Finished() const { return finished_; }
    bool Succeeded() const { return success_; }
    // The message of the end (success or the reason it stopped).
    const std::string& Message() const { return message_; }

protected:
    // Marks the end and returns the action that reports it.
    TransferAction Finish(bool success, const std::string& message) {
        finished_ = true;
        success_ = success;
        message_ = message;
        return TransferAction::End(success, message);
    }
    int timeoutMs_ = 5000;

private:
    bool finished_ = false;
    bool success_ = false;
    std::string message_;
};

// What RunTransfer talks to: one protocol object on an open port.
class TransferPort {
public:
    enum class Received { Packet, TimedOut, LineError, Failed };
    virtual ~TransferPort() = default;
    // Carries out Send, SendText and SetBaud; false when the port failed
    // (its message in `error`).
    virtual bool Send(const TransferAction& action, std::string& error) = 0;
    // The next packet within `timeoutMs`. LineError: a damaged packet was
    // dropped (the wait goes on); Failed: the port is gone (`error`).
    virtual Received Receive(GpsPacket& packet, int timeoutMs, std::string& error) = 0;
};

// Drives an engine on a port without blocking for long: the dialogs call
// Poll from a short timer, RunTransfer calls it in a loop. Each packet is
// handed to the engine as soon as the port has it; the engine's time-out
// is measured from its last call.
class TransferDriver {
public:
    // Status, trace and beep actions, and the end, go to `onAction`.
    TransferDriver(TransferEngine& engine, TransferPort& port, std::function<void(const TransferAction&)> onAction);
    void Start();
    // Takes the packets the port has within `waitMs` (0: only those already
    // there) and calls the engine's time-out when its wait has passed.
    // True once the transfer has ended.
    bool Poll(int waitMs);
    bool Done() const { return done_; }
    bool Succeeded() const { return succeeded_; }
    const std::string& Message() const { return message_; }

private:
    void Perform(const TransferActions& actions);
    void Fail(const std::string& error);
    TransferEngine& engine_;
    TransferPort& port_;
    std::function<void(const TransferAction&)> onAction_;
    int64_t deadline_ = 0;
    bool done_ = false, succeeded_ = false;
    std::string message_;
};

// Runs `engine` on `port` to its end (see TransferDriver). Returns the
// engine's success; a failed port ends the transfer with the port's message.
bool RunTransfer(TransferEngine& engine, TransferPort& port,
                 const std::function<void(const TransferAction&)>& onAction);
