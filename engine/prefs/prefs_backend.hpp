// Where the store's text lives between runs. A back end only moves whole texts: it reads the
// stored text once at start, replaces it whole on every save, and can put unusable data aside.
// The encoding is the store's business (prefs_codec.hpp), so a new place (the browser's local
// storage) needs only these four functions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PrefsReadResult {
  enum class Status { Nothing, Loaded, Unreadable };
  Status status = Status::Nothing;
  std::string text;   // when Loaded
  std::string error;  // when Unreadable: why
};

// Outcome of a write or a set-aside: ok, and a detail (the reason of a failure, or where the
// data was put aside).
struct PrefsIoResult {
  bool ok = false;
  std::string detail;
};

class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  // How log lines name this place, e.g. "file '/home/a/holdline/profile.json'".
  virtual std::string Describe() const = 0;
  virtual PrefsReadResult Read() = 0;
  // Replaces the stored text whole; on failure the previous text stays intact. Once it returns,
  // the text survives a killed process and, where the place can tell, a power cut.
  virtual PrefsIoResult Write(std::string_view text) = 0;
  // True when Write waits for a disk: the store then writes off the frame, on a thread of its own
  // (see prefs_writer.hpp), so Write must not touch anything but the back end itself.
  virtual bool WaitsOnTheDisk() const { return false; }
  // Moves the stored data out of the way, kept for inspection; detail says where it went.
  virtual PrefsIoResult SetAside() = 0;
};

// Keeps the text in memory: the default, and for tests. Engines given the same storage see each
// other's saves, which is how a test plays a restart without a disk.
class MemoryPrefsBackend final : public PrefsBackend {
 public:
  using Storage = std::shared_ptr<std::optional<std::string>>;

  explicit MemoryPrefsBackend(Storage storage = nullptr)
      : storage_(storage ? std::move(storage) : std::make_shared<std::optional<std::string>>()) {}

  const Storage& storage() const { return storage_; }

  std::string Describe() const override { return "memory"; }
  PrefsReadResult Read() override;
  PrefsIoResult Write(std::string_view text) override;
  PrefsIoResult SetAside() override;

 private:
  Storage storage_;
  std::optional<std::string> asideText_;
};

}  // namespace engine
