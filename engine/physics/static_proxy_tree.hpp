// The static colliders (no body) grouped under the transforms above them, so that a physics step
// finds the few that may have moved without visiting the rest.
//
// The tree holds one node per transform that carries a static proxy or lies above one. A step
// asks for the proxies whose transform chain may have changed since a clock value: a node
// whose subtree stamp has not passed it is skipped with everything below; a node that itself
// changed (moved, or a parent above it did) gives every proxy below it; any other node gives its
// own proxies (its object may have changed layer or components) and is looked into further.
// The tree knows nothing of reparenting: build it again whenever a transform in it changed
// parents (ParentsUnchanged says) or went, or the set of static proxies changed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/u64_map.hpp"

namespace engine {

class Transform;

class StaticProxyTree {
 public:
  // Starts a new tree; Add each static proxy, then Finish.
  void Clear();
  void Add(std::uint32_t proxy, const Transform& transform);
  void Finish();

  // Calls changed(proxy) for every proxy whose transform chain, object or components may have
  // changed since clock (a Transform::ChangeClock() value). A proxy may come more than once.
  template <class Fn>
  void ForEachChanged(std::uint64_t clock, Fn&& changed) const;

  // False when a transform in the tree now has another parent than when it was built.
  bool ParentsUnchanged() const;
  // Whether the transform is in the tree (while it exists).
  bool Holds(const Transform& transform) const {
    return index_.Find(reinterpret_cast<std::uintptr_t>(&transform)) != nullptr;
  }
  std::size_t nodeCount() const { return nodes_.size(); }

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  // Until Finish: the transforms in the order they were met, linked to their parents.
  struct Draft {
    const Transform* transform = nullptr;
    std::uint32_t parent = kNone, firstChild = kNone, nextSibling = kNone;
    std::uint32_t proxyCount = 0;
  };
  // After Finish, depth first: a node's subtree is the run [its index, end), and its proxies
  // and those below it the run of proxies_ from its firstProxy to that of the node at end.
  struct Node {
    const Transform* transform = nullptr;
    std::uint32_t firstProxy = 0, proxyCount = 0;
    std::uint32_t end = 0;
  };
  std::uint32_t DraftOf(const Transform& transform);
  static bool SubtreeChanged(const Transform& t, std::uint64_t clock);
  static bool ItselfChanged(const Transform& t, std::uint64_t clock);

  std::vector<Draft> drafts_;
  std::vector<std::uint32_t> roots_;                               // drafts without a parent
  std::vector<std::pair<std::uint32_t, std::uint32_t>> members_;  // draft, proxy
  U64Map index_;  // transform address -> draft
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> proxies_;
  std::vector<std::uint32_t> parents_;        // each node's, kNone for a root
  std::vector<std::uint32_t> order_, stack_;  // Finish's scratch
};

template <class Fn>
void StaticProxyTree::ForEachChanged(std::uint64_t clock, Fn&& changed) const {
  auto all = [&](std::uint32_t from, std::uint32_t to) {
    const std::uint32_t first = nodes_[from].firstProxy;
    const std::uint32_t last = to < nodes_.size() ? nodes_[to].firstProxy : static_cast<std::uint32_t>(proxies_.size());
    for (std::uint32_t k = first; k < last; ++k) changed(proxies_[k]);
  };
  std::uint32_t i = 0;
  while (i < nodes_.size()) {
    const Node& n = nodes_[i];
    if (!SubtreeChanged(*n.transform, clock)) {
      i = n.end;  // nothing below changed
      continue;
    }
    if (ItselfChanged(*n.transform, clock)) {
      all(i, n.end);  // it moved: so did everything below
      i = n.end;
      continue;
    }
    for (std::uint32_t k = 0; k < n.proxyCount; ++k) changed(proxies_[n.firstProxy + k]);
    ++i;  // look into its children
  }
}

}  // namespace engine
