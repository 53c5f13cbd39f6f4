#include "gps/transfer_engine.h"

#include "gps/ser_com.h"

namespace {

// Carries out the actions of one engine call; false when the port failed.
bool perform(const TransferActions& actions, TransferPort& port,
             const std::function<void(const TransferAction&)>& onAction, std::string& error) {
    for (const TransferAction& a : actions) {
        switch (a.kind) {
        case TransferAction::Kind::Send:
        case TransferAction::Kind::SendText:
        case TransferAction::Kind::SetBaud:
            if (!port.Send(a, error)) return false;
            break;
        default:
            if (onAction) onAction(a);
            break;
        }
    }
    return true;
}

}  // namespace

bool RunTransfer(TransferEngine& engine, TransferPort& port,
                 const std::function<void(const TransferAction&)>& onAction) {
    std::string error;
    auto fail = [&] {
        // The port itself is gone: the exchange ends with its message.
        if (onAction) onAction(TransferAction::End(false, error.empty() ? "Das GPS antwortet nicht!" : error));
        return false;
    };
    if (!perform(engine.Start(), port, onAction, error)) return fail();
    while (!engine.Finished()) {
        const int64_t deadline = MonotonicMs() + engine.TimeoutMs();
        GpsPacket packet;
        TransferActions actions;
        for (;;) {
            const int64_t left = deadline - MonotonicMs();
            if (left <= 0) {
                actions = engine.OnTimeout();
                break;
            }
            const auto got = port.Receive(packet, static_cast<int>(left), error);
            if (got == TransferPort::Received::Failed) return fail();
            if (got == TransferPort::Received::Packet) {
                actions = engine.OnPacket(packet);
                break;
            }
            if (got == TransferPort::Received::LineError) {
                actions = engine.OnLineError();
                if (!actions.empty() || engine.Finished()) break;
            }
        }
        if (!perform(actions, port, onAction, error)) return fail();
    }
    return engine.Succeeded();
}
