#pragma once
#include <initializer_list>
#include <ranges>
#include <vector>

#include "framework/behaviourtree/BehaviourTreeNode.h"

namespace Oskel {

// Children are copied in order at construction; the composite never changes them afterwards.
class BehaviourTreeCompositeNode : public BehaviourTreeNode {
public:
    BehaviourTreeCompositeNode(std::initializer_list<BehaviourTreeNodePtr> nodes) : _nodes(nodes) {}
    // Any sequence of nodes: an array, a vector, a view.
    template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, BehaviourTreeNodePtr>
    explicit BehaviourTreeCompositeNode(R&& nodes) {
        for (auto&& node : nodes) _nodes.push_back(node);
    }

protected:
    const std::vector<BehaviourTreeNodePtr>& Nodes() const { return _nodes; }

private:
    std::vector<BehaviourTreeNodePtr> _nodes;
};

// The first child that does not fail decides; no children, or all failing, is a failure.
class BehaviourTreeSelectorNode final : public BehaviourTreeCompositeNode {
public:
    using BehaviourTreeCompositeNode::BehaviourTreeCompositeNode;
    BehaviourTreeNodeStatus Execute() override {
        for (auto& node : Nodes()) {
            auto status = node->Execute();
            if (status != BehaviourTreeNodeStatus::Failure) return status;
        }
        return BehaviourTreeNodeStatus::Failure;
    }
};

// The first child that does not succeed decides; no children, or all succeeding, is a success.
class BehaviourTreeSequenceNode final : public BehaviourTreeCompositeNode {
public:
    using BehaviourTreeCompositeNode::BehaviourTreeCompositeNode;
    BehaviourTreeNodeStatus Execute() override {
        for (auto& node : Nodes()) {
            auto status = node->Execute();
            if (status != BehaviourTreeNodeStatus::Succes) return status;
        }
        return BehaviourTreeNodeStatus::Succes;
    }
};

}  // namespace Oskel
