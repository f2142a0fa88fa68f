/*
 * Pins down how events treat their handlers: duplicates, removal, changes made during a raise, and
 * the answer of a PredicateEvent. Most checks share one Event whose handlers pile up, so the later
 * expectations depend on the earlier subscriptions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/events/Event.h"

using engine::Event;
using engine::PredicateEvent;

namespace {
struct Listener {
    std::vector<int> got;
    Event<int>* source = nullptr;
    void On(int v) { got.push_back(v); }
    void OnceThenLeave(int v) {
        // Leaves while the event is still calling it. The value is recorded afterwards, so the
        // removal must not disturb the call in progress.
        source->Unsubscribe(this, &Listener::OnceThenLeave);
        got.push_back(v);
    }
};
}  // namespace

TEST(Event, MulticastWithIdentityAndSnapshotSemantics) {
    Event<int> e;
    Listener a;
    Listener b;
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&a, &Listener::On);  // twice: called twice
    e.Subscribe(&b, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(a.got, (std::vector<int>{1, 1}));
    e.Unsubscribe(&a, &Listener::On);  // one occurrence
    e.Unsubscribe(&b, &Listener::OnceThenLeave);  // never subscribed: nothing happens
    e.Invoke(2);
    EXPECT_EQ(a.got, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));

    Listener once;
    once.source = &e;
    e.Subscribe(&once, &Listener::OnceThenLeave);
    int lateCalls = 0;
    // Each raise adds one more inner handler. Raising 3 adds the first, uncalled; raising 4 calls
    // that one and adds a second, so the count is 1 and not 2.
    e.Subscribe([&](int) { e.Subscribe([&](int) { ++lateCalls; }); });  // added while raising: next raise
    e.Invoke(3);
    EXPECT_EQ(once.got, (std::vector<int>{3}));
    EXPECT_EQ(lateCalls, 0);
    e.Invoke(4);
    EXPECT_EQ(once.got, (std::vector<int>{3}));
    EXPECT_EQ(lateCalls, 1);

    const auto token = e.Subscribe([&](int) { ++lateCalls; });
    e.Unsubscribe(token);
    const std::size_t before = e.HandlerCount();
    // A token already used up removes nothing, least of all another handler.
    e.Unsubscribe(token);
    EXPECT_EQ(e.HandlerCount(), before);
}

TEST(PredicateEvent, AnswersWithTheLastHandler) {
    PredicateEvent<int> check;
    EXPECT_FALSE(check.Invoke(1));
    check.Subscribe([](int) { return true; });
    EXPECT_TRUE(check.Invoke(1));
    check.Subscribe([](int v) { return v > 5; });
    // For 1 the first handler says true and the last says false, and the last one wins. With no
    // handler the answer is false.
    EXPECT_FALSE(check.Invoke(1));
    EXPECT_TRUE(check.Invoke(6));
}
