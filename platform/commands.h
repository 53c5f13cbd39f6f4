#pragma once
// The state of a menu or toolbar command: whether it can be chosen and
// whether it shows a tick.

struct CommandState {
    bool enabled = true;
    bool checked = false;
};
