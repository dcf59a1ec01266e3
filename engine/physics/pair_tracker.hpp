// Which collider pairs touched in the last step and which touch in this one; the difference
// gives the enter, stay and exit messages. Pairs are named by the colliders' registration ids
// and ordered by when they began, so messages go out in a fixed order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

struct PairEvent {
  ContactKind kind;
  std::uint32_t slotA, slotB;  // world slots of the two colliders
  std::uint32_t idA, idB;      // their registration ids, to check that both are still there
  std::uint64_t order;         // when the pair began
};

class PairTracker {
 public:
  // Starts collecting this step's touching pairs.
  void BeginStep() { current_.clear(); }
  // A touching pair; ids are the colliders' registration ids.
  void Add(std::uint32_t idA, std::uint32_t slotA, std::uint32_t idB, std::uint32_t slotB, bool trigger);
  // Whether the pair touched in the last finished step.
  bool Touched(std::uint32_t idA, std::uint32_t idB) const;
  // Ends the step: events gets this step's messages in the order the pairs began, a pair's
  // enter before its stay. Pairs that stopped touching come with an exit; whether a pair lost
  // a collider (and so gets no exit) is for the caller to check.
  void FinishStep(std::vector<PairEvent>& events);
  std::size_t TouchingCount() const { return previous_.size(); }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const Pair& p : previous_) fn(p.slotA, p.slotB);
  }
  void Clear();

 private:
  struct Pair {
    std::uint64_t key;  // smaller id in the high half
    std::uint64_t order;
    std::uint32_t slotA, slotB;  // slotA belongs to the smaller id
    bool trigger;
  };
  static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
  }
  static void Push(std::vector<PairEvent>& events, const Pair& p, ContactKind kind);

  std::vector<Pair> previous_, current_;  // previous_ is sorted by key
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
