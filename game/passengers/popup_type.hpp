// The kinds of reaction popup; the key of the popup pools and the argument of every request.
#pragma once

#include <array>
#include <cstdint>

enum class PopupType : std::int32_t {
  Smile = 0,
  Sad = 1,
  Cool = 2,
  Happy = 3,
  Cash = 4,
};

// In declaration order: the pools', the templates' and the event log's name of each kind.
inline constexpr std::array<const char*, 5> kPopupTypeNames = {"Smile", "Sad", "Cool", "Happy", "Cash"};

namespace Olvesta {
using ::PopupType;
}
