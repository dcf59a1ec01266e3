// The transform half of the Utility toolbox: easing a rotation toward a look direction, a target's
// rotation or a fixed rotation, spinning an object about one local axis, and placing a marker at
// the end of a fill bar. The frame step is the engine's (Time::deltaTime, the fixed step inside
// FixedUpdate); slerp factors are clamped to 0..1.
#pragma once

#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Utility {

enum class Axis { X = 0, Y = 1, Z = 2 };

// Eases trans toward looking at target (world up), turned further by the Euler offset. The axis's
// component of the direction is dropped first (Y: a yaw-only look); any other value keeps all
// three. A target at trans's own position leaves the rotation alone.
void LookAt(engine::Transform& trans, const engine::Transform& target, engine::Vec3 offset, float speed,
            Axis axis);
// The same toward a point, without the offset and without the same-position test.
void LookAt(engine::Transform& trans, engine::Vec3 target, float speed, Axis axis);
// Eases trans's rotation toward target.
void LookAt(engine::Transform& trans, engine::Quat target, float speed);
// Eases trans's rotation toward target's rotation turned by the Euler offset.
void FollowRotation(engine::Transform& trans, const engine::Transform& target, engine::Vec3 offset,
                    float speed);

// Advances trans's local angle about axis by frame step x speed (mod 360, sign of the dividend)
// and sets the local rotation to Euler(offset) with that angle added to offset.x or offset.y, or
// replacing offset.z. Any other axis: nothing.
void ObjectRotator(engine::Transform& trans, float speed, Axis axis, engine::Vec3 offset);
// Advances only the local angle about axis, keeping the other two.
void ObjectRotator(engine::Transform& trans, float speed, Axis axis);

// Puts edgeRect at the end of a bar filled to fillAmount, endMargin short of it: along x for X
// (width of fillAmountImage's rectangle), along y for Y (its height). Any other axis: nothing.
void FollowAnchoredPosition(engine::RectTransform& edgeRect, float fillAmount,
                            const engine::RectTransform& fillAmountImage, float endMargin, Axis axis);

}  // namespace Utility
