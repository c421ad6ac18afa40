/*
 * Runs behaviour tree nodes directly and through the fluent builder, and checks which leaves were
 * reached and what status came back. Leaves are small lambdas that count or log their runs, so
 * early stopping shows up as a missing entry rather than only as a status. Table-driven tests walk
 * through status combinations, predicates and builder misuse, making new nodes or a new builder
 * for each row so that no state carries over. The builder tests close each composite with End
 * before Build, except where leaving one open is the point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/behaviourtree/BehaviourTreeBuilder.h"
#include "framework/behaviourtree/BehaviourTreeCompositeNode.h"
#include "platform/core/Exceptions.h"

using namespace Oskel;
using Status = BehaviourTreeNodeStatus;

namespace {

// Leaves that log their name when run, so a test can see which children were reached.
struct Log {
    // Grows across Execute calls and is not cleared, so one list shows the order over several runs
    // of a tree.
    std::vector<std::string> ran;
    BehaviourTreeActionNode::Action Leaf(std::string name, Status status) {
        // The name is copied but the log is captured by pointer, so the Log must outlive any tree
        // that holds this leaf.
        return [this, name, status] {
            ran.push_back(name);
            return status;
        };
    }
};

// Makes a finished node for passing straight to a composite, whereas Log::Leaf returns a bare
// action for the builder's Do.
BehaviourTreeNodePtr Leaf(std::function<Status()> f) { return std::make_shared<BehaviourTreeActionNode>(f); }

TEST(BehaviourTreeNodes, CompositesStopAtTheFirstDecidingChild) {
    struct Case {
        bool selector;
        std::vector<Status> children;
        Status expected;
        // Children executed, counting the one that decided the result.
        size_t ran;
    };
    // A selector passes over Failure and a sequence over Succes; any other status, Running
    // included, ends the walk. For the selector with Failure, Running, Succes, the first child is
    // passed over, the second decides, and the third is not run, giving Running with a count of 2.
    // With no children, the selector fails and the sequence succeeds.
    const Case cases[] = {
        {true, {}, Status::Failure, 0},
        {true, {Status::Failure, Status::Succes, Status::Failure}, Status::Succes, 2},
        {true, {Status::Failure, Status::Running, Status::Succes}, Status::Running, 2},
        {true, {Status::Failure, Status::Failure}, Status::Failure, 2},
        {false, {}, Status::Succes, 0},
        {false, {Status::Succes, Status::Running, Status::Failure}, Status::Running, 2},
        {false, {Status::Succes, Status::Failure, Status::Succes}, Status::Failure, 2},
        {false, {Status::Succes, Status::Succes}, Status::Succes, 2},
    };
    for (const Case& c : cases) {
        size_t ran = 0;
        std::vector<BehaviourTreeNodePtr> nodes;
        // The status is captured by value because the loop variable is gone by the time Execute
        // runs the leaf.
        for (Status s : c.children)
            nodes.push_back(Leaf([&ran, s] {
                ++ran;
                return s;
            }));
        BehaviourTreeNodePtr node;
        if (c.selector)
            node = std::make_shared<BehaviourTreeSelectorNode>(nodes);
        else
            node = std::make_shared<BehaviourTreeSequenceNode>(nodes);
        SCOPED_TRACE(std::string(c.selector ? "selector " : "sequence ") + std::to_string(c.children.size()));
        EXPECT_EQ(node->Execute(), c.expected);
        EXPECT_EQ(ran, c.ran);
    }
}

TEST(BehaviourTreeNodes, AbsentActionFailsAndChildrenAreCopied) {
    EXPECT_EQ(BehaviourTreeActionNode(nullptr).Execute(), Status::Failure);

    std::vector<BehaviourTreeNodePtr> nodes{Leaf([] { return Status::Failure; })};
    BehaviourTreeSelectorNode selector(nodes);
    nodes.push_back(Leaf([] { return Status::Succes; }));  // added after construction: not a child
    // Had the selector kept a reference to the vector, the late child would have turned this into
    // Succes.
    EXPECT_EQ(selector.Execute(), Status::Failure);

    BehaviourTreeSequenceNode fromList{Leaf([] { return Status::Succes; }), Leaf([] { return Status::Running; })};
    EXPECT_EQ(fromList.Execute(), Status::Running);
}

TEST(BehaviourTreeBuilderTest, NestedTreeRunsFromTheRootOnEveryExecute) {
    Log log;
    bool ready = false;
    // With ready false, the first sequence stops at If and fails, so the selector tries the
    // second, where "wait" returns Running and keeps "never" from being reached.
    auto tree = BehaviourTreeBuilder()
                    .Selector()
                    .Sequence()
                    .If([&] { return ready; })
                    .Do(log.Leaf("act", Status::Succes))
                    .End()
                    .Sequence()
                    .IfNot([&] { return ready; })
                    .Do(log.Leaf("wait", Status::Running))
                    .Do(log.Leaf("never", Status::Succes))
                    .End()
                    .End()
                    .Build();
    tree.Execute();
    // The predicates hold ready by reference, so the tree already built sees the change. The
    // earlier Running is not resumed: the next Execute starts at the root again and takes the
    // "act" branch.
    ready = true;
    tree.Execute();
    tree.Execute();
    EXPECT_EQ(log.ran, (std::vector<std::string>{"wait", "act", "act"}));
}

TEST(BehaviourTreeBuilderTest, SingleLeafBecomesTheRoot) {
    Log log;
    BehaviourTreeBuilder().Do(log.Leaf("a", Status::Succes)).Build().Execute();
    EXPECT_EQ(log.ran, (std::vector<std::string>{"a"}));
}

TEST(BehaviourTreeBuilderTest, PredicateLeaves) {
    struct Case {
        bool negate;
        std::function<bool()> predicate;
        Status expected;
    };
    // An absent predicate fails under both forms; IfNot does not invert it into a success.
    const Case cases[] = {
        {false, [] { return true; }, Status::Succes},
        {false, [] { return false; }, Status::Failure},
        {false, nullptr, Status::Failure},
        {true, [] { return true; }, Status::Failure},
        {true, [] { return false; }, Status::Succes},
        {true, nullptr, Status::Failure},
    };
    for (const Case& c : cases) {
        Status seen{};
        BehaviourTreeBuilder builder;
        builder.Sequence();
        if (c.negate)
            builder.IfNot(c.predicate);
        else
            builder.If(c.predicate);
        // The sequence goes on to the recorder only when the predicate leaf succeeded.
        builder
            .Do([&] {
                seen = Status::Succes;
                return Status::Succes;
            })
            .End()
            .Build()
            .Execute();
        // The recorder's status stands in for the predicate's: whatever is not Succes is folded
        // into Failure to match the table.
        EXPECT_EQ(seen == Status::Succes ? Status::Succes : Status::Failure, c.expected)
            << (c.negate ? "IfNot" : "If") << (c.predicate ? "" : " absent");
    }
}

TEST(BehaviourTreeBuilderTest, MisuseFailsWithItsMessage) {
    auto noop = [] { return Status::Succes; };
    struct Case {
        const char* name;
        std::function<void(BehaviourTreeBuilder&)> misuse;
        const char* message;
    };
    // A leaf or closed composite added with nothing open becomes the root, so a second one has no
    // parent to go to. Build needs a root, which an unclosed composite has not yet become.
    const Case cases[] = {
        {"End on a new builder", [](BehaviourTreeBuilder& b) { b.End(); },
         "Attempting to end an unopened composite node"},
        {"second root composite", [](BehaviourTreeBuilder& b) { b.Sequence().End().Sequence().End(); },
         "There is no composite node available for adding"},
        {"leaf after the root", [&](BehaviourTreeBuilder& b) { b.Do(noop).Do(noop); },
         "There is no composite node available for adding"},
        {"If after the root", [&](BehaviourTreeBuilder& b) { b.Do(noop).If([] { return true; }); },
         "There is no composite node available for adding"},
        {"unclosed composite", [&](BehaviourTreeBuilder& b) { b.Selector().Do(noop).Build(); },
         "An error occurred when building the behavior tree"},
        {"empty builder", [](BehaviourTreeBuilder& b) { b.Build(); },
         "An error occurred when building the behavior tree"},
    };
    for (const Case& c : cases) {
        BehaviourTreeBuilder builder;
        try {
            c.misuse(builder);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the whole test.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(BehaviourTreeBuilderTest, FailedAddKeepsTheTreeAndOpenCompositesAreLeftOut) {
    Log log;
    BehaviourTreeBuilder builder;
    builder.Do(log.Leaf("root", Status::Succes));
    EXPECT_THROW(builder.Do(log.Leaf("extra", Status::Succes)), Engine::InvalidOperationException);
    // Opening a composite beside an existing root does not throw, and it accepts leaves; it is End
    // that would try to attach it and fail. Build therefore still returns the tree under "root".
    builder.Sequence().Do(log.Leaf("open", Status::Succes));  // never closed
    builder.Build().Execute();
    EXPECT_EQ(log.ran, (std::vector<std::string>{"root"}));
}

}  // namespace
