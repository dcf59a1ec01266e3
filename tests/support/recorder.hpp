// A component that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace holdline::testing {

// Collects hook calls as text lines in the order they arrive, so several recorders sharing one
// journal show how their hooks interleave.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
};

class Recorder : public engine::Component {
 public:
  // Ids are not checked for duplicates: two recorders both named "a" write the same "a.Update"
  // line.
  Recorder(Journal& j, std::string id) : journal_(j), id_(std::move(id)) {}
  void OnCreate() override { journal_.Add(id_ + ".OnCreate"); }
  void OnEnable() override { journal_.Add(id_ + ".OnEnable"); }
  void Start() override { journal_.Add(id_ + ".Start"); }
  void FixedUpdate() override { journal_.Add(id_ + ".FixedUpdate"); }
  void Update() override { journal_.Add(id_ + ".Update"); }
  void LateUpdate() override { journal_.Add(id_ + ".LateUpdate"); }
  void OnDisable() override { journal_.Add(id_ + ".OnDisable"); }
  void OnDestroy() override { journal_.Add(id_ + ".OnDestroy"); }

 private:
  // Held by reference, so the journal must outlive the component, whose OnDestroy still writes to
  // it.
  Journal& journal_;
  std::string id_;
};

}  // namespace holdline::testing
