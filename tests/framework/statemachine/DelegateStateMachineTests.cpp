/*
 * Pins down how a state machine built from functions moves between states. Bind fills a table from
 * key to function, StartFrom enters the first state and EnterTo the following ones. The states
 * share one composite of disposables, which is cleared on each successful entry before the new
 * function runs, so whatever a state adds lives until the next entry or until Dispose. The tests
 * log entries and disposals as text and compare their order, and they read errors from the message
 * of an InvalidOperationException.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/statemachine/DelegateStateMachine.h"
#include "platform/core/Exceptions.h"

using namespace Oskel;
using Engine::Rx::Disposable;
using Engine::Rx::ICollectionOfDisposables;

namespace {

enum class Flow { Init, Menu, Game };

// Gives the names that the expected messages contain. It has to stay in the namespace of Flow,
// since a template defined elsewhere finds it through argument-dependent lookup.
std::string ToString(Flow key) {
    switch (key) {
    case Flow::Init: return "Init";
    case Flow::Menu: return "Menu";
    case Flow::Game: return "Game";
    }
    // Reached only for a value that is none of the three enumerators.
    return "?";
}

using Machine = IStateMachineBinder<Flow, StateDelegate<Flow>>;
using Transitor = IStateMachineTransitor<Flow>;

// Records entries and the disposal of what each entry added.
struct Log {
    std::vector<std::string> lines;
    // The returned function and the disposable it adds both hold the log's address, so the log
    // must outlive the machine. The tests declare it first for that reason.
    StateDelegate<Flow> State(const std::string& name) {
        return [this, name](Transitor&, ICollectionOfDisposables& composite) {
            lines.push_back("enter " + name);
            // Written when the composite is cleared or disposed, which makes the end of a state's
            // lifetime visible in the log.
            composite.Add(Disposable::Create([this, name] { lines.push_back("dispose " + name); }));
        };
    }
};

// Turns a missing exception into a text that matches no expected message. Exceptions of other
// types pass through and fail the test.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Engine::InvalidOperationException& e) {
        return e.what();
    }
    return "no exception";
}

TEST(DelegateStateMachine, MessagesNameTheKeyAndLeaveTheMachineAsItWas) {
    Log log;
    auto binder = DelegateStateMachine<Flow>::Create();
    binder->Bind(Flow::Init, log.State("Init"))->Bind(Flow::Menu, log.State("Menu"));

    EXPECT_EQ(MessageOf([&] { binder->Bind(Flow::Init, log.State("Other")); }),
              "The state with key Init is already exist");
    EXPECT_EQ(MessageOf([&] { binder->StartFrom(Flow::Game); }), "The state with key Game doesn't exist");
    // Neither the rejected second binding nor the failed start has run a state.
    EXPECT_TRUE(log.lines.empty());

    auto machine = binder->StartFrom(Flow::Init);
    EXPECT_EQ(log.lines, std::vector<std::string>{"enter Init"});  // the first binding was kept
    // The key is looked up before anything is torn down: after this failure there is no dispose
    // line and Init is still current.
    EXPECT_EQ(MessageOf([&] { machine->EnterTo(Flow::Game); }), "The state with key Game doesn't exist");
    EXPECT_EQ(machine->CurrentKey(), Flow::Init);
    EXPECT_EQ(log.lines, std::vector<std::string>{"enter Init"});
}

TEST(DelegateStateMachine, KeysWithoutNamesPrintAsNumbersOrText) {
    auto numbers = DelegateStateMachine<int>::Create();
    // An empty function will do, because this state is never entered.
    numbers->Bind(7, {});
    EXPECT_EQ(MessageOf([&] { numbers->Bind(7, {}); }), "The state with key 7 is already exist");
    auto strings = DelegateStateMachine<std::string>::Create();
    EXPECT_EQ(MessageOf([&] { strings->StartFrom("Lobby"); }), "The state with key Lobby doesn't exist");
}

TEST(DelegateStateMachine, EveryEntryClearsTheSharedCompositeBeforeTheNextStateRuns) {
    Log log;
    auto machine = DelegateStateMachine<Flow>::Create()
                       ->Bind(Flow::Init, log.State("Init"))
                       ->Bind(Flow::Menu, log.State("Menu"))
                       ->StartFrom(Flow::Init);
    EXPECT_EQ(machine->CurrentKey(), Flow::Init);
    machine->EnterTo(Flow::Menu);
    machine->EnterTo(Flow::Menu);  // re-entering the current state runs it again from the start
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"enter Init", "dispose Init", "enter Menu", "dispose Menu", "enter Menu"}));
    EXPECT_EQ(machine->CurrentKey(), Flow::Menu);
}

TEST(DelegateStateMachine, NestedEntryRunsTheNextStateInsideTheCall) {
    std::vector<std::string> lines;
    std::shared_ptr<IStateMachine<Flow>> machine;
    auto binder = DelegateStateMachine<Flow>::Create();
    binder
        ->Bind(Flow::Init,
               [&](Transitor& sm, ICollectionOfDisposables& composite) {
                   composite.Add(Disposable::Create([&] { lines.push_back("dispose Init"); }));
                   // The whole chain runs inside this call. Clearing the composite logs the
                   // disposal of Init, then Menu is entered, which enters Game before control
                   // comes back here.
                   sm.EnterTo(Flow::Menu);
                   // By now the current key is Game, although the function of Init is still
                   // running. Code after a nested transition must not assume that its own state is
                   // current.
                   lines.push_back("Init resumes in " + ToString(dynamic_cast<IStateMachine<Flow>&>(sm).CurrentKey()));
                   // Added after the transition: belongs to Menu now.
                   composite.Add(Disposable::Create([&] { lines.push_back("dispose late"); }));
               })
        ->Bind(Flow::Menu,
               [&](Transitor& sm, ICollectionOfDisposables&) {
                   // The current key changes before the function runs, so this already prints
                   // Menu.
                   lines.push_back("enter " + ToString(dynamic_cast<IStateMachine<Flow>&>(sm).CurrentKey()));
                   sm.EnterTo(Flow::Game);  // as the first action: a chain of entries
               })
        ->Bind(Flow::Game, [&](Transitor&, ICollectionOfDisposables&) { lines.push_back("enter Game"); });

    machine = binder->StartFrom(Flow::Init);
    EXPECT_EQ(machine->CurrentKey(), Flow::Game);
    EXPECT_EQ(lines, (std::vector<std::string>{"dispose Init", "enter Menu", "enter Game", "Init resumes in Game"}));
    // Nothing has been entered since the late disposable was added, so it is still waiting in the
    // composite until this call.
    machine->Dispose();
    EXPECT_EQ(lines.back(), "dispose late");
}

TEST(DelegateStateMachine, DisposeEmptiesTheTableAndDisposesTheComposite) {
    Log log;
    // Keeps the address of the composite for use after Dispose, while the machine that handed it
    // out is still alive.
    ICollectionOfDisposables* shared = nullptr;
    auto binder = DelegateStateMachine<Flow>::Create();
    // Before StartFrom the current key is just the default value of the key type, which for Flow
    // is Init. It does not mean that a state of that name was entered or even bound.
    EXPECT_EQ(std::dynamic_pointer_cast<IStateMachine<Flow>>(binder)->CurrentKey(), Flow::Init);  // default key
    auto machine = binder
                       ->Bind(Flow::Menu,
                              [&](Transitor& sm, ICollectionOfDisposables& composite) {
                                  shared = &composite;
                                  // Calls the logging state by hand, so the entry is recorded as
                                  // usual while the address of the composite is taken.
                                  log.State("Menu")(sm, composite);
                              })
                       ->StartFrom(Flow::Menu);
    machine->Dispose();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Menu", "dispose Menu"}));
    // Disposing drops the bindings, so a key that worked before is now unknown, while the current
    // key keeps its last value.
    EXPECT_EQ(MessageOf([&] { machine->EnterTo(Flow::Menu); }), "The state with key Menu doesn't exist");
    EXPECT_EQ(machine->CurrentKey(), Flow::Menu);

    bool lateDisposed = false;
    // A composite that has been disposed disposes at once of anything added later, so a late
    // addition does not linger.
    shared->Add(Disposable::Create([&] { lateDisposed = true; }));
    EXPECT_TRUE(lateDisposed);
}

TEST(DelegateStateMachine, AFailingStateHasAlreadyBecomeCurrent) {
    Log log;
    auto machine =
        DelegateStateMachine<Flow>::Create()
            ->Bind(Flow::Init, log.State("Init"))
            ->Bind(Flow::Game,
                   [](Transitor&, ICollectionOfDisposables&) { throw Engine::InvalidOperationException("boom"); })
            ->StartFrom(Flow::Init);
    // The exception leaves EnterTo unchanged, and there is no way back to the old state: the
    // disposables of Init are gone and Game counts as current although its function did not
    // finish.
    EXPECT_EQ(MessageOf([&] { machine->EnterTo(Flow::Game); }), "boom");
    EXPECT_EQ(machine->CurrentKey(), Flow::Game);
    EXPECT_EQ(log.lines.back(), "dispose Init");
}

}  // namespace
