// Templates: named recipes that build an object tree, the way an editor's prefabs would.
// Instantiating one builds a fresh tree; components of the new tree get OnCreate once the whole
// recipe has run, so a recipe may set fields freely after adding components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.hpp"

namespace engine {

class GameObject;
class Transform;

class Template {
 public:
  using Recipe = std::function<void(GameObject& root)>;

  Template() = default;
  Template(std::string name, Recipe recipe);

  explicit operator bool() const { return static_cast<bool>(data_); }
  const std::string& name() const;

  // Builds the tree at a world position and rotation, under parent when given.
  GameObject* Instantiate(const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;
  // Builds the tree under parent, keeping the recipe's local position, rotation and scale.
  GameObject* Instantiate(Transform* parent = nullptr) const;

  // The registry of named templates, filled by content.
  static void Register(const Template& t);
  static Template Find(std::string_view name);  // empty when unknown

 private:
  struct Data {
    std::string name;
    Recipe recipe;
  };
  // Runs the recipe inside one build; a position given means a world pose for the root.
  GameObject* Build(Transform* parent, const Vec3* position, const Quat* rotation) const;
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
