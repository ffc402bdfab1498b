#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/Audio.h"
#include "engine/platform/SoundSynth.h"
#include "engine/platform/Vibration.h"

namespace {

using engine::SoundEffect;
using engine::SoundSynth;

// Every sound is rendered to a buffer without any device and must be heard, stay in range and end.
TEST(SoundSynth, EveryEffectRendersOfflineAudiblyWithinRangeAndFadesOutAndTheMusicLoopsSeamlessly) {
    struct Row {
        SoundEffect effect;
        float longest;  // seconds
    };
    const Row rows[] = {
        {SoundEffect::Pickup, 0.4f}, {SoundEffect::Throw, 0.5f},     {SoundEffect::Bounce, 0.3f},
        {SoundEffect::Hit, 0.4f},    {SoundEffect::HeartLost, 0.6f}, {SoundEffect::Stun, 0.6f},
        {SoundEffect::Death, 1.0f},  {SoundEffect::Win, 1.0f},       {SoundEffect::Fail, 1.2f},
        {SoundEffect::Tap, 0.1f},    {SoundEffect::Music, 8.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::EnumToText(row.effect));
        const std::vector<float> s = SoundSynth::Render(row.effect);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(s.size(), static_cast<std::size_t>(row.longest * SoundSynth::kSampleRate));
        float peak = 0.0f;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::fabs(v), 1.0f);
            peak = std::fmax(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.1f) << "audible";
        // The last 5 ms are (nearly) silent: the sound ends instead of being cut off mid-wave.
        const std::size_t tail = SoundSynth::kSampleRate / 200;
        float tailPeak = 0.0f;
        for (std::size_t i = s.size() - tail; i < s.size(); ++i)
            tailPeak = std::fmax(tailPeak, std::fabs(s[i]));
        EXPECT_LT(tailPeak, 0.02f) << "ends";
        EXPECT_EQ(SoundSynth::Render(row.effect), s) << "the same samples every time";
    }
    EXPECT_NEAR(SoundSynth::Render(SoundEffect::Music).front(), 0.0f, 0.02f) << "the loop starts where it ends";
}

// CI machines and headless runs have no sound card: the game must stay silent, not fail.
TEST(Audio, WithoutADeviceEverythingIsSilentAndHarmlessAndWithOneEffectsPlayUnlessSwitchedOff) {
    // OpenAL Soft's output that goes nowhere stands in for a sound card (read once, when the library starts).
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    std::string why;
    EXPECT_FALSE(engine::Audio::Open(why, "no such sound device here"));
    EXPECT_NE(why.find("no such sound device here"), std::string::npos) << why;
    EXPECT_FALSE(engine::Audio::IsOpen());
    engine::Audio::Play(SoundEffect::Hit, engine::Vector3(1, 0, 2));
    engine::Audio::PlayFlat(SoundEffect::Tap);
    engine::Audio::SetListener(engine::Vector3::Zero(), engine::Vector3::Forward(), engine::Vector3::Up());
    engine::Audio::Close();

    ASSERT_TRUE(engine::Audio::Open(why)) << why;
    engine::Audio::SetSoundEnabled(true);
    engine::Audio::SetMusicEnabled(true);
    for (int i = 0; i < 30; ++i)  // more than there are voices: the oldest give way
        engine::Audio::Play(SoundEffect::Bounce, engine::Vector3(static_cast<float>(i), 0, 0));
    EXPECT_EQ(engine::Audio::PlayedCount(), 30);
    engine::Audio::SetSoundEnabled(false);
    engine::Audio::Play(SoundEffect::Hit, engine::Vector3::Zero());
    engine::Audio::PlayFlat(SoundEffect::Win);
    EXPECT_EQ(engine::Audio::PlayedCount(), 30) << "switched off";
    engine::Audio::SetSoundEnabled(true);
    engine::Audio::Close();
    EXPECT_FALSE(engine::Audio::IsOpen());
}

TEST(Vibration, PulsesCountOnlyWhileEnabledAndNeedNoDevice) {
    const int before = engine::Vibration::PulseCount();
    engine::Vibration::SetEnabled(true);
    engine::Vibration::Pulse(0.1f, 0.5f);
    engine::Vibration::Pulse(0.0f, 0.5f);  // no length: nothing
    engine::Vibration::SetEnabled(false);
    engine::Vibration::Pulse(0.1f, 0.5f);
    engine::Vibration::SetEnabled(true);
    EXPECT_EQ(engine::Vibration::PulseCount(), before + 1);
}

}  // namespace
