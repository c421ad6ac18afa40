#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/behaviourtree/BehaviourTree.h"
#include "framework/behaviourtree/BehaviourTreeActionNode.h"

namespace Oskel {

// Fluent assembly: Selector()/Sequence() open a composite, End() closes the innermost one,
// Do/If/IfNot add leaves. Composites still open at Build() are left out of the tree.
class BehaviourTreeBuilder {
public:
    enum class CompositeNodeType : int32_t { Selector = 0, Sequence = 1 };

    struct CompositeNodeData {
        CompositeNodeType Type;
        std::vector<BehaviourTreeNodePtr> Nodes;
    };

    BehaviourTreeBuilder& Selector();
    BehaviourTreeBuilder& Sequence();
    BehaviourTreeBuilder& End();
    BehaviourTreeBuilder& Do(BehaviourTreeActionNode::Action action);
    BehaviourTreeBuilder& If(std::function<bool()> predicate);
    BehaviourTreeBuilder& IfNot(std::function<bool()> predicate);
    BehaviourTree Build() const;

private:
    void AddNode(BehaviourTreeNodePtr node);

    BehaviourTreeNodePtr _root;
    std::vector<CompositeNodeData> _stack;
};

}  // namespace Oskel
