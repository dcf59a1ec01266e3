/*
 * Plays haptic pulses through the static facade and checks which back end gets them. The facade
 * works on the current engine, which starts with a recording back end, so a test can read pulses
 * back without any setup. Installing another back end takes the recorder away, and with no engine
 * the calls have no effect beyond a log line.
 */
#include "engine/fx/haptics.hpp"

#include <gtest/gtest.h>

#include "tests/support/counting_haptics.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class HapticsTest : public holdline::testing::EngineTest {};

TEST_F(HapticsTest, AFreshEngineRecordsEveryPulseByKindInOrder) {
  Haptics::LightImpact();
  Haptics::LightImpact();
  Haptics::HeavyImpact();
  Haptics::Failure();

  RecordingHaptics* rec = Haptics::Recording();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->Count(HapticType::LightImpact), 2);
  EXPECT_EQ(rec->Count(HapticType::HeavyImpact), 1);
  EXPECT_EQ(rec->Count(HapticType::MediumImpact), 0);
  EXPECT_EQ(rec->Total(), 4);
  EXPECT_EQ(rec->History(), (std::vector<HapticType>{HapticType::LightImpact, HapticType::LightImpact,
                                                     HapticType::HeavyImpact, HapticType::Failure}));
}

TEST_F(HapticsTest, EachFacadeCallPlaysItsOwnKind) {
  struct Case {
    void (*call)();
    HapticType type;
  };
  const Case cases[] = {
      {&Haptics::Selection, HapticType::Selection},       {&Haptics::LightImpact, HapticType::LightImpact},
      {&Haptics::MediumImpact, HapticType::MediumImpact}, {&Haptics::HeavyImpact, HapticType::HeavyImpact},
      {&Haptics::Success, HapticType::Success},           {&Haptics::Warning, HapticType::Warning},
      {&Haptics::Failure, HapticType::Failure},
  };
  for (const Case& c : cases) {
    // Starts an empty record for each case, so the history must hold exactly the one pulse of that
    // case and nothing from earlier rounds.
    RecordingHaptics& rec = Haptics::Record();
    c.call();
    EXPECT_EQ(rec.History(), std::vector<HapticType>{c.type}) << HapticTypeName(c.type);
    EXPECT_FALSE(VibrationPattern(c.type).empty()) << HapticTypeName(c.type);
  }
}

TEST_F(HapticsTest, SwitchedOffPulsesReachNoBackEnd) {
  RecordingHaptics& rec = Haptics::Record();
  // Pulses played while switched off are dropped, not saved up: after switching on again only the
  // medium one shows in the history.
  Haptics::SetEnabled(false);
  Haptics::LightImpact();
  EXPECT_FALSE(Haptics::enabled());
  Haptics::SetEnabled(true);
  Haptics::MediumImpact();
  EXPECT_EQ(rec.History(), std::vector<HapticType>{HapticType::MediumImpact});
}

using holdline::testing::CountingHaptics;

TEST_F(HapticsTest, AnInstalledBackEndReceivesThePulses) {
  int plays = 0;
  // The count lives in the test and not in the back end, so it can still be read after the back
  // end has been replaced.
  Haptics::SetBackend(std::make_unique<CountingHaptics>(plays));
  Haptics::Success();
  Haptics::Selection();
  EXPECT_EQ(plays, 2);
  // Null because the installed back end is not a recorder; callers must check before using the
  // result.
  EXPECT_EQ(Haptics::Recording(), nullptr);

  Haptics::SetBackend(nullptr);  // falls back to dropping pulses
  Haptics::Success();
  EXPECT_EQ(plays, 2);
}

TEST_F(HapticsTest, EachEngineHasItsOwnRecord) {
  Haptics::LightImpact();
  {
    // The second engine starts with an empty record and takes the heavy pulse. When the block ends
    // the first one is current again, its single light pulse untouched.
    Engine other;  // current while it lives
    EXPECT_EQ(Haptics::Recording()->Total(), 0);
    Haptics::HeavyImpact();
  }
  EXPECT_EQ(Haptics::Recording()->History(), std::vector<HapticType>{HapticType::LightImpact});
}

// Uses plain TEST, since the fixture would bring an engine with it.
TEST(HapticsWithoutEngine, PulsesDoNothingAndABackEndIsRefusedWithALogLine) {
  LogCapture log;
  Haptics::LightImpact();
  Haptics::SetBackend(std::make_unique<NullHaptics>());
  EXPECT_FALSE(Haptics::enabled());
  EXPECT_EQ(Haptics::Recording(), nullptr);
  EXPECT_TRUE(log.Has("Haptics: no engine runs; the back end is dropped"));
}

}  // namespace
