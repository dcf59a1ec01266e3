#include "content/templates/templates.hpp"

#include "engine/anim/animator.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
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
  Invoke(
      [popup] {
        if (popup) popup->FreePool();
      },
      seconds);
}

namespace {

void Figure(GameObject& root) {
  root.AddComponent<engine::Animator>();
  GameObject* body = GameObject::Create("Body", &root.transform());
  body->transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
  GameObject::Create("Confetti", &root.transform())->AddComponent<engine::ParticleSystem>();
}

}  // namespace

Template WaitingRider() { return Template("WaitingRider", Figure); }
Template LeavingRider() { return Template("LeavingRider", Figure); }

Template TumblingRider() {
  return Template("TumblingRider", [](GameObject& root) {
    root.AddComponent<engine::Animator>();
    GameObject* hips = GameObject::Create("Hips", &root.transform());
    GameObject* spine = GameObject::Create("Spine", &hips->transform());
    spine->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    GameObject::Create("Head", &spine->transform())->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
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
    body->center = {0.0f, 0.9f, 0.0f};
    body->SetEnabled(false);
    auto* agent = root.AddComponent<engine::NavAgent>();
    agent->speed = walkSpeed;
    passenger->agent = agent;
    for (const char* look : {"FBI", "CowBoy", "Boy", "Girl"})
      GameObject::Create(look, &root.transform())->SetActive(false);
    GameObject::Create("Rig", &root.transform())->AddComponent<engine::Animator>();
  });
}

Template Popup(const char* name, float seconds) {
  return Template(name, [seconds](GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Image>();
    auto* popup = root.AddComponent<Olvesta::PopUp>();
    GameObject* label = GameObject::Create("Revenue", &root.transform());
    label->AddComponent<engine::RectTransform>();
    popup->revenueText = label->AddComponent<engine::Text>(engine::TextDesc{.raycastTarget = false});
    root.AddComponent<PopupTimeout>()->seconds = seconds;
  });
}

Template FlyingCoin() {
  return Template("FlyingCoin", [](GameObject& root) {
    root.AddComponent<engine::RectTransform>(engine::RectTransformDesc{.sizeDelta = {48.0f, 48.0f}});
    root.AddComponent<engine::Image>();
  });
}

Template PaidCoin() {
  return Template("PaidCoin", [](GameObject& root) {
    GameObject::Create("Coin", &root.transform());
    engine::Destroy(&root, 1.0f);
  });
}

}  // namespace content::templates
