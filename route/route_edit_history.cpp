/*
 * Keeps undo and redo stacks of whole route contents. Run and Record compare the contents before
 * and after an edit and push the pair only when they differ, trimming the oldest steps past the
 * limit and emptying the redo stack. Undo and Redo move one step between the stacks and write its
 * before or after contents back into the route.
 */
#include "route/route_edit_history.h"

#include <utility>

// A limit of 0 becomes 1, so the trim in Record always keeps the newest step.
RouteEditHistory::RouteEditHistory(CWayDoc& route, size_t limit) : route_(route), limit_(limit > 0 ? limit : 1) {}

bool RouteEditHistory::Run(const std::function<void()>& edit) {
    CWayDoc::Contents before = route_.GetContents();
    edit();
    return Record(before);
}

bool RouteEditHistory::Record(const CWayDoc::Contents& before) {
    CWayDoc::Contents after = route_.GetContents();
    if (after == before) return false;
    undo_.push_back(Step{before, std::move(after)});
    while (undo_.size() > limit_) undo_.pop_front();
    redo_.clear();
    return true;
}

bool RouteEditHistory::Undo() {
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    route_.SetContents(step.before);
    redo_.push_back(std::move(step));
    return true;
}

bool RouteEditHistory::Redo() {
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    route_.SetContents(step.after);
    undo_.push_back(std::move(step));
    return true;
}

void RouteEditHistory::Clear() {
    undo_.clear();
    redo_.clear();
}
