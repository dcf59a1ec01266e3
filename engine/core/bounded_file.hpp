// Reading a file named from outside without trusting it: only a regular file is read (a folder,
// a FIFO, a device such as /dev/zero is refused without blocking), and never more than a stated
// number of bytes, so a wrong name costs one clear message instead of a hang or all the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct BoundedRead {
  enum class Status { Read, Missing, Refused };
  Status status = Status::Missing;
  std::string text;   // when Read
  std::string error;  // when Missing or Refused: why, e.g. "not a regular file (a folder)"
  bool ok() const { return status == Status::Read; }
};

// Reads the whole of path if it is a regular file of at most maxBytes.
BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
