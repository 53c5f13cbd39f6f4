/*
 * Tests the document's observer subscriptions. Subscribe returns a Subscription handle, and
 * UpdateAllViews calls the live observers in the order they subscribed, passing the hint and the
 * sender. Reset, destruction, assignment or a move ends a handle and removes its observer. The
 * tests also cover observers that unsubscribe others, add observers, start a nested notification
 * or delete the document while they are being called. CallLog keeps one name-plus-hint string per
 * call, so each expectation compares that list.
 */
#include "platform/document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records which observers were called, by name, with the hint they got.
struct CallLog {
    std::vector<std::string> calls;
    CDocument::Observer Observer(const std::string& name) {
        // The observer captures `this`, so the CallLog must outlive every subscription made from
        // it; each test declares it before those subscriptions.
        return [this, name](CDocument&, int hint, const void*) { calls.push_back(name + std::to_string(hint)); };
    }
};

}  // namespace

TEST(DocumentSubscription, ObserversAreToldInOrderUntilTheirHandleEnds) {
    CDocument doc;
    CallLog log;
    Subscription a = doc.Subscribe(log.Observer("a"));
    Subscription b = doc.Subscribe(log.Observer("b"));
    int sender = 0;
    const void* seen = nullptr;
    // This observer records only the sender pointer, to show that the pointer arrives unchanged.
    Subscription c = doc.Subscribe([&seen](CDocument&, int, const void* s) { seen = s; });
    doc.UpdateAllViews(3, &sender);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a3", "b3"}));
    EXPECT_EQ(seen, &sender);

    {
        // A moved handle keeps the subscription; the emptied one does nothing.
        Subscription moved = std::move(a);
        EXPECT_FALSE(a.IsActive());
        EXPECT_TRUE(moved.IsActive());
        // Resetting an emptied handle is expected to do nothing, since the next round still
        // reaches "a" through `moved`.
        a.Reset();
        log.calls.clear();
        doc.UpdateAllViews(1);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"a1", "b1"}));
    }
    // Destroyed with `moved`.
    log.calls.clear();
    // "a" ended when `moved` left its scope and "b" ends here, so update 2 reaches only c, which
    // logs nothing.
    b = Subscription();  // assigning over a handle unsubscribes it too
    doc.UpdateAllViews(2);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(c.IsActive());
    c.Reset();
    EXPECT_FALSE(c.IsActive());
}

TEST(DocumentSubscription, UnsubscribingDuringANotificationStopsLaterCalls) {
    CDocument doc;
    CallLog log;
    Subscription later;
    // The first observer ends the third's subscription and its own.
    Subscription first;
    first = doc.Subscribe([&](CDocument&, int, const void*) {
        log.calls.push_back("first");
        later.Reset();
        first.Reset();
    });
    Subscription second = doc.Subscribe(log.Observer("second"));
    later = doc.Subscribe(log.Observer("later"));
    doc.UpdateAllViews();
    // "later" comes after "second" in order, so the reset made by the first observer stops it
    // before its turn in the same round.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "second0"}));
    log.calls.clear();
    doc.UpdateAllViews();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"second0"}));
}

TEST(DocumentSubscription, ObserverAddedDuringANotificationWaitsForTheNextOne) {
    CDocument doc;
    CallLog log;
    std::vector<Subscription> added;
    Subscription adder = doc.Subscribe([&](CDocument& d, int, const void*) {
        log.calls.push_back("adder");
        // The handle is kept in `added`; if it were dropped, the new observer would be
        // unsubscribed at once and "new8" would never appear.
        added.push_back(d.Subscribe(log.Observer("new")));
    });
    doc.UpdateAllViews(7);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"adder"}));
    log.calls.clear();
    doc.UpdateAllViews(8);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"adder", "new8"}));
}

TEST(DocumentSubscription, NestedNotificationsTellEachLivingObserver) {
    CDocument doc;
    CallLog log;
    bool nested = false;
    Subscription outer = doc.Subscribe([&](CDocument& d, int hint, const void*) {
        log.calls.push_back("outer" + std::to_string(hint));
        if (!nested) {
            nested = true;
            d.UpdateAllViews(2);
        }
    });
    Subscription inner = doc.Subscribe(log.Observer("inner"));
    doc.UpdateAllViews(1);
    // The nested update 2 reaches inner before the outer update 1 does, and `nested` limits the
    // recursion to one level.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"outer1", "outer2", "inner2", "inner1"}));
}

TEST(DocumentSubscription, HandleOutlivingItsDocumentIsHarmless) {
    Subscription kept;
    Subscription moveTarget;
    {
        CDocument doc;
        kept = doc.Subscribe([](CDocument&, int, const void*) {});
        EXPECT_TRUE(kept.IsActive());
    }
    // Destroying the document deactivates the handle, and the later move and resets are expected
    // not to touch the freed document.
    EXPECT_FALSE(kept.IsActive());
    moveTarget = std::move(kept);
    moveTarget.Reset();
    kept.Reset();
}

TEST(DocumentSubscription, ObserverThatDeletesTheDocumentEndsTheNotification) {
    auto doc = std::make_unique<CDocument>();
    CallLog log;
    Subscription closer = doc->Subscribe([&](CDocument&, int, const void*) {
        log.calls.push_back("closer");
        // Destroying the document from inside its observer must end the round, so "after" is never
        // called and its handle turns inactive.
        doc.reset();
    });
    Subscription after = doc->Subscribe(log.Observer("after"));
    doc->UpdateAllViews();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"closer"}));
    EXPECT_FALSE(after.IsActive());
}
