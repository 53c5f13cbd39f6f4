/*
 * TransferDriver runs a TransferEngine on a TransferPort. Start and each Poll pass the engine's
 * actions to Perform, which sends port actions itself and hands the rest to the callback. Poll
 * receives packets until the engine's deadline and calls OnTimeout when it passes. RunTransfer
 * repeats Poll until the exchange ends.
 */
#include "gps/transfer_engine.h"

#include "gps/ser_com.h"

TransferDriver::TransferDriver(TransferEngine& engine, TransferPort& port,
                               std::function<void(const TransferAction&)> onAction)
    : engine_(engine), port_(port), onAction_(std::move(onAction)) {}

void TransferDriver::Fail(const std::string& error) {
    // The port itself is gone: the exchange ends with its message.
    done_ = true;
    succeeded_ = false;
    // An empty port error is replaced by the driver's no-answer text.
    message_ = error.empty() ? "Das GPS antwortet nicht!" : error;
    if (onAction_) onAction_(TransferAction::End(false, message_));
}

void TransferDriver::Perform(const TransferActions& actions) {
    std::string error;
    for (const TransferAction& a : actions) {
        // After a Finish, the remaining actions of the batch are dropped.
        if (done_) return;
        switch (a.kind) {
        case TransferAction::Kind::Send:
        case TransferAction::Kind::SendText:
        case TransferAction::Kind::SetBaud:
            // A failed send ends the exchange at once, and the deadline is not re-armed.
            if (!port_.Send(a, error)) return Fail(error);
            break;
        case TransferAction::Kind::Finish:
            done_ = true;
            succeeded_ = a.success;
            message_ = a.text;
            if (onAction_) onAction_(a);
            break;
        default:
            if (onAction_) onAction_(a);
            break;
        }
    }
    // An engine that ended without sending a Finish action still ends the driver with its own
    // result. The callback gets no End in that case.
    if (!done_ && engine_.Finished()) {
        done_ = true;
        succeeded_ = engine_.Succeeded();
        message_ = engine_.Message();
    }
    // The deadline is re-armed after every batch. For example, with TimeoutMs 5000 the next
    // OnTimeout comes 5 s after the engine's last call.
    deadline_ = MonotonicMs() + engine_.TimeoutMs();
}

void TransferDriver::Start() { Perform(engine_.Start()); }

bool TransferDriver::Poll(int waitMs) {
    std::string error;
    const int64_t until = MonotonicMs() + waitMs;
    while (!done_) {
        const int64_t now = MonotonicMs();
        if (now >= deadline_) {
            Perform(engine_.OnTimeout());
            continue;
        }
        // Waits for whichever comes first, the engine deadline or the end of this poll. For
        // example, a deadline 3000 ms away and waitMs 200 give 200.
        const int64_t wait = std::min(deadline_, until) - now;
        GpsPacket packet;
        // At least a moment, so that a poll without waiting still takes
        // the bytes already there.
        const auto got = port_.Receive(packet, wait > 1 ? static_cast<int>(wait) : 1, error);
        if (got == TransferPort::Received::Failed) {
            Fail(error);
            break;
        }
        if (got == TransferPort::Received::Packet) {
            Perform(engine_.OnPacket(packet));
            continue;
        }
        if (got == TransferPort::Received::LineError) {
            const int64_t keep = deadline_;
            Perform(engine_.OnLineError());
            deadline_ = keep;  // a damaged packet does not extend the wait
            continue;
        }
        // On TimedOut the poll returns once its own time is up, unless the engine deadline has
        // also passed; then the loop calls OnTimeout first.
        if (MonotonicMs() >= until && MonotonicMs() < deadline_) break;
    }
    return done_;
}

bool RunTransfer(TransferEngine& engine, TransferPort& port,
                 const std::function<void(const TransferAction&)>& onAction) {
    TransferDriver driver(engine, port, onAction);
    driver.Start();
    // Poll returns true only when the driver is done, so this blocks until the engine ends or the
    // port fails.
    while (!driver.Poll(200)) {
    }
    return driver.Succeeded();
}
