/*
 * Turns touching pairs into enter, stay and exit events by merging two lists sorted by key. Add
 * appends to current_ in call order; FinishStep sorts it, walks it beside previous_, then swaps
 * the two, so Touched answers from the step just finished. BeginStep has to run before the next
 * step's Add calls, because after the swap current_ still holds the older step's pairs.
 */
#include "engine/physics/pair_tracker.hpp"

#include <algorithm>

namespace engine {

void PairTracker::Add(std::uint32_t idA, std::uint32_t slotA, std::uint32_t idB, std::uint32_t slotB,
                      bool trigger) {
  // Key orders the ids by itself, but the slots must follow them: ids 7 and 3 are stored with
  // slotA belonging to 3.
  if (idA > idB) {
    std::swap(idA, idB);
    std::swap(slotA, slotB);
  }
  current_.push_back({Key(idA, idB), 0, slotA, slotB, trigger});
}

bool PairTracker::Touched(std::uint32_t idA, std::uint32_t idB) const {
  const std::uint64_t key = Key(idA, idB);
  auto it = std::lower_bound(previous_.begin(), previous_.end(), key,
                             [](const Pair& p, std::uint64_t k) { return p.key < k; });
  return it != previous_.end() && it->key == key;
}

void PairTracker::Push(std::vector<PairEvent>& events, const Pair& p, ContactKind kind) {
  events.push_back({kind, p.slotA, p.slotB, static_cast<std::uint32_t>(p.key >> 32),
                    static_cast<std::uint32_t>(p.key & 0xFFFFFFFFu), p.order});
}

void PairTracker::FinishStep(std::vector<PairEvent>& events) {
  events.clear();
  std::sort(current_.begin(), current_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
  // A pair found twice in one step (cannot happen with distinct slots, but cheap to guard).
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                 current_.end());

  auto enterOf = [](bool trigger) {
    return trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter;
  };
  auto stayOf = [](bool trigger) { return trigger ? ContactKind::TriggerStay : ContactKind::CollisionStay; };
  auto exitOf = [](bool trigger) { return trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit; };

  std::size_t i = 0, j = 0;
  // With previous keys 2, 5 and current keys 5, 9, the merge gives an exit for 2, a stay for 5,
  // and an enter and a stay for 9.
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      Push(events, previous_[i], exitOf(previous_[i].trigger));
      ++i;
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      Pair& p = current_[j++];
      // Numbers are given in key order, so pairs beginning in the same step don't depend on the
      // order of the Add calls.
      p.order = nextOrder_++;
      Push(events, p, enterOf(p.trigger));
      Push(events, p, stayOf(p.trigger));
    } else {
      const Pair& old = previous_[i++];
      Pair& p = current_[j++];
      if (old.trigger == p.trigger) {
        p.order = old.order;
        Push(events, p, stayOf(p.trigger));
      } else {  // one of them became or stopped being a trigger: the old contact ends, a new one begins
        Push(events, old, exitOf(old.trigger));
        p.order = nextOrder_++;
        Push(events, p, enterOf(p.trigger));
        Push(events, p, stayOf(p.trigger));
      }
    }
  }
  // Only an enter and a stay can share an order within one step, so two phases settle every tie.
  auto phase = [](ContactKind k) {
    return (k == ContactKind::TriggerStay || k == ContactKind::CollisionStay) ? 1 : 0;
  };
  std::sort(events.begin(), events.end(), [&](const PairEvent& a, const PairEvent& b) {
    return a.order != b.order ? a.order < b.order : phase(a.kind) < phase(b.kind);
  });
  previous_.swap(current_);
}

// Drops the pairs without exit events; nextOrder_ runs on.
void PairTracker::Clear() {
  previous_.clear();
  current_.clear();
}

}  // namespace engine
