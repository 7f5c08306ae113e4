#include "speech/Synthesizer.h"

#include "speech/SpokenText.h"

#include <atomic>
#include <mutex>
#include <string>

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_slt(const char* voxdir);
}

namespace {

std::atomic<bool> voiceMissingForTesting{false};
std::mutex synthesisMutex;

// Flite's one voice, registered on first use and kept for the process: it is
// built from data compiled into the library, so there is nothing to free.
cst_voice* sharedVoice()
{
    static cst_voice* const voice = [] {
        flite_init();
        return register_cmu_us_slt(nullptr);
    }();
    return voiceMissingForTesting ? nullptr : voice;
}

} // namespace

Synthesizer::Synthesizer() : m_status(sharedVoice() ? Status::Ready : Status::VoiceMissing) {}

SpokenAudio Synthesizer::speakQuestion(std::string_view questionUtf8) const { return speak(spokenText(questionUtf8)); }

SpokenAudio Synthesizer::speak(std::string_view spoken) const
{
    SpokenAudio audio;
    cst_voice* voice = sharedVoice();
    if (spoken.empty() || !voice)
        return audio;
    const std::string text(spoken);
    // Flite's voice keeps working features of its own: one utterance at a time.
    const std::lock_guard lock(synthesisMutex);
    cst_wave* wave = flite_text_to_wave(text.c_str(), voice);
    if (!wave)
        return audio;
    const int channels = cst_wave_num_channels(wave);
    const int count = cst_wave_num_samples(wave);
    if (channels >= 1 && count > 0) {
        audio.sampleRate = cst_wave_sample_rate(wave);
        audio.samples.reserve(static_cast<std::size_t>(count));
        // Mono from the first channel; the voice has only one.
        for (int i = 0; i < count; ++i)
            audio.samples.push_back(cst_wave_samples(wave)[i * channels]);
    }
    delete_wave(wave);
    return audio;
}

Synthesizer::VoiceMissingForTesting::VoiceMissingForTesting() { voiceMissingForTesting = true; }

Synthesizer::VoiceMissingForTesting::~VoiceMissingForTesting() { voiceMissingForTesting = false; }
