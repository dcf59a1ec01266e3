// TweenAnimation: a component holding authored tween clips that game code replays by id
// ("Pop" for a label that pops, "Shake" for a refused purchase, "Move"/"Off" for a door).
//
// Several clips may share an id; they play together. A clip starts from its start values every
// time it is restarted: those captured the first time it played (default), its authored from
// values, or whatever the target holds at the moment. Playing a clip stops this component's
// clips of other ids that drive the same part of the same target (a door's "Off" stops "Move").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

enum class TweenClipKind : std::uint8_t { Move, LocalMove, Jump, LocalJump, Rotate, LocalRotate, Scale };

enum class ClipStart : std::uint8_t {
  FirstPlay,  // the target's values when the clip first played
  Authored,   // the clip's from values
  Current,    // the target's values whenever it plays
};

struct TweenClip {
  std::string id{};
  TweenClipKind kind = TweenClipKind::Scale;
  Ref<Transform> target{};  // absent: the component's own transform
  Vec3 to{1.0f};            // position, Euler degrees or scale
  bool relative = false;    // to is added to the start values
  ClipStart start = ClipStart::FirstPlay;
  Vec3 from{0.0f};  // with ClipStart::Authored
  float duration = 0.25f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // cycles in all; -1 forever
  LoopType loopType = LoopType::Restart;
  bool snapping = false;
  float jumpHeight = 1.0f;  // jump kinds
  int jumps = 1;
  bool playOnStart = false;
};

class TweenAnimation : public Component {
 public:
  TweenAnimation() = default;
  explicit TweenAnimation(std::vector<TweenClip> clips);

  // Adds a clip; bad values are logged and replaced by safe ones.
  void AddClip(TweenClip clip);
  const std::vector<TweenClip>& clips() const { return clips_; }
  bool HasClip(std::string_view id) const;

  // Plays the clips of this id from their start values, even when they are playing. An unknown
  // id logs one line and does nothing.
  void Restart(std::string_view id);
  // Plays the clips of this id that are not playing.
  void Play(std::string_view id);
  // Stops them where they are.
  void Stop(std::string_view id);
  void StopAll();
  bool IsPlaying(std::string_view id) const;

  // Raised with the clip's id when a clip plays to its end.
  Event<const std::string&> completed;

  void Start() override;
  void OnDestroy() override;

 private:
  struct Playing {
    Tween tween;
    std::optional<Vec3> firstStart;
  };
  enum class Channel { Position, Rotation, Scale };
  static Channel ChannelOf(TweenClipKind kind);

  bool Known(std::string_view id, const char* action) const;
  void PlayClip(std::size_t index);
  Transform* TargetOf(const TweenClip& clip) const;
  Vec3 CurrentValue(const TweenClip& clip, const Transform& target) const;

  std::vector<TweenClip> clips_;
  std::vector<Playing> playing_;  // one per clip
};

}  // namespace engine
