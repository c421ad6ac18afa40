#pragma once
#include <cstdint>
#include <memory>

namespace Oskel {

enum class BehaviourTreeNodeStatus : int32_t {
    Failure = 0,
    Succes = 1,
    Running = 2,
};

// A node is evaluated afresh on every Execute: the tree keeps no memory between runs.
class BehaviourTreeNode {
public:
    virtual ~BehaviourTreeNode() = default;
    virtual BehaviourTreeNodeStatus Execute() = 0;
};

using BehaviourTreeNodePtr = std::shared_ptr<BehaviourTreeNode>;

}  // namespace Oskel
