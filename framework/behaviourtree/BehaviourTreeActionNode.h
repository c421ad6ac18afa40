#pragma once
#include <functional>

#include "framework/behaviourtree/BehaviourTreeNode.h"

namespace Oskel {

// A leaf running a callable; an absent callable fails.
class BehaviourTreeActionNode final : public BehaviourTreeNode {
public:
    using Action = std::function<BehaviourTreeNodeStatus()>;

    explicit BehaviourTreeActionNode(Action action) : _action(std::move(action)) {}
    BehaviourTreeNodeStatus Execute() override { return _action ? _action() : BehaviourTreeNodeStatus::Failure; }

private:
    Action _action;
};

}  // namespace Oskel
