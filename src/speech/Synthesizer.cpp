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
    speak(spoken, [&audio](std::span<const std::int16_t> samples, int sampleRate) {
        audio.sampleRate = sampleRate;
        audio.samples.insert(audio.samples.end(), samples.begin(), samples.end());
        return true;
    });
    return audio;
}

namespace {

struct Streaming
{
    const Synthesizer::Piece* piece;
    bool said = false;
};

// Flite's streaming callback: the samples from `start` on are new.
int handOn(const cst_wave* wave, int start, int size, int /*last*/, cst_audio_streaming_info* info)
{
    auto* streaming = static_cast<Streaming*>(info->userdata);
    if (cst_wave_num_channels(wave) != 1 || size <= 0)
        return CST_AUDIO_STREAM_CONT;
    streaming->said = true;
    const std::span<const std::int16_t> samples(cst_wave_samples(wave) + start, static_cast<std::size_t>(size));
    return (*streaming->piece)(samples, cst_wave_sample_rate(wave)) ? CST_AUDIO_STREAM_CONT : CST_AUDIO_STREAM_STOP;
}

} // namespace

bool Synthesizer::speak(std::string_view spoken, const Piece& piece) const
{
    cst_voice* voice = sharedVoice();
    if (spoken.empty() || !voice)
        return false;
    const std::string text(spoken);
    Streaming streaming{&piece};
    // Flite's voice keeps working features of its own: one utterance at a time.
    const std::lock_guard lock(synthesisMutex);
    cst_utterance* utterance = new_utterance();
    utt_set_input_text(utterance, text.c_str());
    utt_init(utterance, voice);
    // The streaming settings belong to this utterance (and go with it), so
    // the shared voice is left as it was.
    cst_audio_streaming_info* info = new_audio_streaming_info();
    info->asc = handOn;
    info->userdata = &streaming;
    feat_set(utterance->features, "streaming_info", audio_streaming_info_val(info));
    utt_synth(utterance);
    delete_utterance(utterance);
    return streaming.said;
}

Synthesizer::VoiceMissingForTesting::VoiceMissingForTesting() { voiceMissingForTesting = true; }

Synthesizer::VoiceMissingForTesting::~VoiceMissingForTesting() { voiceMissingForTesting = false; }
