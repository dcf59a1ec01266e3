// A handle on a progress image: anything with a fill amount 0..1, such as the UI's image. It is
// type-erased so that timers and bars need not know the image class, and it reads as absent once
// the image is destroyed.
//
//   FillImage ring = FillImage::Of(image);   // image: a pointer to a component with `fillAmount`
//   ring.SetFill(0.5f);
#pragma once

#include <functional>
#include <memory>

#include "engine/core/ref.hpp"

namespace holdline {

class FillImage {
 public:
  FillImage() = default;

  // Wraps an image with a public `fillAmount` field, or with fillAmount() and SetFillAmount(float).
  template <class Image>
  static FillImage Of(Image* image) {
    FillImage out;
    if (!image) return out;
    if constexpr (std::is_base_of_v<engine::Lifetime, Image>) out.life_ = image->Life();
    if constexpr (requires { image->fillAmount = 0.0f; }) {
      out.get_ = [image] { return static_cast<float>(image->fillAmount); };
      out.set_ = [image](float v) { image->fillAmount = v; };
    } else {
      out.get_ = [image] { return image->fillAmount(); };
      out.set_ = [image](float v) { image->SetFillAmount(v); };
    }
    return out;
  }

  // True while there is an image and it has not been destroyed.
  bool alive() const { return get_ && (!life_ || life_->alive); }
  float fill() const { return alive() ? get_() : 0.0f; }
  // Clamped to 0..1; does nothing when the image is gone.
  void SetFill(float value) const {
    if (alive()) set_(value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value);
  }

 private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  std::shared_ptr<engine::LifeToken> life_;
};

}  // namespace holdline
