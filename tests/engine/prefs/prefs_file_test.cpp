// The store kept in a file: restarts, damaged files, failed writes, atomic saves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/prefs/prefs_file_backend.hpp"
#include "tests/engine/prefs/prefs_fixture.hpp"

using namespace engine;
using holdline::testing::RunOnFile;

namespace {

// Checks that preferences kept in a file come back unchanged after a restart, and that a bad file
// or a failing disk costs neither the start nor later saves. Each RunOnFile call is one run of the
// engine on a given path, so two calls in a row act as a restart, and the second reads what the
// first wrote. Inside a run, a change is written when a frame ends or at shutdown, so tests step a
// frame and call WaitUntilWritten before they look at the folder. The log belongs to the test and
// gathers lines over its runs.
class PrefsFileTest : public holdline::testing::PrefsFileTest {};

TEST_F(PrefsFileTest, ValuesSurviveARestart) {
  RunOnFile(file, [](HeadlessDriver& d) {
    Prefs::SetInt("LevelNumber", 4);
    Prefs::SetInt("min", std::numeric_limits<std::int32_t>::min());
    Prefs::SetInt("max", std::numeric_limits<std::int32_t>::max());
    Prefs::SetFloat("CurrentSpeed", 12.75f);
    Prefs::SetFloat("tenth", 0.1f);
    Prefs::SetFloat("negzero", -0.0f);
    Prefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    Prefs::SetFloat("big", std::numeric_limits<float>::max());
    Prefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    // JSON has no number for infinity or NaN, so these two show that such floats still make the
    // trip.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetString("Pos", R"({"x":1.0,"y":5.0})");
    d.Step();
  });
  RunOnFile(file, [](HeadlessDriver&) {
    EXPECT_EQ(Prefs::GetInt("LevelNumber"), 4);
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Prefs::GetFloat("CurrentSpeed"), 12.75f);
    EXPECT_EQ(Prefs::GetFloat("tenth"), 0.1f);
    // -0.0f == 0.0f is true, so only the sign bit can tell that the sign was kept. The default
    // 1.0f is positive, so a missing key fails too.
    EXPECT_TRUE(std::signbit(Prefs::GetFloat("negzero", 1.0f)));
    EXPECT_EQ(Prefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Prefs::GetFloat("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(Prefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("Pos"), R"({"x":1.0,"y":5.0})");
    EXPECT_EQ(Prefs::GetInt("CurrentSpeed", -1), -1);  // still a float after the trip
    // Three ints, seven floats and one string: 11 keys, with none lost or added.
    EXPECT_EQ(Prefs::Store().size(), 11u);
  });
}

TEST_F(PrefsFileTest, AnyUtf8AndEmptyTextRoundTripsAsKeyAndValue) {
  // The text with a nul inside is built with its length, 3 + 1 + 6 = 10, because a plain literal
  // would stop at the nul.
  const std::string texts[] = {
      "",
      "plain",
      "Grüße, çà et là",
      "日本語のテキスト",
      "bus \xF0\x9F\x9A\x8C and coin \xF0\x9F\xAA\x99",
      "quote \" backslash \\ slash / newline \n tab \t",
      std::string("nul\0inside", 10),
      "\x7F control \x01\x1F",
      std::string(5000, 'z'),
  };
  RunOnFile(file, [&](HeadlessDriver& d) {
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      Prefs::SetString("value" + std::to_string(i), texts[i]);
      // The text is the key here, the empty one included. The stored index is 0 or more, so the
      // default -1 on reading back can only mean that the key was lost.
      Prefs::SetInt(texts[i], static_cast<int>(i));
    }
    d.Step();
  });
  RunOnFile(file, [&](HeadlessDriver&) {
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Prefs::GetString("value" + std::to_string(i), "absent"), texts[i]);
      EXPECT_EQ(Prefs::GetInt(texts[i], -1), static_cast<int>(i));
    }
  });
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PrefsFileTest, NothingIsWrittenBeforeAFrameEndsAndPendingChangesAreWrittenAtShutdown) {
  RunOnFile(file, [&](HeadlessDriver& d) {
    d.Step();
    Prefs::Store().WaitUntilWritten();
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing changed
    Prefs::SetInt("Coins", 3);
    // Waiting does not itself start a save: the change is still pending, as no frame has ended
    // since it was made.
    Prefs::Store().WaitUntilWritten();
    EXPECT_FALSE(std::filesystem::exists(file));
    d.Step();
    Prefs::Store().WaitUntilWritten();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(Prefs::Store().dirty());
    // No step follows, so only the shutdown can write this. If it did not, the next run would read
    // 3 instead of 4.
    Prefs::SetInt("Coins", 4);  // changed after the last frame
  });
  RunOnFile(file, [](HeadlessDriver&) { EXPECT_EQ(Prefs::GetInt("Coins"), 4); });
}

TEST_F(PrefsFileTest, SavesLeaveNoTemporaryFileAndAStaleOneIsCleared) {
  // Stands for a save that was cut off in an earlier run. It must be gone at the start, before
  // this run has saved anything.
  WriteAll(folder / "profile.json.tmp", "half a save");
  RunOnFile(file, [&](HeadlessDriver& d) {
    EXPECT_EQ(Listing(), std::vector<std::string>{});
    for (int i = 0; i < 5; ++i) {
      Prefs::SetInt("i", i);
      d.Step();
      Prefs::Store().WaitUntilWritten();
      EXPECT_EQ(Listing(), std::vector<std::string>{"profile.json"});
    }
  });
  EXPECT_EQ(log.Lines().size(), 0u);
}

// One file content that must be refused as a whole; name becomes the last part of the test's name.
struct DamagedCase {
  const char* name;
  std::string text;
};

class PrefsDamagedFileTest : public holdline::testing::PrefsFileTest,
                             public ::testing::WithParamInterface<DamagedCase> {};

// The damaged bytes must be kept exactly as they were under the new name, so that nothing is lost
// by starting empty. The path is then free, and the second run reads the newly saved file without
// adding a line to the log.
TEST_P(PrefsDamagedFileTest, IsMovedAsideWithOneLineAndTheStoreStartsEmpty) {
  const std::string damaged = GetParam().text;
  WriteAll(file, damaged);
  RunOnFile(file, [&](HeadlessDriver& d) {
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasFragment("is damaged"));
    EXPECT_TRUE(log.HasFragment("profile.json.damaged"));
    EXPECT_EQ(Prefs::Store().size(), 0u);
    EXPECT_EQ(Listing(), std::vector<std::string>{"profile.json.damaged"});
    EXPECT_EQ(ReadAll(folder / "profile.json.damaged"), damaged);

    Prefs::SetInt("Coins", 9);  // and the store works
    d.Step();
  });
  RunOnFile(file, [](HeadlessDriver&) { EXPECT_EQ(Prefs::GetInt("Coins"), 9); });
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(ReadAll(folder / "profile.json.damaged"), damaged);
}

// Valid JSON is not enough: the format must be 1, the sections known, and each value must fit its
// section. For example 3000000000 is above the int32 maximum 2147483647, and 1e300 is above the
// largest float, about 3.4e38. A key may stand in one section only. The binary text is given its
// length, 4, because it begins with a nul.
INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsDamagedFileTest,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"CutShort", R"({"format":1,"ints":{"Coi)"},
                      DamagedCase{"Binary", std::string("\x00\xff\x13\x37", 4)},
                      DamagedCase{"NotAnObject", "[1,2,3]"}, DamagedCase{"NoFormat", R"({"ints":{}})"},
                      DamagedCase{"FutureFormat", R"({"format":2,"ints":{}})"},
                      DamagedCase{"IntTooBig", R"({"format":1,"ints":{"a":3000000000}})"},
                      DamagedCase{"IntWithFraction", R"({"format":1,"ints":{"a":1.5}})"},
                      DamagedCase{"FloatAsText", R"({"format":1,"floats":{"a":"fast"}})"},
                      DamagedCase{"FloatOutOfRange", R"({"format":1,"floats":{"a":1e300}})"},
                      DamagedCase{"StringAsNumber", R"({"format":1,"strings":{"a":5}})"},
                      DamagedCase{"KeyTwice", R"({"format":1,"ints":{"a":1},"strings":{"a":"x"}})"},
                      DamagedCase{"StrangeSection", R"({"format":1,"bools":{}})"},
                      DamagedCase{"BadUtf8", "{\"format\":1,\"strings\":{\"a\":\"\xC3\"}}"},
                      // Whole or not at all: what was read before the damage is not kept.
                      DamagedCase{"ValuesThenAStrangeSection", R"({"format":1,"ints":{"Coins":5},"zz":{}})"},
                      DamagedCase{"ValuesThenASectionNotAnObject",
                                  R"({"format":1,"floats":{"CurrentSpeed":3},"strings":[]})"},
                      DamagedCase{"ValuesThenABadValue", R"({"format":1,"ints":{"Coins":5,"LevelNumber":"x"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  WriteAll(file, "first");
  RunOnFile(file, [](HeadlessDriver&) {});
  WriteAll(file, "second");
  RunOnFile(file, [](HeadlessDriver&) {});
  EXPECT_EQ(ReadAll(folder / "profile.json.damaged"), "first");
  EXPECT_EQ(ReadAll(folder / "profile.json.damaged.2"), "second");
  // The two lines must differ, as each names the file its own damaged content was moved to; the
  // same line twice would count 2.
  EXPECT_EQ(log.Count(log.Lines().at(0).text), 1);
  EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(PrefsFileTest, AnUnreadablePathIsMovedAsideToo) {
  // Making a folder inside the path turns the path itself into a folder, which can be moved aside
  // with its contents but not read as a file.
  std::filesystem::create_directories(file / "inside");  // a folder where the file should be
  RunOnFile(file, [&](HeadlessDriver& d) {
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasFragment("is unreadable"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "profile.json.damaged" / "inside"));
    Prefs::SetInt("a", 1);
    d.Step();
  });
  RunOnFile(file, [](HeadlessDriver&) { EXPECT_EQ(Prefs::GetInt("a"), 1); });
}

TEST_F(PrefsFileTest, AFailedWriteIsLoggedOnceAndRetriedEachFrameUntilItWorks) {
  // The folder does not exist and the store does not create it, so each write fails until the test
  // makes the folder itself.
  const auto missing = folder / "not yet";
  const auto target = missing / "profile.json";
  RunOnFile(target, [&](HeadlessDriver& d) {
    Prefs::SetInt("Coins", 5);
    for (int frame = 0; frame < 4; ++frame) {
      d.Step();
      // Lets each attempt finish before the next frame begins, so that the number of failures is
      // exact.
      Prefs::Store().WaitUntilWritten();
    }
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasFragment("cannot save to file"));
    EXPECT_TRUE(log.HasFragment("trying again next frame"));
    EXPECT_TRUE(Prefs::Store().dirty());
    // An explicit save fails as well and counts as an attempt: four frames and this call make the
    // 5 in the message below.
    EXPECT_FALSE(Prefs::Save());

    std::filesystem::create_directories(missing);
    d.Step();
    Prefs::Store().WaitUntilWritten();
    EXPECT_FALSE(Prefs::Store().dirty());
    EXPECT_TRUE(std::filesystem::exists(target));
    // The message about the recovery is not an error, so the error count is still 1 at the end of
    // the test.
    EXPECT_TRUE(log.HasFragment("after 5 failed attempts"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"not yet"});
  });
  RunOnFile(target, [](HeadlessDriver&) { EXPECT_EQ(Prefs::GetInt("Coins"), 5); });
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(PrefsFileTest, UsingAFileReplacesWhatTheStoreHeldInMemory) {
  RunOnFile(file, [](HeadlessDriver& d) {
    Prefs::SetInt("kept", 1);
    d.Step();
  });
  Prefs::SetInt("memory only", 2);
  // The file's content replaces the memory and is not merged with it. The store is not dirty
  // afterwards, so the dropped key is not waiting to be written either.
  Prefs::UseFile(file);
  EXPECT_FALSE(Prefs::HasKey("memory only"));
  EXPECT_EQ(Prefs::GetInt("kept"), 1);
  EXPECT_FALSE(Prefs::Store().dirty());
}

TEST_F(PrefsFileTest, AnEmptyPathIsRefusedWithALogLine) {
  Prefs::SetInt("a", 1);
  // The refusal must leave the current store as it was: the value set before the call can still be
  // read.
  Prefs::UseFile("");
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsFileTest, TwoRunsCanShareAStoreInMemory) {
  auto storage = std::make_shared<std::optional<std::string>>();
  {
    Engine run;
    Prefs::Store().UseBackend(std::make_unique<MemoryPrefsBackend>(storage));
    // No frame ends and nothing calls Save, so the value reaches the storage only when the engine
    // goes at the end of this scope. The second engine must start after that.
    Prefs::SetString("s", "kept");
  }
  Engine run;
  Prefs::Store().UseBackend(std::make_unique<MemoryPrefsBackend>(storage));
  EXPECT_EQ(Prefs::GetString("s"), "kept");
}

// Key names from the file reach the line escaped and cut: a newline cannot forge a second line,
// a long key cannot make a long one.
TEST_F(PrefsFileTest, KeysFromADamagedFileAreEscapedAndCutInTheLine) {
  // In the file the key holds a JSON escape that decodes to a real newline, and the line must show
  // it escaped again. With about 2,000,000 bytes the file stays below the limit of 4194304, so it
  // is read and then fails on 1.5 among the ints, not on its size.
  WriteAll(file, "{\"format\":1,\"ints\":{\"evil\\nPrefs: forged" + std::string(2'000'000, 'k') + "\":1.5}}");
  RunOnFile(file, [&](HeadlessDriver&) {
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("bad value of \"evil\\nPrefs: forged"), std::string::npos);
    EXPECT_NE(line.find("more bytes)"), std::string::npos);
    EXPECT_LT(line.size(), 600u);  // the path, the reason and 80 bytes of the key
  });
}

TEST_F(PrefsFileTest, AFileLargerThanTheLimitIsSetAsideUnread) {
  // One byte over the limit. Spaces alone would be refused as damaged too, so the message about
  // the size is what shows that the limit was the reason.
  WriteAll(file, std::string(FilePrefsBackend::kMaxStoreBytes + 1, ' '));
  RunOnFile(file, [&](HeadlessDriver&) {
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasFragment("larger than 4194304 bytes"));
    EXPECT_EQ(Prefs::Store().size(), 0u);
  });
}

// A FIFO in the file's place must not block the start (nobody writes to it).
TEST_F(PrefsFileTest, APipeInTheFilesPlaceIsRefusedWithoutBlocking) {
  // Opening a FIFO to read normally waits until something opens it to write, so without a check of
  // the file's kind this test would hang instead of fail.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  RunOnFile(file, [&](HeadlessDriver& d) {
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasFragment("not a regular file (a pipe)"));
    Prefs::SetInt("a", 1);
    // Saving must work after the refusal: the next run finds a regular file at the path and reads
    // 1 from it.
    d.Step();
  });
  RunOnFile(file, [](HeadlessDriver&) { EXPECT_EQ(Prefs::GetInt("a"), 1); });
}

}  // namespace
