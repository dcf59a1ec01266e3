/*
 * Keeps the most recent service calls in memory and, while a file is open, appends each to it as a
 * line of JSON. Record masks the arguments first, and both the file line and the stored call are
 * built from that masked copy. Lines, Count and Find read only the memory log, so calls that have
 * dropped out of it are no longer found.
 */
#include "engine/services/service_log.hpp"

#include <algorithm>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
std::int64_t CurrentFrame() {
  Engine* e = Engine::Current();
  return e ? e->time().frameCount : 0;
}

bool Matches(const ServiceCall& c, std::string_view service, std::string_view call, std::string_view name) {
  if (c.service != service || c.call != call) return false;
  // An empty name matches every call of that operation; otherwise args must hold a string "name"
  // equal to it.
  if (name.empty()) return true;
  const auto it = c.args.find("name");
  return it != c.args.end() && it->is_string() && it->get_ref<const std::string&>() == name;
}
}  // namespace

std::string ServiceCall::ToString() const { return service + "." + call + " " + args.dump(); }

void ServiceLog::AddSecret(std::string_view value, std::string label) {
  if (value.size() < 8) return;
  // Registering a value again only changes its label, so the order by length still holds.
  for (auto& s : secrets_)
    if (s.value == value) {
      s.label = std::move(label);
      return;
    }
  secrets_.push_back({std::string(value), std::move(label)});
  // Longer secrets first, so one that contains another is masked whole.
  std::stable_sort(secrets_.begin(), secrets_.end(),
                   [](const Secret& a, const Secret& b) { return a.value.size() > b.value.size(); });
}

std::string ServiceLog::Mask(std::string text) const {
  for (const auto& s : secrets_) {
    // The search resumes after the inserted label, so a label containing its own secret cannot
    // loop forever. With a 9-character label put in at 5, it goes on from 14.
    for (std::size_t at = text.find(s.value); at != std::string::npos;
         at = text.find(s.value, at + s.label.size()))
      text.replace(at, s.value.size(), s.label);
  }
  return text;
}

void ServiceLog::MaskJson(ServiceArgs& j) const {
  if (j.is_string()) {
    j = Mask(j.get<std::string>());
  } else if (j.is_structured()) {
    // Objects and arrays are walked to any depth; numbers and booleans are left as they are.
    for (auto& item : j) MaskJson(item);
  }
}

void ServiceLog::Record(std::string_view service, std::string_view call, ServiceArgs args) {
  if (!secrets_.empty()) MaskJson(args);
  ServiceCall c{CurrentFrame(), std::string(service), std::string(call), std::move(args)};
  if (file_.is_open()) {
    const ServiceArgs line = {{"frame", c.frame}, {"service", c.service}, {"call", c.call}, {"args", c.args}};
    file_ << line.dump() << '\n';
    file_.flush();
    // Flushing after each line makes a failed write show here, on the call that caused it.
    if (!file_) {
      log::Warning("Services: writing the call log failed; calls are kept in memory only");
      file_.close();
      fileFailed_ = true;
    }
  }
  // At 1000 calls the oldest makes room for the new one.
  if (calls_.size() == kCapacity) calls_.pop_front();
  calls_.push_back(std::move(c));
}

bool ServiceLog::UseFile(const std::filesystem::path& path) {
  file_.close();
  path_ = path;
  fileFailed_ = false;
  if (path.empty()) return true;
  std::error_code ec;
  // An error from creating the folder is not checked, because opening the file then fails and is
  // reported below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  file_.open(path, std::ios::app);
  if (!file_.is_open()) {
    log::Warning("Services: cannot open the call log " + path.string() + "; calls are kept in memory only");
    fileFailed_ = true;
    return false;
  }
  return true;
}

std::vector<std::string> ServiceLog::Lines(std::string_view service) const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (service.empty() || c.service == service) out.push_back(c.ToString());
  return out;
}

int ServiceLog::Count(std::string_view service, std::string_view call, std::string_view name) const {
  return static_cast<int>(std::count_if(
      calls_.begin(), calls_.end(), [&](const ServiceCall& c) { return Matches(c, service, call, name); }));
}

// Returns the oldest match; the pointer holds until that call is dropped or the log is cleared.
const ServiceCall* ServiceLog::Find(std::string_view service, std::string_view call,
                                    std::string_view name) const {
  for (const auto& c : calls_)
    if (Matches(c, service, call, name)) return &c;
  return nullptr;
}

}  // namespace engine
