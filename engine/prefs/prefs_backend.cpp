/*
 * An empty optional in the shared storage stands for nothing stored.
 */
#include "engine/prefs/prefs_backend.hpp"

namespace engine {

PrefsReadResult MemoryPrefsBackend::Read() {
  if (!storage_->has_value()) return {};
  return {PrefsReadResult::Status::Loaded, **storage_, {}};
}

PrefsIoResult MemoryPrefsBackend::Write(std::string_view text) {
  *storage_ = std::string(text);
  return {true, {}};
}

PrefsIoResult MemoryPrefsBackend::SetAside() {
  asideText_ = std::move(*storage_);
  // After the move the optional still holds a string; reset makes Read report Nothing.
  storage_->reset();
  return {true, "memory (set aside)"};
}

}  // namespace engine
