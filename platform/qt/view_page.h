#pragma once
// A window of the main window's views as the view provides it: the widget,
// and the commands it handles while it is the visible one (print, preview,
// copy, zoom ...). The main window asks the view's `state` and `execute`
// before its command registry.

#include <QWidget>
#include <functional>
#include <optional>

#include "platform/commands.h"

struct ViewPage {
    QWidget* widget = nullptr;
    // The state of a command the view handles, or nothing for the others.
    std::function<std::optional<CommandState>(int command)> state;
    // Runs a command the view handles; false when it is not the view's.
    std::function<bool(int command)> execute;
    // Called each time the view becomes the visible one.
    std::function<void()> activated;
};
