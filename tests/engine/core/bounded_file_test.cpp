// Files named from outside: only regular files are read, never beyond the limit, never blocking.
#include "engine/core/bounded_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named from the process id and the test name, so that tests
// running side by side do not share files.
class BoundedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("holdline_bounded_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left; mkfifo, for one, fails
    // when its path already exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(BoundedFileTest, ARegularFileWithinTheLimitIsReadWhole) {
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read.
  std::ofstream(folder / "a.txt", std::ios::binary) << "hold 1 2\n";
  // The text is 9 bytes long and the limit is 9: a file exactly at the limit is still accepted.
  const engine::BoundedRead r = engine::ReadBoundedFile(folder / "a.txt", 9);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.text, "hold 1 2\n");
}

TEST_F(BoundedFileTest, WhatCannotBeReadSaysWhyWithoutReadingIt) {
  // One byte more than the limit of 10 used below.
  std::ofstream(folder / "big.txt", std::ios::binary) << std::string(11, 'x');
  // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    engine::BoundedRead::Status status;
    std::string error;
  };
  // /dev/zero has no end, so it must be refused by its kind and not by counting bytes.
  const Case cases[] = {
      {folder / "absent", engine::BoundedRead::Status::Missing, "no such file"},
      {folder, engine::BoundedRead::Status::Refused, "not a regular file (a folder)"},
      {folder / "fifo", engine::BoundedRead::Status::Refused, "not a regular file (a pipe)"},
      {"/dev/zero", engine::BoundedRead::Status::Refused, "not a regular file (a character device)"},
      {folder / "big.txt", engine::BoundedRead::Status::Refused, "larger than 10 bytes"},
  };
  for (const Case& c : cases) {
    const engine::BoundedRead r = engine::ReadBoundedFile(c.path, 10);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
    EXPECT_TRUE(r.text.empty());
  }
}

}  // namespace
