/*
 * Builds the templates for riders, stop passengers, pop-ups and coins. A factory returns a name
 * with a recipe that dresses a bare root object, and what the factory was given, such as a walking
 * speed or a show time, is captured then and shared by the clones. The rider recipes also carry a
 * counter that moves on with each figure built. Pop-ups and paid coins bring their own time limit;
 * the other recipes set none, so ending those objects is left to the code that spawns them.
 */
#include "content/templates/templates.hpp"

#include <memory>
#include <string_view>

#include "content/look/figure.hpp"
#include "content/look/mesh_ids.hpp"
#include "content/look/popup_show.hpp"
#include "content/look/visual.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/anim/animator.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/passengers/create_ragdoll.hpp"
#include "game/passengers/passenger.hpp"
#include "game/passengers/pop_up.hpp"

namespace content::templates {

using engine::GameObject;
using engine::Template;

void PopupTimeout::OnEnable() {
  engine::Ref<Olvesta::PopUp> popup = GetComponent<Olvesta::PopUp>();
  // Scheduled anew at each enabling, so a popup that is reused gets a fresh wait. The delay is
  // read here, which means seconds must be set before this runs. The reference is checked again
  // when the time is up, as the popup may be gone by then.
  Invoke(
      [popup] {
        if (popup) popup->FreePool();
      },
      seconds);
}

namespace {

namespace look = content::look;
namespace lt = content::look_tuning;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The confetti a figure throws when it lands at the end: one burst, played by the spawner.
engine::ParticleSettings Confetti() {
  // With a rate of 0 nothing follows the burst, and its 36 pieces must stay within maxParticles,
  // here 40. They live 1.2 s, a little longer than the 1 s duration.
  return engine::ParticleSettings{.duration = 1.0f,
                                  .looping = false,
                                  .playOnAwake = false,
                                  .maxParticles = 40,
                                  .rate = 0.0f,
                                  .burst = 36,
                                  .startLifetime = 1.2f,
                                  .startSpeed = 6.0f,
                                  .startSize = 0.22f,
                                  .endSize = 0.12f,
                                  .startColor = lt::kFlagCloth,
                                  .endColor = lt::kCoinGold,
                                  .spreadAngle = 50.0f,
                                  .gravity = 0.8f};
}

// A rider figure; consecutive clones of one template wear the riders' shirts in order, as the
// seated riders do, so a figure keeps its colours as it jumps into (or out of) its seat.
engine::Template::Recipe Figure() {
  // The counter sits behind a shared pointer so that copies of the recipe go on counting together.
  // Each call of Figure starts its own at 0, so the third waiting rider and the third leaving
  // rider both get number 2 and match.
  return [next = std::make_shared<int>(0)](GameObject& root) {
    root.AddComponent<engine::Animator>()->SetController(look::FigureController());
    look::BuildFigure(root, look::FigureLook::Rider, (*next)++);
    look::AddShadow(root.transform(), lt::kFigureShadowRadius);
    GameObject* confetti = GameObject::Create("Confetti", &root.transform());
    confetti->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    confetti->AddComponent<engine::ParticleSystem>(Confetti());
  };
}

engine::Image* Shape(const char* name, engine::Transform& parent, Vec2 at, Vec2 size, const char* sprite,
                     const Color& color, engine::FillMethod fill = engine::FillMethod::Horizontal,
                     int origin = 0, float amount = 1.0f) {
  GameObject* o = GameObject::Create(name, &parent);
  o->AddComponent<engine::RectTransform>(
      engine::RectTransformDesc{.anchoredPosition = at, .sizeDelta = size});
  return o->AddComponent<engine::Image>(engine::ImageDesc{.sprite = sprite,
                                                          .color = color,
                                                          .fillMethod = fill,
                                                          .fillOrigin = origin,
                                                          .fillAmount = amount,
                                                          .raycastTarget = false});
}

// The renderer's face sprite for a popup of this name.
const char* FaceSprite(std::string_view kind) {
  // Names are matched exactly, capitals included; any other name falls back to the smile, so a new
  // kind of popup still has a face.
  if (kind == "Sad") return "face-sad";
  if (kind == "Cool") return "face-cool";
  if (kind == "Happy") return "face-happy";
  if (kind == "Cash") return "face-cash";
  return "face-smile";
}

}  // namespace

Template WaitingRider() { return Template("WaitingRider", Figure()); }
Template LeavingRider() { return Template("LeavingRider", Figure()); }

Template TumblingRider() {
  return Template("TumblingRider", [next = std::make_shared<int>(0)](GameObject& root) {
    // No controller is set here, unlike on the other figures. The figure must be built before
    // CreateRagdoll is added, as its bones have to exist to be found.
    root.AddComponent<engine::Animator>();
    // The ragdoll builder finds the figure's bones by their names and turns them into parts.
    look::BuildFigure(root, look::FigureLook::Rider, (*next)++, false);
    root.AddComponent<CreateRagdoll>();
  });
}

Template StopPassenger(float walkSpeed) {
  return Template("Passenger", [walkSpeed](GameObject& root) {
    auto* passenger = root.AddComponent<Passenger>();
    auto* body = root.AddComponent<engine::CapsuleCollider>();
    body->isTrigger = true;
    body->radius = 0.3f;
    body->height = 1.8f;
    // Half the height, 1.8 / 2 = 0.9, so the capsule stands on the root's origin instead of being
    // centred on it.
    body->center = {0.0f, 0.9f, 0.0f};
    // Starts switched off, so a new passenger sets off no triggers until other code enables the
    // collider.
    body->SetEnabled(false);
    auto* agent = root.AddComponent<engine::NavAgent>();
    agent->speed = walkSpeed;
    passenger->agent = agent;
    // The look children mark the passenger's type; the figure below dresses itself to match.
    for (const char* look : {"FBI", "CowBoy", "Boy", "Girl"})
      GameObject::Create(look, &root.transform())->SetActive(false);
    GameObject* rig = GameObject::Create("Rig", &root.transform());
    rig->AddComponent<engine::Animator>()->SetController(look::FigureController());
    look::BuildFigure(*rig, look::FigureLook::Boy);
    // BuildFigure has to run first, since the pose is looked up on the rig and used at once. Boy
    // is only the look it starts with.
    rig->GetComponent<look::FigurePose>()->lookFromPassenger = true;
    look::AddShadow(root.transform(), lt::kFigureShadowRadius);
  });
}

Template Popup(const char* name, float seconds) {
  // The name is copied into a string because the recipe runs later, when the caller's pointer may
  // no longer be valid.
  return Template(name, [seconds, kind = std::string(name)](GameObject& root) {
    const float s = lt::kPopupSize;
    root.AddComponent<engine::RectTransform>(engine::RectTransformDesc{.sizeDelta = {s, s}});
    root.AddComponent<engine::Image>(
        engine::ImageDesc{.sprite = FaceSprite(kind), .preserveAspect = true, .raycastTarget = false});
    auto* popup = root.AddComponent<Olvesta::PopUp>();
    GameObject* label = GameObject::Create("Revenue", &root.transform());
    // Places the text just under the face. For a size of 100 its centre is 75 below the face's
    // centre and it is 50 high, so its top edge meets the face's bottom edge at 50.
    label->AddComponent<engine::RectTransform>(
        engine::RectTransformDesc{.anchoredPosition = {0.0f, -s * 0.75f}, .sizeDelta = {s * 2.0f, s * 0.5f}});
    popup->revenueText = label->AddComponent<engine::Text>(
        engine::TextDesc{.fontSize = lt::kSmallFont, .color = lt::kText, .raycastTarget = false});
    root.AddComponent<PopupTimeout>()->seconds = seconds;
    // Gets the same seconds as the timeout, so the show lasts as long as the popup stays out;
    // change the two together.
    auto* show = root.AddComponent<look::PopupShow>();
    show->seconds = seconds;
    show->rise = lt::kPopupRise;
  });
}

Template FlyingCoin() {
  return Template("FlyingCoin", [](GameObject& root) {
    root.AddComponent<engine::RectTransform>(engine::RectTransformDesc{.sizeDelta = {56.0f, 56.0f}});
    root.AddComponent<engine::Image>(engine::ImageDesc{
        .sprite = "circle", .color = lt::kCoinEdge, .preserveAspect = true, .raycastTarget = false});
    // The smaller disc leaves a rim of the edge colour, (56 - 44) / 2 = 6 units wide, all round.
    Shape("Face", root.transform(), {0.0f, 0.0f}, {44.0f, 44.0f}, "circle", lt::kCoin);
  });
}

Template PaidCoin() {
  return Template("PaidCoin", [](GameObject& root) {
    // The mesh and its spin sit on a child, so whatever moves the root along its path does not
    // work against the rotation.
    GameObject* coin = GameObject::Create("Coin", &root.transform());
    coin->AddComponent<engine::MeshRenderer>(engine::MeshRendererDesc{.mesh = look::mesh::kCoin});
    // Spins as it flies.
    coin->AddComponent<engine::TweenAnimation>(
        std::vector<engine::TweenClip>{engine::TweenClip{.id = "Spin",
                                                         .kind = engine::TweenClipKind::LocalRotate,
                                                         .to = {0.0f, 360.0f, 0.0f},
                                                         .relative = true,
                                                         .duration = 0.4f,
                                                         .ease = engine::Ease::Linear,
                                                         .loops = -1,
                                                         .playOnStart = true}});
    // Set when the clone is built, so a flight has to end within 1 s. It also ends the endless
    // spin, after about 1 / 0.4 = 2.5 turns.
    engine::Destroy(&root, 1.0f);
  });
}

}  // namespace content::templates
