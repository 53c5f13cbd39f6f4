/*
 * Keeps one entry per command number in a map. State asks the entry's updater, and Execute runs
 * the handler only when State reports the command enabled.
 */
#include "shell/ui/command_registry.h"

void CommandRegistry::Register(int id, Handler handler, Updater updater) {
    // Registering an existing number replaces both its handler and its updater.
    commands_[id] = Entry{std::move(handler), std::move(updater)};
}

bool CommandRegistry::Execute(int id) const {
    const auto it = commands_.find(id);
    if (it == commands_.end() || !State(id).enabled) return false;
    // Copy: the handler may register or replace commands while it runs.
    const Handler handler = it->second.handler;
    if (handler) handler();
    return true;
}

CommandState CommandRegistry::State(int id) const {
    const auto it = commands_.find(id);
    // An unregistered command is neither enabled nor ticked; a command without an updater gets a
    // default CommandState.
    if (it == commands_.end()) return CommandState{false, false};
    if (!it->second.updater) return CommandState{};
    return it->second.updater();
}

CommandRegistry& theCommands() {
    // A function-local static, so it is constructed on the first call.
    static CommandRegistry registry;
    return registry;
}
