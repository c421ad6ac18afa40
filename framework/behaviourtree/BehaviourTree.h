#pragma once
#include "framework/behaviourtree/BehaviourTreeNode.h"

namespace Oskel {

class BehaviourTree {
public:
    explicit BehaviourTree(BehaviourTreeNodePtr root) : _root(std::move(root)) {}

    // Evaluates the whole tree from the root; callers act through the leaves, not the status.
    void Execute() {
        if (_root) _root->Execute();
    }

private:
    BehaviourTreeNodePtr _root;
};

}  // namespace Oskel
