// Undo and redo of route edits: the editor, the switches of "Berechnen" and
// any other change run through the route's one history.

#include "route/route_edit_history.h"
#include "route/route_options.h"
#include "route_edit_env.h"

namespace {

class History : public RouteEditEnv {
protected:
    void SetUp() override {
        loadRegion({place("Alpha", WP_AIRPORT, 50.0, 8.0, "EDAA", 400), place("Bravo", WP_AIRPORT, 50.5, 8.5, "EDBB"),
                    place("Charlie", WP_AIRPORT, 51.0, 9.0, "EDCC", 1200)});
    }
    // One run of the editor that adds `name` at the end.
    bool editAdding(const std::string& name) {
        // Run returns true only when the edit in the lambda leaves a step in the history; an edit
        // that changes nothing returns false, as tested below. The lambda returns void because
        // gtest's ASSERT macros return from the function they sit in, which here is the lambda and
        // not editAdding.
        return route.History().Run([&] {
            RouteEditModel m(route, dialogs);
            // On an empty list nothing is selected. Otherwise, selecting the last entry makes Add
            // put the new name at the end, because Add inserts after the selection.
            if (!m.List().empty()) m.Select(static_cast<int>(m.List().size()) - 1, fields(m));
            ASSERT_TRUE(add(m, name));
            ASSERT_TRUE(m.Finish(fields(m)));
            // Apply returns false when the list matches the route, and then FinishRouteEdit is
            // skipped.
            if (m.Apply()) FinishRouteEdit(route);
        });
    }
};

TEST_F(History, EveryEditIsOneStepUndoneAndRedoneInOrder) {
    RouteEditHistory& h = route.History();
    EXPECT_FALSE(h.CanUndo());
    ASSERT_TRUE(editAdding("Alpha"));
    ASSERT_TRUE(editAdding("Bravo"));
    ASSERT_TRUE(editAdding("Charlie"));
    // A switch of "Berechnen" is one step too.
    ASSERT_TRUE(h.Run([&] { RunRouteOptionCommand(route, FindRouteOptionCommand("reversed")->id, false); }));
    EXPECT_EQ(names(route), (std::vector<std::string>{"Charlie", "Bravo", "Alpha"}));
    // Three editor runs and one option switch give four steps.
    EXPECT_EQ(h.UndoCount(), 4u);

    // The newest step, the reversal, is undone first: the order comes back and the option is
    // cleared in the same step.
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_FALSE(route.HasOption(RTE_REVERSED));
    ASSERT_TRUE(h.Undo());
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha"}));
    // After Charlie and Bravo are undone only Alpha is left, and it is the active waypoint at
    // index 0.
    EXPECT_EQ(route.GetActive(), 0);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(route.GetCount(), 0);
    // With all four steps undone, Undo has nothing left and returns false.
    EXPECT_FALSE(h.Undo());

    ASSERT_TRUE(h.Redo());
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha", "Bravo"}));
    // Redo brings back the active index too: 1 when there are two entries.
    EXPECT_EQ(route.GetActive(), 1);
    EXPECT_TRUE(route.IsModified());
    // A new edit drops what could be redone.
    ASSERT_TRUE(editAdding("Charlie"));
    EXPECT_FALSE(h.CanRedo());
    // Worked count: four steps, four undos and two redos leave 2 to undo and 2 to redo. The new
    // edit adds one, giving 3, and drops both redoable steps, the old Charlie and the reversal.
    EXPECT_EQ(h.UndoCount(), 3u);
}

TEST_F(History, AnEditThatChangesNothingIsNoStep) {
    ASSERT_TRUE(editAdding("Alpha"));
    EXPECT_FALSE(route.History().Run([&] {
        RouteEditModel m(route, dialogs);
        ASSERT_TRUE(m.Finish(fields(m)));
        // The list is opened and finished unchanged, so Apply has nothing to apply and Run records
        // no step.
        EXPECT_FALSE(m.Apply());
    }));
    EXPECT_EQ(route.History().UndoCount(), 1u);
}

TEST_F(History, ANewRouteForgetsTheStepsAndTheLimitDropsTheOldest) {
    ASSERT_TRUE(editAdding("Alpha"));
    // Clearing the route for a new one also empties its history.
    route.DeleteContents();
    EXPECT_FALSE(route.History().CanUndo());

    // A second history on the same route that holds at most 2 steps.
    RouteEditHistory small(route, 2);
    for (const char* name : {"Alpha", "Bravo", "Charlie"})
        small.Run([&] { route.Append(CWayPoint(CLocation(name, 0, LOC_MIN_500))); });
    // Three appends with a limit of 2: the oldest step, the one adding Alpha, is dropped, so
    // undoing everything stops with Alpha still in the route.
    EXPECT_EQ(small.UndoCount(), 2u);
    while (small.Undo()) {
    }
    EXPECT_EQ(names(route), (std::vector<std::string>{"Alpha"}));
}

}  // namespace
