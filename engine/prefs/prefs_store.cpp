/*
 * Keeps typed values in memory and gets them to a back end as whole encoded snapshots. Changes go
 * through Put or the deletes, which mark the store dirty and move the change clock. The end of a
 * frame first collects what became of earlier writes, then encodes the map and hands it over if it
 * is dirty. Collect closes the loop: a success raises written_, and a failure of the newest
 * snapshot marks the store dirty again.
 */
#include "engine/prefs/prefs_store.hpp"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/outside_text.hpp"
#include "engine/prefs/prefs_codec.hpp"
#include "engine/prefs/prefs_file_backend.hpp"
#include "engine/prefs/utf8.hpp"

namespace engine {

namespace {

// The type counts as part of the value: int 1 and float 1.0 differ, so setting one over the other
// is a change.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))  // bitwise, so NaN and -0 count as set once
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Keys and strings must come back byte for byte after a restart, so the store holds only what
// JSON can carry: valid UTF-8.
std::string CheckedText(std::string_view text, std::string_view what, std::string_view key) {
  if (utf8::IsValid(text)) return std::string(text);
  std::string repaired = utf8::Repaired(text);
  log::Warning("Prefs: " + std::string(what) + " of key " + QuotedOutsideText(key) +
               " is not valid UTF-8; storing it with U+FFFD in place of the bad bytes");
  return repaired;
}

}  // namespace

PrefsStore::PrefsStore()
    : backend_(std::make_unique<MemoryPrefsBackend>()), writer_(std::make_unique<PrefsWriter>(*backend_, false)) {
  ++changeClock_;
}

PrefsStore::~PrefsStore() {
  Save();
  // Joins the writing thread, if one was started, while the back end it writes through still
  // exists.
  writer_.reset();
  ++changeClock_;
}

void PrefsStore::UseFile(const std::filesystem::path& path) {
  if (path.empty()) {
    log::Error("Prefs: UseFile was given an empty path; the store stays in " + backend_->Describe());
    return;
  }
  UseBackend(std::make_unique<FilePrefsBackend>(path));
}

void PrefsStore::UseBackend(std::unique_ptr<PrefsBackend> backend) {
  if (!backend) {
    log::Error("Prefs: UseBackend was given no back end; the store stays in " + backend_->Describe());
    return;
  }
  // The order matters: outcomes are collected while backend_ still names the place they belong to,
  // and the old writer goes before the back end it holds by reference. Changes not yet handed over
  // are dropped by Load.
  WaitUntilWritten();
  writer_.reset();
  backend_ = std::move(backend);
  writer_ = std::make_unique<PrefsWriter>(*backend_, backend_->WaitsOnTheDisk());
  Load();
}

void PrefsStore::Load() {
  ++changeClock_;
  values_.clear();
  dirty_ = false;
  // The new writer numbers its snapshots from 1 again. A written_ of 7 kept from the old one would
  // make dirty() report snapshot 1 as written before it was.
  handedOver_ = written_ = 0;
  failedWrites_ = 0;
  lastError_.clear();
  const PrefsReadResult read = backend_->Read();
  std::string problem;
  if (read.status == PrefsReadResult::Status::Nothing) return;
  if (read.status == PrefsReadResult::Status::Unreadable) {
    problem = "unreadable (" + read.error + ")";
  } else {
    std::string error;
    if (DecodePrefs(read.text, values_, error)) return;
    problem = "damaged (" + error + ")";
  }
  // The store is empty here but not dirty, so nothing is written to the old place until a value
  // changes.
  const PrefsIoResult aside = backend_->SetAside();
  log::Error("Prefs: " + backend_->Describe() + " is " + problem + "; " +
             (aside.ok ? "moved it aside to " + aside.detail
                       : "could not move it aside (" + aside.detail + "), the next save replaces it") +
             "; starting from an empty store");
}

PrefsMap::const_iterator PrefsStore::Find(std::string_view key) const {
  // The map's transparent comparison takes the view as it is, so a hit builds no string.
  const auto it = values_.find(key);
  // A key that is not valid UTF-8 was stored repaired; only a miss needs the check.
  if (it != values_.end() || utf8::IsValid(key)) return it;
  return values_.find(utf8::Repaired(key));
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = Find(key);
  if (it == values_.end()) return defaultValue;
  // Types are never converted: an int 3 read through GetFloat gives the default.
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = Find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = Find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  // Repairing comes before Put, so setting the same malformed text twice compares equal the second
  // time and causes no write.
  Put(key, CheckedText(value, "the value", key));
}

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = Find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Changed();
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Changed();
}

void PrefsStore::Put(std::string_view key, PrefsValue value) {
  // Recurses once at most, since the repaired name is valid. Names that differ only in their bad
  // bytes can end up as the same key.
  if (!utf8::IsValid(key)) return Put(CheckedText(key, "the name", key), std::move(value));
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // An equal value leaves both the dirty flag and the change clock alone, so setting the same
    // value every frame costs no writes.
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  }
  Changed();
}

bool PrefsStore::Save() {
  // Settles earlier hand-overs first. If the newest of them failed, dirty_ is set again and the
  // block below retries it within this same call.
  WaitUntilWritten();
  if (dirty_) {
    HandOver();
    WaitUntilWritten();
  }
  return !dirty();
}

void PrefsStore::WaitUntilWritten() {
  writer_->Wait();
  Collect();
}

void PrefsStore::EndOfFrame() {
  // Collecting before the hand-over lets a failure found now go out again in this frame rather
  // than the next.
  Collect();
  if (dirty_) HandOver();
  if (!writer_->offTheFrame()) Collect();  // written already: its outcome belongs to this frame
}

void PrefsStore::HandOver() {
  // Encoding happens on the calling thread and the writer gets its own text, so the map needs no
  // lock. dirty_ is cleared before the outcome is collected, otherwise a failed write's mark would
  // be lost.
  handedOver_ = writer_->HandOver(EncodePrefs(values_));
  dirty_ = false;
}

void PrefsStore::Collect() {
  writer_->TakeOutcomes(outcomes_);
  for (const PrefsWriteOutcome& outcome : outcomes_) {
    const PrefsIoResult& result = outcome.result;
    if (result.ok) {
      if (failedWrites_ > 0)
        log::Info("Prefs: saved to " + backend_->Describe() + " after " + std::to_string(failedWrites_) +
                  " failed attempts");
      // Each snapshot holds the whole store, so a later one covers those skipped before it: if 4
      // was replaced by 5, success of 5 alone brings written_ level with handedOver_.
      written_ = std::max(written_, outcome.snapshot);
      failedWrites_ = 0;
      lastError_.clear();
      continue;
    }
    // One line per run of failures with the same cause.
    if (failedWrites_ == 0 || result.detail != lastError_)
      log::Error("Prefs: cannot save to " + backend_->Describe() + " (" + result.detail +
                 "); keeping the changes and trying again next frame");
    ++failedWrites_;
    lastError_ = result.detail;
    // A newer snapshot on its way holds these changes too; otherwise they go again.
    if (outcome.snapshot == handedOver_) dirty_ = true;
  }
}

}  // namespace engine
