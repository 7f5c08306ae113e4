#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// Speech as 16-bit mono samples.
struct SpokenAudio
{
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    bool empty() const { return samples.empty(); }
};

// Says the English part of a question with Flite's clearest voice for single
// words (cmu_us_slt). Holds no state of its own between calls; the voice is
// loaded once per process and shared, one synthesis at a time. May be used
// from any thread.
class Synthesizer
{
public:
    enum class Status {
        Ready,
        VoiceMissing, // the voice could not be loaded
    };

    Synthesizer();

    Status status() const { return m_status; }
    bool ready() const { return m_status == Status::Ready; }

    // The audio of the question's English part (`spokenText`); empty when it
    // has none or the voice is missing.
    SpokenAudio speakQuestion(std::string_view questionUtf8) const;
    // The audio of text already reduced to what is to be said.
    SpokenAudio speak(std::string_view spoken) const;

    // Hands on the samples of what is to be said piece by piece, as the
    // voice makes them, so that playing can begin before the word is
    // finished. `piece` returns false to stop early. Returns false when
    // nothing was said (nothing to say, no voice, or stopped at once).
    using Piece = std::function<bool(std::span<const std::int16_t> samples, int sampleRate)>;
    bool speak(std::string_view spoken, const Piece& piece) const;

    // Makes the voice count as missing for its lifetime, as on a system
    // without it.
    class VoiceMissingForTesting
    {
    public:
        VoiceMissingForTesting();
        ~VoiceMissingForTesting();
        VoiceMissingForTesting(const VoiceMissingForTesting&) = delete;
        VoiceMissingForTesting& operator=(const VoiceMissingForTesting&) = delete;
    };

private:
    Status m_status;
};
