// The kinds of reaction popup; the key of the popup pools and the argument of every request.
#pragma once

#include <cstdint>

enum class PopupType : std::int32_t {
  Smile = 0,
  Sad = 1,
  Cool = 2,
  Happy = 3,
  Cash = 4,
};

namespace Olvesta {
using ::PopupType;
}
