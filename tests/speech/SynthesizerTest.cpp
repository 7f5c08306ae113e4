#include "speech/Synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Seconds of audio.
double seconds(const SpokenAudio& a) { return static_cast<double>(a.samples.size()) / a.sampleRate; }

// Root mean square level, of 32,767 at full scale.
double level(const SpokenAudio& a)
{
    double sum = 0;
    for (auto s : a.samples)
        sum += static_cast<double>(s) * s;
    return a.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(a.samples.size()));
}

// The loudest stretch of a tenth of a second: speech, not a click or noise.
double loudestTenth(const SpokenAudio& a)
{
    const std::size_t window = static_cast<std::size_t>(a.sampleRate / 10);
    double best = 0;
    for (std::size_t start = 0; start + window <= a.samples.size(); start += window / 2) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(a.samples[i]) * a.samples[i];
        best = std::max(best, std::sqrt(sum / static_cast<double>(window)));
    }
    return best;
}

TEST(Synthesizer, TheVoiceIsThere)
{
    const Synthesizer voice;
    EXPECT_TRUE(voice.ready());
    EXPECT_EQ(voice.status(), Synthesizer::Status::Ready);
}

TEST(Synthesizer, WordsAreSpokenAboveSilenceForAsLongAsTheyTakeToSay)
{
    const Synthesizer voice;
    const SpokenAudio shortWord = voice.speakQuestion("cat");
    const SpokenAudio longWord = voice.speakQuestion("internationalization");
    const SpokenAudio hyphenated = voice.speakQuestion("mother-in-law");
    const SpokenAudio firstPart = voice.speakQuestion("mother");

    for (const SpokenAudio* a : {&shortWord, &longWord, &hyphenated, &firstPart}) {
        ASSERT_GE(a->sampleRate, 8000);
        EXPECT_GT(loudestTenth(*a), 1000.0);
        EXPECT_GT(level(*a), 300.0);
    }
    // A word takes a fraction of a second to a few seconds.
    EXPECT_GT(seconds(shortWord), 0.2);
    EXPECT_LT(seconds(shortWord), 1.5);
    EXPECT_GT(seconds(longWord), seconds(shortWord) + 0.5);
    EXPECT_LT(seconds(longWord), 4.0);
    // Every part of a hyphenated word is said.
    EXPECT_GT(seconds(hyphenated), seconds(firstPart) + 0.3);
}

TEST(Synthesizer, OnlyTheEnglishOfAQuestionIsSpoken)
{
    const Synthesizer voice;
    const SpokenAudio english = voice.speakQuestion("apple");
    const SpokenAudio mixed = voice.speakQuestion("りんご apple（名詞）");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(mixed.empty());
    // The same word, said alike: the voice varies its samples a little from
    // one call to the next, so the length is compared, not the bytes.
    EXPECT_EQ(mixed.sampleRate, english.sampleRate);
    EXPECT_NEAR(seconds(mixed), seconds(english), 0.1 * seconds(english));
    EXPECT_GT(loudestTenth(mixed), 1000.0);

    for (const char* nothingToSay : {"りんご", "（　）", "", "   "}) {
        const SpokenAudio silent = voice.speakQuestion(nothingToSay);
        EXPECT_TRUE(silent.empty()) << nothingToSay;
        EXPECT_EQ(silent.sampleRate, 0) << nothingToSay;
    }
}

TEST(Synthesizer, PiecesComeInOrderAsTheyAreMadeAndCanBeStopped)
{
    const Synthesizer voice;
    SpokenAudio whole;
    int pieces = 0;
    EXPECT_TRUE(voice.speak("internationalization", [&](std::span<const std::int16_t> samples, int sampleRate) {
        ++pieces;
        whole.sampleRate = sampleRate;
        whole.samples.insert(whole.samples.end(), samples.begin(), samples.end());
        return true;
    }));
    // Several pieces, so playing can start early, that make up the whole word.
    EXPECT_GT(pieces, 1);
    EXPECT_NEAR(seconds(whole), seconds(voice.speak("internationalization")), 0.1);

    // Stopped after the first piece: nothing more comes.
    int taken = 0;
    EXPECT_TRUE(voice.speak("internationalization", [&](std::span<const std::int16_t>, int) {
        ++taken;
        return false;
    }));
    EXPECT_EQ(taken, 1);

    bool called = false;
    EXPECT_FALSE(voice.speak("", [&](std::span<const std::int16_t>, int) { return called = true; }));
    EXPECT_FALSE(called);
}

TEST(Synthesizer, AMissingVoiceSaysNothing)
{
    {
        const Synthesizer::VoiceMissingForTesting missing;
        const Synthesizer voice;
        EXPECT_FALSE(voice.ready());
        EXPECT_EQ(voice.status(), Synthesizer::Status::VoiceMissing);
        EXPECT_TRUE(voice.speakQuestion("apple").empty());
    }
    EXPECT_TRUE(Synthesizer().ready());
}

} // namespace
