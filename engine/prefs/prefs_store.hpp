// The persistent key-value store: string keys, each holding one 32-bit int, 32-bit float or
// string. It is an engine system (Engine::System<PrefsStore>()); Prefs (prefs.hpp) is the static
// face the game uses.
//
// Every change marks the store dirty; at the end of a frame that changed it the whole store is
// encoded and handed to its writer (prefs_writer.hpp), which writes it through the back end - off
// the frame when the back end waits on a disk. Save and shutdown wait until it is written. A failed
// write is logged (once per run of failures with the same cause) and handed over again at the end
// of every frame until it succeeds. Without configuration the store keeps its text in memory;
// UseFile(path) makes it persistent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_backend.hpp"
#include "engine/prefs/prefs_value.hpp"
#include "engine/prefs/prefs_writer.hpp"

namespace engine {

class PrefsStore final : public EngineSystem {
 public:
  PrefsStore();
  ~PrefsStore() override;  // writes pending changes one last time and waits for the writer

  // Switches to the file at path and loads it, replacing whatever the store held (writes already
  // handed over finish first, in the old place). A damaged or
  // unreadable file is moved aside with one log line and the store starts empty.
  void UseFile(const std::filesystem::path& path);
  // Same with any back end (the browser's local storage, a shared memory text in tests).
  void UseBackend(std::unique_ptr<PrefsBackend> backend);
  PrefsBackend& backend() { return *backend_; }

  // Reads return the default when the key is absent or holds another type.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // Writes replace the key's value whatever type it held.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes now if anything changed and waits until it is written; false when the write failed (it
  // is retried next frame).
  bool Save();
  // Waits until every snapshot already handed to the writer is written or has failed, and reports
  // the outcomes as the end of a frame does. Changes made since the last frame's end stay pending.
  void WaitUntilWritten();
  // True while a change is not known to be written: not yet handed over, being written, or failed.
  // A write finished off the frame is known at the next frame's end (or WaitUntilWritten).
  bool dirty() const { return dirty_ || written_ < handedOver_; }
  std::size_t size() const { return values_.size(); }
  // Moves whenever any store's values change (or a store comes or goes): a reader that shows a
  // stored value every frame reads it again only when this moved.
  static std::uint64_t ChangeClock() { return changeClock_; }
  const PrefsMap& values() const { return values_; }

  void EndOfFrame() override;

 private:
  void Load();
  PrefsMap::const_iterator Find(std::string_view key) const;
  void Put(std::string_view key, PrefsValue value);
  void HandOver();
  void Collect();

  void Changed() {
    dirty_ = true;
    ++changeClock_;
  }

  inline static std::uint64_t changeClock_ = 0;
  PrefsMap values_;
  std::unique_ptr<PrefsBackend> backend_;
  std::unique_ptr<PrefsWriter> writer_;  // writes through backend_, so it goes first
  bool dirty_ = false;           // changed since the last hand-over, or the newest write failed
  std::uint64_t handedOver_ = 0;  // the newest snapshot handed to the writer
  std::uint64_t written_ = 0;     // the newest snapshot known to be written
  std::vector<PrefsWriteOutcome> outcomes_;  // reused, so collecting does not allocate
  int failedWrites_ = 0;  // in a row; the first of a run is logged, and the recovery
  std::string lastError_;
};

}  // namespace engine
