/*
 * Assembles a behaviour tree from chained calls, using a stack of open composites. Leaves and
 * closed composites both go through AddNode, which puts them in the innermost open composite or,
 * when none is open, makes them the root. For example, Selector, Do, End pushes a composite, adds
 * the leaf to it, then pops it and makes it the root.
 */
#include "framework/behaviourtree/BehaviourTreeBuilder.h"

#include <memory>

#include "framework/behaviourtree/BehaviourTreeCompositeNode.h"
#include "platform/core/Exceptions.h"

namespace Oskel {

BehaviourTreeBuilder& BehaviourTreeBuilder::Selector() {
    _stack.push_back({CompositeNodeType::Selector, {}});
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Sequence() {
    _stack.push_back({CompositeNodeType::Sequence, {}});
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::End() {
    if (_stack.empty()) throw Engine::InvalidOperationException("Attempting to end an unopened composite node");
    // Popped first: if it cannot be placed, the closed composite is lost.
    CompositeNodeData data = std::move(_stack.back());
    _stack.pop_back();
    BehaviourTreeNodePtr node;
    if (data.Type == CompositeNodeType::Selector)
        node = std::make_shared<BehaviourTreeSelectorNode>(data.Nodes);
    else
        node = std::make_shared<BehaviourTreeSequenceNode>(data.Nodes);
    // The stack top is now the parent, so the node lands there; with an empty stack it becomes the
    // root.
    AddNode(std::move(node));
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Do(BehaviourTreeActionNode::Action action) {
    AddNode(std::make_shared<BehaviourTreeActionNode>(std::move(action)));
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::If(std::function<bool()> predicate) {
    return Do([predicate = std::move(predicate)] {
        // A missing predicate counts as a failure rather than being called.
        return predicate && predicate() ? BehaviourTreeNodeStatus::Succes : BehaviourTreeNodeStatus::Failure;
    });
}

BehaviourTreeBuilder& BehaviourTreeBuilder::IfNot(std::function<bool()> predicate) {
    return Do([predicate = std::move(predicate)] {
        // A missing predicate fails here too, so in that case IfNot is not the opposite of If.
        return predicate && !predicate() ? BehaviourTreeNodeStatus::Succes : BehaviourTreeNodeStatus::Failure;
    });
}

BehaviourTree BehaviourTreeBuilder::Build() const {
    if (!_root) throw Engine::InvalidOperationException("An error occurred when building the behavior tree");
    // The root is shared, not cloned: trees built twice from one builder run the same nodes.
    return BehaviourTree(_root);
}

void BehaviourTreeBuilder::AddNode(BehaviourTreeNodePtr node) {
    if (!_stack.empty()) {
        _stack.back().Nodes.push_back(std::move(node));
        return;
    }
    // A tree has one root, so a second top-level node is refused.
    if (_root) throw Engine::InvalidOperationException("There is no composite node available for adding");
    _root = std::move(node);
}

}  // namespace Oskel
