#include "engine/prefs/prefs_file_backend.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/bounded_file.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + temporary in release builds.
std::string Quoted(const fs::path& p) {
  std::string out = "'";
  out += p.string();
  out += '\'';
  return out;
}
std::string ErrnoText(int err) { return std::strerror(err); }

// Writes all of text to fd, riding out interrupted and partial writes.
bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A file system that cannot sync (EINVAL) keeps what it has as well as it can; any other failure
// means the text may not be on the disk.
bool Synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// Makes the rename itself durable; a failure here loses nothing already written.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FilePrefsBackend::FilePrefsBackend(fs::path path) : path_(std::move(path)) {}

fs::path FilePrefsBackend::TempPath() const {
  fs::path tmp = path_;
  tmp += ".tmp";
  return tmp;
}

std::string FilePrefsBackend::Describe() const { return "file " + Quoted(path_); }

PrefsReadResult FilePrefsBackend::Read() {
  std::error_code ec;
  fs::remove(TempPath(), ec);  // left by a save that was cut short; the file itself is whole

  BoundedRead read = ReadBoundedFile(path_, kMaxStoreBytes);
  if (read.status == BoundedRead::Status::Missing) return {};
  if (!read.ok()) return {PrefsReadResult::Status::Unreadable, {}, std::move(read.error)};
  return {PrefsReadResult::Status::Loaded, std::move(read.text), {}};
}

PrefsIoResult FilePrefsBackend::Write(std::string_view text) {
  const fs::path tmp = TempPath();
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return {false, "cannot create " + Quoted(tmp) + ": " + ErrnoText(errno)};

  const auto fail = [&](const std::string& what) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return PrefsIoResult{false, what + " " + Quoted(tmp) + ": " + ErrnoText(err)};
  };
  if (!WriteAll(fd, text)) return fail("cannot write");
  // Before the rename: otherwise a power cut could keep the new name and lose its contents.
  if (!Synced(fd)) return fail("cannot sync");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return {false, "cannot close " + Quoted(tmp) + ": " + ErrnoText(err)};
  }
  if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return {false, "cannot rename " + Quoted(tmp) + " to " + Quoted(path_) + ": " + ErrnoText(err)};
  }
  SyncFolder(path_.parent_path());
  return {true, {}};
}

PrefsIoResult FilePrefsBackend::SetAside() {
  std::error_code ec;
  for (int n = 1; n <= 1000; ++n) {
    fs::path aside = path_;
    aside += ".damaged";
    if (n > 1) aside += '.' + std::to_string(n);
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(path_, aside, ec);
    if (ec) return {false, ec.message()};
    return {true, Quoted(aside)};
  }
  return {false, "every \".damaged\" name is taken"};
}

}  // namespace engine
