#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/ball_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

constexpr std::uint32_t kReadAhead = 4;  // proxies
constexpr std::size_t kMinPairsToCompact = 16;

bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PhysicsWorld::~PhysicsWorld() {
  for (std::uint32_t i = 0; i < proxies_.capacity(); ++i)
    if (proxies_.Live(i)) proxies_[i].collider->proxy_ = {};
  for (std::uint32_t i = 0; i < bodies_.capacity(); ++i)
    if (bodies_.Live(i)) bodies_[i]->id_ = {};
  for (std::uint32_t i = 0; i < joints_.capacity(); ++i)
    if (joints_.Live(i)) joints_[i]->id_ = {};
}

void PhysicsWorld::Configure(const PhysicsSettings& wanted) {
  const PhysicsSettings defaults;
  PhysicsSettings s = wanted;
  auto check = [](auto& value, auto fallback, bool ok, const char* name) {
    if (ok) return;
    log::Warning(std::string("PhysicsSettings.") + name + ": " + std::to_string(value) +
                 " is out of range; using " + std::to_string(fallback));
    value = fallback;
  };
  check(s.contactOffset, defaults.contactOffset, s.contactOffset >= 0.0f, "contactOffset");
  check(s.penetrationSlop, defaults.penetrationSlop, s.penetrationSlop >= 0.0f, "penetrationSlop");
  check(s.positionCorrection, defaults.positionCorrection,
        s.positionCorrection >= 0.0f && s.positionCorrection <= 1.0f, "positionCorrection");
  check(s.solverIterations, defaults.solverIterations, s.solverIterations >= 1, "solverIterations");
  check(s.friction, defaults.friction, s.friction >= 0.0f, "friction");
  check(s.bounciness, defaults.bounciness, s.bounciness >= 0.0f && s.bounciness <= 1.0f, "bounciness");
  check(s.sleepSpeed, defaults.sleepSpeed, s.sleepSpeed >= 0.0f, "sleepSpeed");
  check(s.sleepTime, defaults.sleepTime, s.sleepTime > 0.0f, "sleepTime");
  check(s.maxAngularSpeed, defaults.maxAngularSpeed, s.maxAngularSpeed > 0.0f, "maxAngularSpeed");
  check(s.maxSweepDistance, defaults.maxSweepDistance, s.maxSweepDistance >= 0.0f, "maxSweepDistance");
  check(s.maxSweepSamples, defaults.maxSweepSamples, s.maxSweepSamples >= 1, "maxSweepSamples");
  if (!Finite(s.gravity)) {
    log::Warning("PhysicsSettings.gravity is not finite; using (0, -9.81, 0)");
    s.gravity = defaults.gravity;
  }
  settings_ = s;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (!Finite(gravity)) {
    log::Warning("Physics.gravity: not finite; it stays as it was");
    return;
  }
  settings_.gravity = gravity;
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.proxy_) return;
  Proxy p;
  p.collider = &c;
  p.object = &c.gameObject();
  c.proxy_ = proxies_.Add(p);
  if (views_.size() < proxies_.capacity()) {
    views_.resize(proxies_.capacity());
    shapes_.resize(proxies_.capacity());
  }
  views_[c.proxy_.index] = PairView{};
  sorted_ = false;
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c.proxy_) return;
  broadPhase_.Remove(c.proxy_.index);
  proxies_.Remove(c.proxy_);  // its slot is reused from the next step on, never within one
  c.proxy_ = {};
  sorted_ = false;
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (!b.id_) b.id_ = bodies_.Add(&b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  bodies_.Remove(b.id_);
  b.id_ = {};
}

void PhysicsWorld::Register(BallJoint& j) {
  if (!j.id_) j.id_ = joints_.Add(&j);
}

void PhysicsWorld::Unregister(BallJoint& j) {
  joints_.Remove(j.id_);
  j.id_ = {};
}

void PhysicsWorld::Forget(const GameObject& object) {
  if (staticTree_.Holds(object.transform())) sorted_ = false;  // the tree must not visit it again
  for (const auto& c : object.components()) {
    if (auto* collider = ComponentCast<Collider>(c.get())) Unregister(*collider);
    if (auto* body = ComponentCast<Rigidbody>(c.get())) Unregister(*body);
    if (auto* joint = ComponentCast<BallJoint>(c.get())) Unregister(*joint);
  }
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0.0f) return;
  ++step_;
  proxies_.ReleaseFreed();
  bodies_.ReleaseFreed();
  joints_.ReleaseFreed();
  stepper_.Prepare(bodies_, settings_, dt, joints_.size() > 0);
  ReadProxies(dt);
  broadPhase_.FindNewPairs([this](std::uint32_t a, std::uint32_t b) { AddPair(a, b); });
  FindContacts();
  stepper_.PrepareJoints(joints_);
  stepper_.Solve(joints_, dt);
  stepper_.WriteBodies();
  stepper_.SleepOrWake(dt);
  FinishPairs();
  Deliver();
}

void PhysicsWorld::ReadProxies(float dt) {
  for (std::uint32_t slot : changed_)
    if (slot < views_.size()) views_[slot].changed = false;
  changed_.clear();
  reading_.clear();
  // A body came or went anywhere, or a static proxy's chain of parents changed: who carries
  // whom may have, so every proxy is read and sorted again. So too after a proxy came or went.
  const std::uint64_t hierarchy = Transform::HierarchyClock(), attachment = Rigidbody::AttachmentClock();
  bool all = !sorted_ || attachment != readAttachment_;
  if (!all && hierarchy != readHierarchy_) all = !staticTree_.ParentsUnchanged();
  if (all) {
    for (std::uint32_t slot = 0; slot < proxies_.capacity(); ++slot)
      if (proxies_.Live(slot)) reading_.push_back(slot);
  } else {
    reading_.insert(reading_.end(), bodied_.begin(), bodied_.end());
    reading_.insert(reading_.end(), again_.begin(), again_.end());
    staticTree_.ForEachChanged(readClock_, [this](std::uint32_t slot) { reading_.push_back(slot); });
    if (ColliderValues::Clock() != readValues_)  // some collider's settings were assigned
      for (std::uint32_t slot : static_)
        if (!StaticUnchanged(slot)) reading_.push_back(slot);
    // In slot order, as a full read would go: the broad phase then sees the same moves.
    if (reading_.size() > bodied_.size()) {
      std::sort(reading_.begin(), reading_.end());
      reading_.erase(std::unique(reading_.begin(), reading_.end()), reading_.end());
    }
  }
  again_.clear();
  const std::size_t count = reading_.size();
  for (std::size_t k = 0; k < count; ++k) {
    // The colliders and their objects lie all over the heap: their memory is asked for a few
    // proxies ahead, so that the waits for it overlap.
    if (k + kReadAhead < count) {
      const Proxy& next = proxies_[reading_[k + kReadAhead]];
      // The lines the read touches: the collider's settings and its shape, the object's layer,
      // the Transform's stamps and world pose (kept at its end).
      const char* collider = reinterpret_cast<const char*>(next.collider);
      for (std::size_t at = sizeof(Component); at < sizeof(BoxCollider); at += 64) __builtin_prefetch(collider + at);
      __builtin_prefetch(&next.collider->shape_);
      __builtin_prefetch(reinterpret_cast<const char*>(next.object) + 64);
      const char* transform = reinterpret_cast<const char*>(&next.object->transform());
      for (std::size_t back = 8; back <= 136; back += 64) __builtin_prefetch(transform + sizeof(Transform) - back);
    }
    const std::uint32_t slot = reading_[k];
    ReadProxy(slot, dt, hierarchy, attachment);
    const PairView& v = views_[slot];
    if (v.changed) changed_.push_back(slot);
    if (v.body < 0 && v.moving) again_.push_back(slot);  // its motion goes back to zero
  }
  stepper_.FinishWaiting();
  if (all) SortProxies();
  readClock_ = Transform::ChangeClock();
  readValues_ = ColliderValues::Clock();
  readHierarchy_ = hierarchy;
  readAttachment_ = attachment;
  stepper_.FinishInertia();
}

// A static proxy skipped this step would be read as it was: same values, same shape.
bool PhysicsWorld::StaticUnchanged(std::uint32_t slot) const {
  const Proxy& p = proxies_[slot];
  const Collider& c = *p.collider;
  return c.isTrigger == views_[slot].trigger && c.shapeVersion_ == p.shapeVersion && c.ValuesUnchanged();
}

void PhysicsWorld::SortProxies() {
  bodied_.clear();
  static_.clear();
  staticTree_.Clear();
  for (std::uint32_t slot = 0; slot < proxies_.capacity(); ++slot) {
    if (!proxies_.Live(slot)) continue;
    if (views_[slot].body >= 0) {
      bodied_.push_back(slot);
    } else {
      static_.push_back(slot);
      staticTree_.Add(slot, proxies_[slot].object->transform());
    }
  }
  staticTree_.Finish();
  sorted_ = true;
}

void PhysicsWorld::ReadProxy(std::uint32_t slot, float dt, std::uint64_t hierarchy, std::uint64_t attachment) {
  const float maxSweep2 = settings_.maxSweepDistance * settings_.maxSweepDistance;
  const float pad = settings_.contactOffset * 0.5f;
  Proxy& p = proxies_[slot];
  PairView& v = views_[slot];
  const Collider& c = *p.collider;
  v.layer = p.object->layer();
  if (!CollisionFilter::ValidLayer(v.layer))
    c.WarnOnce("Collider on '" + c.name() + "': layer " + std::to_string(v.layer) +
               " is not in 0..31; it still collides, but no layer mask finds it");
  v.filterKey = c.filterKey_;
  // Which body carries it changes only when a parent changes or a body comes or goes (and with
  // them its id): both move a clock.
  if (!p.read || p.bodyHierarchy != hierarchy || p.bodyAttachment != attachment) {
    Rigidbody* rb = c.attachedRigidbody();
    p.bodyObject = rb && &rb->gameObject() != p.object ? &rb->gameObject() : nullptr;
    p.body = rb && rb->id_ && stepper_.Known(static_cast<int>(rb->id_.index)) ? static_cast<int>(rb->id_.index) : -1;
    p.bodyHierarchy = hierarchy;
    p.bodyAttachment = attachment;
  }
  const int body = p.body;
  if (p.read && (body < 0) != (v.body < 0)) sorted_ = false;  // it moves to the other list
  const WorldShape& shape = c.shape();  // worked out again only when something changed
  if (body >= 0) stepper_.ReadWaiting(static_cast<std::uint32_t>(body));  // most often its Transform was just read
  const bool moved = !p.read || c.shapeVersion_ != p.shapeVersion;
  const bool hadMotion = !IsZero(p.motion);
  const bool awake = stepper_.Awake(body);
  const bool reframe = moved || hadMotion || body != v.body || c.isTrigger != v.trigger || awake || p.reach != 0.0f;
  v.changed = moved;
  v.body = body;
  v.trigger = c.isTrigger;
  v.awake = awake;
  if (moved) {
    shapes_[slot] = shape;
    p.shapeVersion = c.shapeVersion_;
    p.motion = p.read ? shape.center - p.lastCenter : Vec3(0.0f);
    if (glm::dot(p.motion, p.motion) > maxSweep2) p.motion = Vec3(0.0f);
    p.lastCenter = shape.center;
  } else {
    p.motion = Vec3(0.0f);
  }
  p.read = true;
  v.moving = !IsZero(p.motion);
  const bool dynamicBody = stepper_.Dynamic(body);
  if (!reframe && !dynamicBody) return;  // nothing about its box can have changed
  const Bounds bounds = ShapeBounds(shape);
  stepper_.AddExtent(body, bounds);
  if (!reframe) return;
  Vec3 lo = bounds.min(), hi = bounds.max();
  if (!IsZero(p.motion)) {
    lo = glm::min(lo, lo - p.motion);
    hi = glm::max(hi, hi - p.motion);
  }
  if (!v.trigger) {
    lo -= Vec3(pad);
    hi += Vec3(pad);
  }
  // A dynamic body reaches as far as its velocity takes it this step: contacts ahead of it
  // are found before it gets there.
  const Vec3 ahead = stepper_.Ahead(body, dt);
  p.reach = IsZero(ahead) ? 0.0f : glm::length(ahead);
  lo = glm::min(lo, lo + ahead);
  hi = glm::max(hi, hi + ahead);
  v.box = BroadBox{lo, hi};
  if (broadPhase_.Move(slot, v.box, body < 0, p.motion)) v.refitStep = step_;  // static ones never meet each other
}

void PhysicsWorld::AddPair(std::uint32_t i, std::uint32_t j) {
  PoolId a = proxies_.IdAt(i), b = proxies_.IdAt(j);
  if (a.generation > b.generation) std::swap(a, b);
  const std::uint32_t index = freePairs_.empty() ? static_cast<std::uint32_t>(pairs_.size()) : freePairs_.back();
  if (!pairIndex_.Insert(PairKey(a, b), index).second) return;  // known already
  if (index == pairs_.size())
    pairs_.emplace_back();
  else
    freePairs_.pop_back();
  Pair& pair = pairs_[index];
  pair = Pair{};
  pair.a = a;
  pair.b = b;
  pair.live = true;
}

bool PhysicsWorld::SweptOverlap(const WorldShape& a, const Vec3& aMotion, const WorldShape& b,
                                const Vec3& bMotion) const {
  const Vec3 relative = aMotion - bMotion;
  const float distance2 = glm::dot(relative, relative);
  const float thin = std::min(ShapeThickness(a), ShapeThickness(b));
  if (distance2 <= thin * thin) return false;  // no point in between lies a sample apart
  const float distance = std::sqrt(distance2);
  const float spacing = std::max(0.5f * (ShapeThickness(a) + ShapeThickness(b)), 1e-3f);
  const int samples = std::min(static_cast<int>(std::ceil(distance / spacing)), settings_.maxSweepSamples);
  for (int k = 1; k < samples; ++k) {
    const float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
    if (Overlap(Translated(a, -aMotion * back), Translated(b, -bMotion * back))) return true;
  }
  return false;
}

// Two passes: the first settles the many pairs whose boxes do not meet without a branch on
// the answer (which cannot be predicted) and lists the rest; the second tests those.
void PhysicsWorld::FindContacts() {
  exactTests_ = 0;
  begun_.clear();
  const std::uint32_t count = static_cast<std::uint32_t>(pairs_.size());
  meeting_.resize(count);
  std::uint32_t meetingCount = 0;
  for (std::uint32_t index = 0; index < count; ++index) {
    Pair& pair = pairs_[index];
    // A freed pair's slots still name proxies' views (they never shrink): it is read like the
    // others and never listed, so that a free pair among live ones costs no branch.
    const PairView& a = views_[pair.a.index];
    const PairView& b = views_[pair.b.index];
    const bool present = proxies_.Valid(pair.a) && proxies_.Valid(pair.b);
    pair.now = false;
    // The fat boxes overlapped when the pair was kept; they can part only when one is set afresh.
    if (pair.live && (!present || ((a.refitStep == step_ || b.refitStep == step_) &&
                                   !broadPhase_.FatOverlap(pair.a.index, pair.b.index)))) {
      // A collider went away (no Exit: the pair is dropped) or the two parted.
      if (!pair.touching) {
        FreePair(index);
      } else {
        pair.parted = true;
        if (!present) pair.touching = false;  // FinishPairs leaves it out of touching_
      }
      continue;
    }
    // Two static colliders never meet, nor parts of one body; then the layers and ignored pairs.
    const bool allowed = filter_.MayTouch(a.layer, a.filterKey, b.layer, b.filterKey);
    const bool meets =
        pair.live & allowed & ((a.body >= 0) | (b.body >= 0)) & (a.body != b.body) & a.box.Overlaps(b.box);
    pair.known = pair.known & meets;
    meeting_[meetingCount] = index;
    meetingCount += meets;
  }
  for (std::uint32_t k = 0; k < meetingCount; ++k) {
    const std::uint32_t index = meeting_[k];
    Pair& pair = pairs_[index];
    const PairView& a = views_[pair.a.index];
    const PairView& b = views_[pair.b.index];
    pair.now = Evaluate(pair, a, b);
    pair.nowTrigger = a.trigger || b.trigger;
    if (pair.now && !pair.touching && !pair.listed) {
      pair.listed = true;
      begun_.push_back(index);
    }
  }
}

// A pair whose colliders may meet and whose boxes overlap.
bool PhysicsWorld::Evaluate(Pair& pair, const PairView& a, const PairView& b) {
  const bool trigger = a.trigger || b.trigger;
  const bool awake = a.awake || b.awake;
  // Nothing changed since the last answer: it still holds.
  const bool still = pair.known && pair.knownTrigger == trigger && !a.changed && !b.changed && !pair.swept && !awake;
  if (trigger) {
    if (still) return pair.answer;
    ++exactTests_;
    const WorldShape& shapeA = shapes_[pair.a.index];
    const WorldShape& shapeB = shapes_[pair.b.index];
    bool touching = Overlap(shapeA, shapeB);
    pair.swept = false;
    if (!touching && (a.moving || b.moving) && !pair.touching) {
      // Most movers move less in a step than the thinner is thick: no point in between lies a
      // sample apart.
      const Vec3 relative = proxies_[pair.a.index].motion - proxies_[pair.b.index].motion;
      const float thin = std::min(ShapeThickness(shapeA), ShapeThickness(shapeB));
      if (glm::dot(relative, relative) > thin * thin) {
        touching = SweptOverlap(shapeA, proxies_[pair.a.index].motion, shapeB, proxies_[pair.b.index].motion);
        pair.swept = touching;
      }
    }
    pair.known = true;
    pair.knownTrigger = true;
    return pair.answer = touching;
  }
  const std::uint64_t key = PairKey(pair.a, pair.b);
  if (still) {
    stepper_.AddSolidContact(a.body, b.body, key, Contact{}, pair.answer);
    return pair.answer;
  }
  ++exactTests_;
  pair.known = true;
  pair.knownTrigger = false;
  pair.swept = false;
  const float reach = proxies_[pair.a.index].reach + proxies_[pair.b.index].reach;
  Contact contact;
  if (!Collide(shapes_[pair.a.index], shapes_[pair.b.index], settings_.contactOffset + reach, contact))
    return pair.answer = false;
  const bool touching = contact.depth >= -settings_.contactOffset;
  stepper_.AddSolidContact(a.body, b.body, key, contact, touching);
  return pair.answer = touching;
}

// Events in the order the pairs began: last step's touching pairs in their order (Stay, or Exit
// when they stopped or changed kind), then the pairs that begin now in the order their
// colliders were registered (Enter, then Stay).
void PhysicsWorld::FinishPairs() {
  events_.clear();
  nextTouching_.clear();
  auto enterOf = [](bool t) { return t ? ContactKind::TriggerEnter : ContactKind::CollisionEnter; };
  auto stayOf = [](bool t) { return t ? ContactKind::TriggerStay : ContactKind::CollisionStay; };
  auto exitOf = [](bool t) { return t ? ContactKind::TriggerExit : ContactKind::CollisionExit; };
  for (std::uint32_t index : touching_) {
    Pair& pair = pairs_[index];
    if (!pair.live) continue;
    if (!pair.touching) {  // lost a collider: dropped without Exit
      FreePair(index);
      continue;
    }
    if (pair.now && pair.nowTrigger == pair.trigger) {
      events_.push_back({stayOf(pair.trigger), pair.a, pair.b});
      nextTouching_.push_back(index);
      continue;
    }
    events_.push_back({exitOf(pair.trigger), pair.a, pair.b});
    pair.touching = false;
    if (pair.parted) {
      FreePair(index);
    } else if (pair.now && !pair.listed) {  // it changed kind: a new contact begins
      pair.listed = true;
      begun_.push_back(index);
    }
  }
  std::sort(begun_.begin(), begun_.end(), [this](std::uint32_t x, std::uint32_t y) {
    return PairKey(pairs_[x].a, pairs_[x].b) < PairKey(pairs_[y].a, pairs_[y].b);
  });
  for (std::uint32_t index : begun_) {
    Pair& pair = pairs_[index];
    pair.listed = false;
    pair.touching = true;
    pair.trigger = pair.nowTrigger;
    events_.push_back({enterOf(pair.trigger), pair.a, pair.b});
    events_.push_back({stayOf(pair.trigger), pair.a, pair.b});
    nextTouching_.push_back(index);
  }
  touching_.swap(nextTouching_);
  if (freePairs_.size() > kMinPairsToCompact && 4 * freePairs_.size() > pairs_.size()) CompactPairs();
}

// The pair loop reads freed pairs as it reads live ones: once a quarter of them are free (after
// a crowd has parted), the live ones close up, in order.
void PhysicsWorld::CompactPairs() {
  std::uint32_t kept = 0;
  pairMoves_.assign(pairs_.size(), 0);
  for (std::uint32_t index = 0; index < pairs_.size(); ++index) {
    if (!pairs_[index].live) continue;
    pairMoves_[index] = kept;
    if (kept != index) {
      pairs_[kept] = pairs_[index];
      *pairIndex_.Find(PairKey(pairs_[kept].a, pairs_[kept].b)) = kept;
    }
    ++kept;
  }
  pairs_.resize(kept);
  freePairs_.clear();
  for (std::uint32_t& index : touching_) index = pairMoves_[index];
}

void PhysicsWorld::FreePair(std::uint32_t index) {
  Pair& pair = pairs_[index];
  pairIndex_.Erase(PairKey(pair.a, pair.b));
  pair.live = false;
  freePairs_.push_back(index);
}

void PhysicsWorld::TouchingPairs(std::vector<std::pair<const Collider*, const Collider*>>& out) const {
  out.clear();
  for (std::uint32_t index : touching_) {
    const Proxy* a = proxies_.Find(pairs_[index].a);
    const Proxy* b = proxies_.Find(pairs_[index].b);
    if (a && b) out.emplace_back(a->collider, b->collider);
  }
}

// ---- which pairs may touch ---------------------------------------------------------------

bool PhysicsWorld::MayTouch(const Collider& a, const Collider& b) const {
  return filter_.MayTouch(a.gameObject().layer(), a.filterKey_, b.gameObject().layer(), b.filterKey_);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) {
    log::Warning("Physics.IgnoreCollision: '" + a.name() + "' given twice; a collider never touches itself");
    return;
  }
  if (!ignore && !GetIgnoreCollision(a, b)) return;
  if (a.filterKey_ == CollisionFilter::kNoKey) a.filterKey_ = filter_.NewKey();
  if (b.filterKey_ == CollisionFilter::kNoKey) b.filterKey_ = filter_.NewKey();
  filter_.SetPairIgnored(a.filterKey_, b.filterKey_, ignore);
  for (const Collider* c : {&a, &b})  // a static proxy may not be read again for a while
    if (proxies_.Valid(c->proxy_)) views_[c->proxy_.index].filterKey = c->filterKey_;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return &a != &b && filter_.PairIgnored(a.filterKey_, b.filterKey_);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!CollisionFilter::ValidLayer(a) || !CollisionFilter::ValidLayer(b)) {
    log::Warning("Physics.IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                 " are not both in 0..31; nothing changes");
    return;
  }
  filter_.SetLayersIgnored(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !filter_.LayersCollide(a, b); }

void PhysicsWorld::ForgetIgnores(Collider& c) {
  if (c.filterKey_ == CollisionFilter::kNoKey) return;
  filter_.Forget(c.filterKey_);
  c.filterKey_ = CollisionFilter::kNoKey;
  if (proxies_.Valid(c.proxy_)) views_[c.proxy_.index].filterKey = c.filterKey_;
}

// ---- messages ------------------------------------------------------------------------------

void PhysicsWorld::Deliver() {
  handlerRan_ = false;
  const std::size_t count = events_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const PairEvent e = events_[i];
    Send(e.a, e.b, e.kind);
    Send(e.b, e.a, e.kind);
  }
}

void PhysicsWorld::Send(PoolId self, PoolId other, ContactKind kind) {
  Engine& engine = Engine::Get();
  auto still = [&] {  // handlers may have removed or ignored either collider
    const Proxy* a = proxies_.Find(self);
    const Proxy* b = proxies_.Find(other);
    return a && b && MayTouch(*a->collider, *b->collider);
  };
  // An Enter or Stay comes from a pair the step found touching, and so allowed to touch: until a
  // handler has run nothing can have changed that. An Exit may come from a pair ignored since.
  const bool exit = kind == ContactKind::TriggerExit || kind == ContactKind::CollisionExit;
  if ((handlerRan_ || exit) && !still()) return;
  // Until a handler runs nothing has changed since the step read the proxies: both are there
  // and each one's body is the one read.
  bool asRead = !handlerRan_;
  if (engine.SendContact(*proxies_[self.index].object, kind, *proxies_[other.index].collider)) {
    handlerRan_ = true;
    asRead = false;
    if (!still()) return;
  }
  const Proxy& me = proxies_[self.index];  // after the handlers: the pool may have grown
  GameObject* bodyObject = me.bodyObject;
  if (!asRead) {
    Rigidbody* body = me.collider->attachedRigidbody();
    bodyObject = body && &body->gameObject() != me.object ? &body->gameObject() : nullptr;
  }
  if (bodyObject && engine.SendContact(*bodyObject, kind, *proxies_[other.index].collider)) handlerRan_ = true;
}

// ---- queries -------------------------------------------------------------------------------

template <class Fn>
void PhysicsWorld::ForEachCandidate(LayerMask mask, bool queryTriggers, Fn&& fn) const {
  for (std::uint32_t slot = 0; slot < proxies_.capacity(); ++slot) {
    if (!proxies_.Live(slot)) continue;
    Collider* c = proxies_[slot].collider;
    if (!queryTriggers && c->isTrigger) continue;
    if (!(mask & LayerBit(c->gameObject().layer()))) continue;  // layers outside 0..31 match no mask
    fn(slot, *c);
  }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, bool queryTriggers) const {
  const float length = glm::length(direction);
  if (!(length > 1e-9f) || !std::isfinite(length)) {
    log::Warning("Physics.Raycast: the direction has no length; nothing is hit");
    return false;
  }
  if (!(maxDistance > 0.0f)) return false;
  const Vec3 dir = direction / length;
  float best = maxDistance;
  bool found = false;
  ForEachCandidate(mask, queryTriggers, [&](std::size_t, Collider& c) {
    const WorldShape& shape = c.shape();
    if (ShapeBounds(shape).IntersectRay(origin, dir, best) < 0.0f) return;
    RayHitInfo info;
    if (!RaycastShape(shape, origin, dir, best, info)) return;
    if (found && info.distance >= best) return;
    found = true;
    best = info.distance;
    hit.point = info.point;
    hit.normal = info.normal;
    hit.distance = info.distance;
    hit.collider = &c;
  });
  return found;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& out, LayerMask mask, bool queryTriggers) const {
  out.clear();
  const float length = glm::length(direction);
  if (!(length > 1e-9f) || !std::isfinite(length)) {
    log::Warning("Physics.RaycastAll: the direction has no length; nothing is hit");
    return;
  }
  if (!(maxDistance > 0.0f)) return;
  const Vec3 dir = direction / length;
  ForEachCandidate(mask, queryTriggers, [&](std::size_t, Collider& c) {
    const WorldShape& shape = c.shape();
    if (ShapeBounds(shape).IntersectRay(origin, dir, maxDistance) < 0.0f) return;
    RayHitInfo info;
    if (RaycastShape(shape, origin, dir, maxDistance, info))
      out.push_back(RaycastHit{info.point, info.normal, info.distance, &c});
  });
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

template <class Fn>
void PhysicsWorld::ForEachOverlap(const Vec3& center, float radius, LayerMask mask, bool queryTriggers,
                                  Fn&& fn) const {
  if (radius < 0.0f) {
    log::Warning("Physics.OverlapSphere: negative radius " + std::to_string(radius) + "; using 0");
    radius = 0.0f;
  }
  const WorldShape sphere = WorldShape::Sphere(center, radius);
  const Bounds sphereBounds = ShapeBounds(sphere);
  ForEachCandidate(mask, queryTriggers, [&](std::size_t, Collider& c) {
    const WorldShape& shape = c.shape();
    if (sphereBounds.Intersects(ShapeBounds(shape)) && Overlap(sphere, shape)) fn(c);
  });
}

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                 bool queryTriggers) const {
  out.clear();
  ForEachOverlap(center, radius, mask, queryTriggers, [&](Collider& c) { out.push_back(&c); });
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, LayerMask mask,
                                bool queryTriggers) const {
  std::size_t count = 0;
  ForEachOverlap(center, radius, mask, queryTriggers, [&](Collider& c) {
    if (count < out.size()) out[count++] = &c;
  });
  return static_cast<int>(count);
}

}  // namespace engine
