// Helpers for the physics tests: objects with colliders and bodies, a component that writes
// the physics messages it hears into the journal, and frames of exactly one fixed step.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {

// Writes "<id>.<Message>:<other object's name>" for every physics message.
class ContactLog : public engine::Component {
 public:
  // The journal is kept by reference and has to outlive the component; the id is the component's
  // own.
  ContactLog(Journal& j, std::string id) : journal_(j), id_(std::move(id)) {}
  void OnTriggerEnter(engine::Collider& o) override { Write("TriggerEnter", o); }
  void OnTriggerStay(engine::Collider& o) override { Write("TriggerStay", o); }
  void OnTriggerExit(engine::Collider& o) override { Write("TriggerExit", o); }
  void OnCollisionEnter(engine::Collider& o) override { Write("CollisionEnter", o); }
  void OnCollisionStay(engine::Collider& o) override { Write("CollisionStay", o); }
  void OnCollisionExit(engine::Collider& o) override { Write("CollisionExit", o); }

 private:
  // The id names who heard and the name tells whom it met: a log with id "zone" that meets Bus
  // writes "zone.TriggerEnter:Bus".
  void Write(const char* what, engine::Collider& o) { journal_.Add(id_ + "." + what + ":" + o.name()); }
  Journal& journal_;
  std::string id_;
};

// None stands for a collider with no Rigidbody of its own.
enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsTest : public EngineTest {
 protected:
  PhysicsTest() { driver.SetFrameTime(0.02f); }  // one fixed step per frame

  engine::PhysicsWorld& world() { return engine.System<engine::PhysicsWorld>(); }

  // size is the full edge length, so {2, 2, 2} at the origin reaches 1 each way. The object is
  // placed before its collider is added.
  engine::GameObject* Box(const std::string& name, engine::Vec3 position,
                          engine::Vec3 size = engine::vec3::one, bool trigger = false,
                          engine::Transform* parent = nullptr) {
    engine::GameObject* go = Make(name, parent);
    go->transform().SetPosition(position);
    auto* c = go->AddComponent<engine::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return go;
  }
  engine::GameObject* Ball(const std::string& name, engine::Vec3 position, float radius = 0.5f,
                           bool trigger = false, engine::Transform* parent = nullptr) {
    engine::GameObject* go = Make(name, parent);
    go->transform().SetPosition(position);
    auto* c = go->AddComponent<engine::SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return go;
  }
  // Returns null for BodyKind::None, so a table row can pass its kind straight in, but the result
  // may be used only when the kind is known to be another.
  engine::Rigidbody* AddBody(engine::GameObject* go, BodyKind kind, bool gravity = true) {
    if (kind == BodyKind::None) return nullptr;
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->isKinematic = kind == BodyKind::Kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  // The log is returned so that a test can switch it off and on.
  ContactLog* Listen(engine::GameObject* go, const std::string& id) {
    return go->AddComponent<ContactLog>(journal, id);
  }
  // The journal's lines since the last call.
  std::vector<std::string> Take() {
    // Swapping with an empty vector hands the lines over and clears the journal in one go.
    std::vector<std::string> out;
    out.swap(journal.lines);
    return out;
  }
  // Lines left from earlier steps are returned too. A test that wants only these frames must call
  // Take first.
  std::vector<std::string> StepAndTake(int frames = 1) {
    driver.Step(frames);
    return Take();
  }
};

}  // namespace holdline::testing
