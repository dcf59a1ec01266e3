/*
 * Loads sample values from the typed store in Start, then changes and saves them on each pointer
 * release seen in Update. The members hold the working copy, so the store is not read again.
 */
#include "game/economy/prefs_demos.hpp"

#include "game/economy/extended_prefs.hpp"

namespace {
bool Released() {
  const engine::Input* input = engine::Input::Current();
  // With no current input this is false, so nothing changes.
  return input && input->PointerUp();
}
}  // namespace

void Demo1::Start() {
  pos = Dovrane::ExtendedPrefs::GetVector2("Pos");
  // Without this default an absent key would read as transparent black.
  col = Dovrane::ExtendedPrefs::GetColor("Col", engine::Color::White());
  rot = Dovrane::ExtendedPrefs::GetQuaternion("Rot");
}

void Demo1::Update() {
  if (!Released()) return;
  pos += engine::Vec2(1.0f, 5.0f);
  engine::Random& random = engine::Random::Global();
  col.r = random.Range(0.0f, 1.0f);
  col.g = random.Range(0.0f, 1.0f);
  col.b = random.Range(0.0f, 1.0f);
  col.a = 1.0f;
  // A plain component-wise sum: the stored rotation is not normalised.
  rot.x += 1.0f;
  rot.y += 5.0f;
  rot.z += 10.0f;
  rot.w += 15.0f;
  Dovrane::ExtendedPrefs::SetVector2("Pos", pos);
  Dovrane::ExtendedPrefs::SetColor("Col", col);
  Dovrane::ExtendedPrefs::SetQuaternion("Rot", rot);
}

void Demo2::Start() { list = Dovrane::ExtendedPrefs::GetList<int>("listInt"); }

void Demo2::Update() {
  if (!Released()) return;
  list.push_back(engine::Random::Global().Range(0, 100));
  Dovrane::ExtendedPrefs::SetList("listInt", list);
}
