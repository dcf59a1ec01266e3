/*
 * Turns a path into the file's text or a reason for having none. It opens first and then checks
 * type and size on the open descriptor, so the checks concern the very file that is read, even if
 * the name is given to another one meanwhile.
 */
#include "engine/core/bounded_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

BoundedRead Refused(std::string why) { return {BoundedRead::Status::Refused, {}, std::move(why)}; }

}  // namespace

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // Non-blocking, so a FIFO with no writer cannot hold the open; it is refused just after.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    if (err == ENOENT || err == ENOTDIR) return {BoundedRead::Status::Missing, {}, "no such file"};
    return Refused(std::string("cannot open: ") + std::strerror(err));
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Refused(std::string("cannot stat: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Refused(std::string("not a regular file (") + KindOf(info.st_mode) + ")");
  // The sign is tested before the cast, which would turn a negative size into a huge one. A size
  // equal to maxBytes is accepted.
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes)
    return Refused("larger than " + std::to_string(maxBytes) + " bytes");

  std::string text;
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // One byte past the limit is asked for, so a file that grew since fstat is still caught.
  char extra = 0;
  while (true) {
    char* into = got < text.size() ? text.data() + got : &extra;
    const std::size_t want = got < text.size() ? text.size() - got : 1;
    const ssize_t n = ::read(fd, into, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refused(std::string("read error: ") + std::strerror(errno));
    }
    if (n == 0) break;
    if (got >= text.size()) return Refused("changed while being read");
    got += static_cast<std::size_t>(n);
  }
  // A file that shrank ends early: with 10 bytes expected and 6 read, the text is cut to 6.
  text.resize(got);
  return {BoundedRead::Status::Read, std::move(text), {}};
}

}  // namespace engine
