/*
 * Arranges static proxies under their Transforms and those Transforms' ancestors, laid out so that
 * a subtree is one contiguous run of nodes. Clear comes first, then Add for each proxy, then
 * Finish, which turns the linked drafts into flat arrays. The stamp tests then tell whether a
 * subtree or a single node changed after a given clock, and ParentsUnchanged tells whether the
 * recorded hierarchy still holds.
 */
#include "engine/physics/static_proxy_tree.hpp"

#include "engine/core/transform.hpp"

namespace engine {

bool StaticProxyTree::SubtreeChanged(const Transform& t, std::uint64_t clock) {
  return t.subtreeChangeStamp() > clock;
}

bool StaticProxyTree::ItselfChanged(const Transform& t, std::uint64_t clock) {
  // Its ancestors did not change, or the walk would not have come down to it: this is its own.
  return t.worldChangeStamp() > clock;
}

bool StaticProxyTree::ParentsUnchanged() const {
  // Follows the stored Transform pointers, so they must still be alive.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Transform* was = parents_[i] == kNone ? nullptr : nodes_[parents_[i]].transform;
    if (nodes_[i].transform->parent() != was) return false;
  }
  return true;
}

void StaticProxyTree::Clear() {
  drafts_.clear();
  roots_.clear();
  members_.clear();
  index_.Clear();
  nodes_.clear();
  parents_.clear();
  proxies_.clear();
}

std::uint32_t StaticProxyTree::DraftOf(const Transform& transform) {
  const auto [self, added] =
      index_.Insert(reinterpret_cast<std::uintptr_t>(&transform), static_cast<std::uint32_t>(drafts_.size()));
  if (!added) return self;
  // The draft must be pushed before the recursion, which takes drafts_.size() as the parent's
  // number. Adding C under B under A numbers them 0, 1, 2.
  drafts_.push_back(Draft{&transform});
  if (const Transform* parent = transform.parent()) {
    const std::uint32_t up = DraftOf(*parent);
    drafts_[self].parent = up;
    // Links go through indices because the recursion may have reallocated drafts_.
    drafts_[self].nextSibling = drafts_[up].firstChild;
    drafts_[up].firstChild = self;
  } else {
    roots_.push_back(self);
  }
  return self;
}

void StaticProxyTree::Add(std::uint32_t proxy, const Transform& transform) {
  const std::uint32_t draft = DraftOf(transform);
  ++drafts_[draft].proxyCount;
  members_.emplace_back(draft, proxy);
}

void StaticProxyTree::Finish() {
  // Number the drafts depth first.
  order_.assign(drafts_.size(), kNone);
  nodes_.resize(drafts_.size());
  parents_.resize(drafts_.size());
  std::uint32_t next = 0;
  for (std::uint32_t root : roots_) {
    stack_.assign(1, root);
    while (!stack_.empty()) {
      const std::uint32_t d = stack_.back();
      stack_.pop_back();
      // A parent is popped before its children are pushed, so its number is known when they look
      // it up.
      order_[d] = next;
      nodes_[next] = Node{drafts_[d].transform, 0, drafts_[d].proxyCount, 0};
      parents_[next] = drafts_[d].parent == kNone ? kNone : order_[drafts_[d].parent];
      ++next;
      for (std::uint32_t c = drafts_[d].firstChild; c != kNone; c = drafts_[c].nextSibling) stack_.push_back(c);
    }
  }
  // A subtree ends past its last descendant: from the last node back, each hands its end up.
  for (std::uint32_t i = 0; i < next; ++i) nodes_[i].end = i + 1;
  // Going backwards, a node's end is final before its parent reads it. For A(B(C), D), numbered 0
  // to 3, the ends become 4, 3, 3, 4.
  for (std::uint32_t i = next; i-- > 0;)
    if (const std::uint32_t up = parents_[i]; up != kNone && nodes_[up].end < nodes_[i].end)
      nodes_[up].end = nodes_[i].end;
  // Proxies grouped by node, in node order.
  std::uint32_t first = 0;
  // Node counts of 2, 0, 3 give first positions 0, 2, 2.
  for (Node& n : nodes_) {
    n.firstProxy = first;
    first += n.proxyCount;
  }
  proxies_.assign(first, 0);
  // The walk left stack_ empty, so its storage now counts the proxies placed per node; within a
  // node they keep the order of their Add calls.
  std::vector<std::uint32_t>& fill = stack_;
  fill.assign(nodes_.size(), 0);
  for (const auto& [draft, proxy] : members_) {
    const std::uint32_t node = order_[draft];
    proxies_[nodes_[node].firstProxy + fill[node]++] = proxy;
  }
}

}  // namespace engine
