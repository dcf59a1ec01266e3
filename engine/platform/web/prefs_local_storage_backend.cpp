#include "engine/platform/web/prefs_local_storage_backend.hpp"

#include <emscripten.h>

#include <utility>

// The JS side keeps the last value read or the last error in one slot, so C++ can size its
// buffer before copying (no allocation on the JS side). Results: 0 absent, 1 value, 2 error.
// NOLINTBEGIN
EM_JS(int, holdline_storage_get, (const char* key), {
  try {
    const value = globalThis.localStorage.getItem(UTF8ToString(key));
    Module.holdlineStorageSlot = value;
    return value === null ? 0 : 1;
  } catch (e) {
    Module.holdlineStorageSlot = String(e && e.name ? e.name + ": " + e.message : e);
    return 2;
  }
});
EM_JS(int, holdline_storage_slot_size, (), {
  return lengthBytesUTF8(Module.holdlineStorageSlot || "") + 1;
});
EM_JS(void, holdline_storage_slot_copy, (char* out, int size), {
  stringToUTF8(Module.holdlineStorageSlot || "", out, size);
  Module.holdlineStorageSlot = null;
});
// 1 when written; 0 with the error in the slot.
EM_JS(int, holdline_storage_set, (const char* key, const char* text, int size), {
  try {
    globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, size));
    return 1;
  } catch (e) {
    Module.holdlineStorageSlot = String(e && e.name ? e.name + ": " + e.message : e);
    return 0;
  }
});
EM_JS(int, holdline_storage_remove, (const char* key), {
  try {
    globalThis.localStorage.removeItem(UTF8ToString(key));
    return 1;
  } catch (e) {
    Module.holdlineStorageSlot = String(e && e.name ? e.name + ": " + e.message : e);
    return 0;
  }
});
// 0 when the page may use local storage at all; 2 with why not in the slot.
EM_JS(int, holdline_storage_probe, (), {
  try {
    const storage = globalThis.localStorage;
    if (!storage) {
      Module.holdlineStorageSlot = "this browser has no local storage";
      return 2;
    }
    storage.getItem("holdline.probe");
    return 0;
  } catch (e) {
    Module.holdlineStorageSlot = String(e && e.name ? e.name + ": " + e.message : e);
    return 2;
  }
});
// NOLINTEND

namespace engine {

namespace {


std::string TakeSlot() {
  std::string text(static_cast<std::size_t>(holdline_storage_slot_size()), '\0');
  holdline_storage_slot_copy(text.data(), static_cast<int>(text.size()));
  text.pop_back();  // the terminating zero
  return text;
}

}  // namespace

std::string LocalStorageProblem() { return holdline_storage_probe() == 0 ? std::string() : TakeSlot(); }

LocalStoragePrefsBackend::LocalStoragePrefsBackend(std::string key) : key_(std::move(key)) {}

std::string LocalStoragePrefsBackend::Describe() const { return "local storage key '" + key_ + "'"; }

namespace {
constexpr const char* kNoKey = "no local storage key was given";
}  // namespace

PrefsReadResult LocalStoragePrefsBackend::Read() {
  if (key_.empty()) return {PrefsReadResult::Status::Unreadable, {}, kNoKey};
  switch (holdline_storage_get(key_.c_str())) {
    case 0:
      return {};
    case 1:
      return {PrefsReadResult::Status::Loaded, TakeSlot(), {}};
    default:
      return {PrefsReadResult::Status::Unreadable, {}, TakeSlot()};
  }
}

PrefsIoResult LocalStoragePrefsBackend::Write(std::string_view text) {
  if (key_.empty()) return {false, kNoKey};
  const std::string owned(text);  // UTF8ToString needs no zero, but the pointer must stay valid
  if (holdline_storage_set(key_.c_str(), owned.data(), static_cast<int>(owned.size())) == 1) return {true, {}};
  return {false, TakeSlot()};
}

PrefsIoResult LocalStoragePrefsBackend::SetAside() {
  if (key_.empty()) return {false, kNoKey};
  const int found = holdline_storage_get(key_.c_str());
  if (found == 0) return {false, "nothing is stored there"};
  if (found == 2) {
    // Storage refused to read: nothing can be copied, and the next save replaces the key.
    return {false, TakeSlot()};
  }
  const std::string damaged = TakeSlot();
  for (int n = 1; n <= 1000; ++n) {
    std::string aside = key_ + ".damaged";
    if (n > 1) aside += '.' + std::to_string(n);
    const int taken = holdline_storage_get(aside.c_str());
    if (taken != 0) {
      TakeSlot();  // drop what was read
      if (taken == 2) return {false, "cannot read key '" + aside + "'"};
      continue;
    }
    if (holdline_storage_set(aside.c_str(), damaged.data(), static_cast<int>(damaged.size())) != 1)
      return {false, "cannot write key '" + aside + "' (" + TakeSlot() + ")"};
    if (holdline_storage_remove(key_.c_str()) != 1) return {false, "cannot remove the key (" + TakeSlot() + ")"};
    return {true, "local storage key '" + aside + "'"};
  }
  return {false, "every \".damaged\" key is taken"};
}

}  // namespace engine
