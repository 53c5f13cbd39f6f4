#pragma once
// Undo and redo of route edits. Every path that edits the route (the route
// editor's "&Fertig", a switch of "Berechnen", a command of the map) runs
// its change through Run, which takes the route's contents before and after
// and keeps the pair as one step when the change did anything. Undo puts
// the contents before the step back, redo the contents after it.
//
// A step holds whole contents (the waypoints are 146-byte records, a route
// has a few dozen), so every kind of change is taken back exactly, climb
// and descent points and great-circle points included. The history forgets
// everything when another route is loaded (Clear).

#include <cstddef>
#include <deque>
#include <functional>

#include "route/way_doc.h"

class RouteEditHistory {
public:
    // Keeps at most `limit` steps; the oldest go first.
    explicit RouteEditHistory(CWayDoc& route, size_t limit = 100);

    // Runs `edit` as one step. True when the route's contents changed (the
    // step was recorded; the steps that could be redone are dropped).
    bool Run(const std::function<void()>& edit);
    // Records a change already made, given the contents before it.
    bool Record(const CWayDoc::Contents& before);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Takes the last step back (or brings the last undone step again) and
    // marks the route modified. False when there is none. The caller updates
    // the views.
    bool Undo();
    bool Redo();
    // Forgets every step (a new or another route was loaded).
    void Clear();

    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }

private:
    struct Step {
        CWayDoc::Contents before;
        CWayDoc::Contents after;
    };

    CWayDoc& route_;
    size_t limit_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
};
