/*
 * Checks the reactive helpers by counting disposals and logging the values that subscribers
 * receive. Values go in through OnNext or SetValue and come out in callbacks, directly or through
 * the Select and Where operators.
 */
#include <gtest/gtest.h>

#include "platform/rx/Rx.h"

using namespace Engine::Rx;

TEST(CompositeDisposableTest, ClearKeepsItUsableAndDisposeDisposesLaterAdditions) {
    CompositeDisposable c;
    int disposed = 0;
    c.Add(Disposable::Create([&] { ++disposed; }));
    c.Clear();
    EXPECT_EQ(disposed, 1);
    // Clear has already let go of the first entry, so Dispose runs just this one and the count
    // goes from 1 to 2, not to 3.
    c.Add(Disposable::Create([&] { ++disposed; }));
    EXPECT_EQ(disposed, 1);  // still usable: kept, not disposed
    c.Dispose();
    EXPECT_EQ(disposed, 2);
    c.Add(Disposable::Create([&] { ++disposed; }));
    EXPECT_EQ(disposed, 3);  // disposed at once
}

TEST(SubjectTest, SubscribersRunInOrderAndMayUnsubscribeInsideACallback) {
    Subject<int> s;
    std::vector<std::string> log;
    // Captured by reference because the first callback needs a handle that exists only after the
    // second Subscribe. No value may be sent before that, as the pointer is still null.
    DisposablePtr second;
    auto first = s.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        second->Dispose();
    });
    second = s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    s.OnNext(2);
    // The second subscriber is dropped during the first OnNext, before its turn, so even b1 is
    // missing. On the second value the callback disposes the same handle again, which has no
    // further effect.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
}

TEST(ReactivePropertyTest, ReplaysCurrentAndNotifiesOnlyOnChange) {
    ReactiveProperty<int> p(3);
    std::vector<int> seen;
    auto sub = p.Subscribe([&](int v) { seen.push_back(v); });
    p.SetValue(3);
    p.SetValue(4);
    auto doubled = Select(p, [](int v) { return v * 2; });
    // The derived property already holds 4 * 2 before anyone subscribes to it. Subscribing then
    // replays 8, and the change to 5 adds 10.
    EXPECT_EQ(doubled->Value(), 8);
    std::vector<int> d;
    auto sub2 = doubled->Subscribe([&](int v) { d.push_back(v); });
    p.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(d, (std::vector<int>{8, 10}));
    Subject<int> s;
    std::vector<int> evens;
    auto sub3 = s.AsObservable().Where([](int v) { return v % 2 == 0; }).Subscribe([&](int v) { evens.push_back(v); });
    for (int i = 0; i < 5; ++i) s.OnNext(i);
    EXPECT_EQ(evens, (std::vector<int>{0, 2, 4}));
}
