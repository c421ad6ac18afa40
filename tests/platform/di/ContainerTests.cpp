/*
 * Checks when a dependency container makes, initialises and disposes its services, and what it
 * says about declarations it cannot satisfy. The logged services write a line to a shared journal
 * from their constructor, Initialize and Dispose, so a test can compare a whole sequence as text.
 * The fixture points the journal at its own log before a test body and clears the pointer
 * afterwards, so a logged service may be made or disposed only in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/di/Container.h"

using Engine::DI::Container;

namespace {

// Services that write down when they are made, initialised and disposed.
std::vector<std::string>* journal = nullptr;

struct Logged : Engine::DI::IInitializable, Engine::DI::IDisposableService {
    // The parameter hides the member and has been moved from by now, so the journal line must read
    // this->name.
    explicit Logged(std::string name) : name(std::move(name)) { journal->push_back("make " + this->name); }
    void Initialize() override { journal->push_back("init " + name); }
    void Dispose() override { journal->push_back("dispose " + name); }
    std::string name;
};

// Clock inherits this beside Logged, so an IClock pointer to a Clock can differ in address from
// the Clock itself. That is why the identity check below casts before it compares.
struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
struct Store : Logged {
    Store() : Logged("Store") {}
};
struct Clock : Logged, IClock {
    Clock() : Logged("Clock") {}
    int Now() const override { return 7; }
};
// Keeps references to what it is given, so a test can compare addresses to see which instance was
// passed in. Those services have to outlive it.
struct Wallet : Logged {
    Wallet(Store& store, IClock& clock) : Logged("Wallet"), store(store), clock(clock) {}
    Store& store;
    IClock& clock;
};
struct Flow : Logged {
    explicit Flow(Engine::DI::Uses<Wallet, Store, IClock> uses) : Logged("Flow"), uses(uses) {}
    Engine::DI::Uses<Wallet, Store, IClock> uses;
};

// Each constructor takes the next type round the ring, so the names have to be declared before the
// first definition.
struct Ping;
struct Pong;
struct Pung;
struct Ping {
    explicit Ping(Pong&) {}
};
struct Pong {
    explicit Pong(Pung&) {}
};
struct Pung {
    explicit Pung(Ping&) {}
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

// Declared in the worst order on purpose: the one that needs everything first, its needs after.
TEST_F(ContainerTest, MakesAndInitialisesEachServiceAfterWhatItNeedsWhateverTheDeclarationOrder) {
    {
        Container c;
        // Needs repeats the constructor's parameter list: here one Uses bundle that stands for
        // three services.
        c.Add<Flow>().Needs<Engine::DI::Uses<Wallet, Store, IClock>>();
        c.Add<Wallet>().Needs<Store, IClock>();
        // The second type makes the same Clock reachable as IClock too.
        c.Add<Clock, IClock>();
        c.Add<Store>();
        c.InitializeAll();

        auto& flow = c.Resolve<Flow>();
        EXPECT_EQ(&flow.uses.Get<Wallet>(), &c.Resolve<Wallet>());
        EXPECT_EQ(&c.Resolve<Wallet>().store, &c.Resolve<Store>());
        EXPECT_EQ(c.Resolve<IClock>().Now(), 7);  // the interface is the same instance
        EXPECT_EQ(&c.Resolve<IClock>(), static_cast<IClock*>(&c.Resolve<Clock>()));
        // Needs are followed depth first in the order listed: Flow asks for Wallet, and Wallet for
        // Store and then IClock. So Store comes before Clock although Clock is declared first, and
        // all are made before the first is initialised.
        EXPECT_EQ(log, (std::vector<std::string>{"make Store", "make Clock", "make Wallet", "make Flow", "init Store",
                                                 "init Clock", "init Wallet", "init Flow"}));
        // Leaves just what the container's destruction at the end of this block adds.
        log.clear();
    }
    // Disposal runs in the order of making, not in reverse, so a service's Dispose runs after
    // those it needs have been disposed.
    EXPECT_EQ(log, (std::vector<std::string>{"dispose Store", "dispose Clock", "dispose Wallet", "dispose Flow"}));
}

// A look-up before Build makes what it asks for (and only that), once; Build makes the rest.
TEST_F(ContainerTest, AServiceAskedForEarlyIsMadeThenAndOnlyOnce) {
    Store scene;  // a scene object bound as it is: it outlives the container, which disposes it
    Container c;
    // Removes the line the scene's own Store wrote, so a "make Store" seen later would mean the
    // container had made a second one.
    log.clear();
    c.Bind<Store>(scene);
    c.Add<Clock, IClock>();
    c.Add<Wallet>().Needs<Store, IClock>();
    EXPECT_TRUE(c.Has<Wallet>());
    EXPECT_EQ(&c.Resolve<Wallet>().store, &scene);
    EXPECT_EQ(log, (std::vector<std::string>{"make Clock", "make Wallet"}));
    c.Build();
    // Resolve had already made both declared services, so Build has nothing to add, and it does
    // not initialise them either.
    EXPECT_EQ(log.size(), 2u);
    // Flow was never declared, and TryResolve answers that with null where Build throws for a
    // missing need.
    EXPECT_EQ(c.TryResolve<Flow>(), nullptr);
}

TEST_F(ContainerTest, StopsWithOneLineNamingTheFault) {
    struct Case {
        const char* what;
        std::function<void(Container&)> declare;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a cycle, named from where it closes",
         [](Container& c) {
             c.Add<Ping>().Needs<Pong>();
             c.Add<Pong>().Needs<Pung>();
             c.Add<Pung>().Needs<Ping>();
         },
         "Services that need each other in a cycle: Ping -> Pong -> Pung -> Ping"},
        {"a need nothing provides", [](Container& c) { c.Add<Wallet>().Needs<Store, IClock>(); },
         "Wallet needs Store, which nothing binds or declares"},
        {"an interface declared twice",
         [](Container& c) {
             // This enters Clock under its class and under IClock. The second Add clashes on the
             // class, so the message names Clock and not the interface.
             c.Add<Clock, IClock>();
             c.Add<Clock>();
         },
         "Type bound twice: Clock"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Container c;
        try {
            // Declaring happens inside the try, so a fault may be raised by the declaration itself
            // or by Build.
            test.declare(c);
            c.Build();
            ADD_FAILURE() << "no error";
        } catch (const Engine::InvalidOperationException& error) {
            // The names are the classes' own, whatever namespace the test puts them in.
            std::string message = error.what();
            for (const std::string anonymous : {"(anonymous namespace).", "{anonymous}."}) {
                // The search repeats because one message can hold several names; the cycle message
                // has four.
                for (auto at = message.find(anonymous); at != std::string::npos; at = message.find(anonymous))
                    message.erase(at, anonymous.size());
            }
            EXPECT_EQ(message, test.message);
        }
    }
}
