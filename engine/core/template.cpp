/*
 * Builds object trees from named recipes and keeps a registry of them. Both Instantiate forms end
 * in Build, which creates the root, runs the recipe and then applies a pose if one was given.
 * Copies of a Template share one immutable Data.
 */
#include "engine/core/template.hpp"

#include <map>

#include "engine/core/engine.hpp"

namespace engine {

namespace {
// Created on first use, so it is ready even for calls made during static initialization. The
// transparent comparator lets Find search by string_view.
std::map<std::string, Template, std::less<>>& Registry() {
  static std::map<std::string, Template, std::less<>> registry;
  return registry;
}
const std::string kEmpty;
}  // namespace

Template::Template(std::string name, Recipe recipe)
    : data_(std::make_shared<const Data>(Data{std::move(name), std::move(recipe)})) {}

const std::string& Template::name() const { return data_ ? data_->name : kEmpty; }

GameObject* Template::Build(Transform* parent, const Vec3* position, const Quat* rotation) const {
  if (!data_) {
    log::Error("Instantiate: empty template");
    return nullptr;
  }
  Engine& e = Engine::Get();
  e.BeginBuild();
  GameObject* root = GameObject::Create(data_->name, parent);
  if (data_->recipe) data_->recipe(*root);
  // Comes after the recipe, so the given pose overrides what the recipe set on the root. position
  // and rotation are passed together or not at all.
  if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  e.EndBuild();
  return root;
}

GameObject* Template::Instantiate(const Vec3& position, const Quat& rotation, Transform* parent) const {
  return Build(parent, &position, &rotation);
}

GameObject* Template::Instantiate(Transform* parent) const { return Build(parent, nullptr, nullptr); }

// A second template with the same name replaces the first.
void Template::Register(const Template& t) { Registry()[t.name()] = t; }

Template Template::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? Template{} : it->second;
}

}  // namespace engine
