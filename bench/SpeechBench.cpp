// Speech: from pressing F6 in the drill window to the first audio buffer
// handed to the sound output, next to a reference (Flite's own synthesis of
// the same word, straight from its library, in the same run); and the
// synthesis of every question of the built-in sets, with the median per word.
//
// With a sound output (PulseAudio, or a null sink of its own) the buffer is
// the one the device reads first; without one, the player's fake device takes
// it where the device would. The first line says which. Run with
// QT_QPA_PLATFORM=offscreen for the window.
#include "data/SetFile.h"
#include "speech/Synthesizer.h"
#include "ui/widgets/SpeechPlayer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_slt(const char* voxdir);
}

#ifndef CARDENO_SETS_DIR
#error "CARDENO_SETS_DIR names the built-in sets' folder"
#endif

namespace {

// A Level 3 word of the built-in sets.
constexpr const char* Level3Word = "recommendation";

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reference: Flite alone, the same word, the same voice.
void FliteReference(benchmark::State& state)
{
    flite_init();
    cst_voice* voice = register_cmu_us_slt(nullptr);
    for (auto _ : state) {
        cst_wave* wave = flite_text_to_wave(Level3Word, voice);
        benchmark::DoNotOptimize(wave);
        delete_wave(wave);
    }
}
BENCHMARK(FliteReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// From the player being asked to the first buffer handed on.
void SpeakToFirstBuffer(benchmark::State& state)
{
    SpeechPlayer player;
    qint64 handedAt = 0;
    QObject::connect(&player, &SpeechPlayer::firstBufferHanded, [&handedAt](qint64 ns) { handedAt = ns; });
    for (auto _ : state) {
        handedAt = 0;
        const auto start = std::chrono::steady_clock::now();
        player.speak(QString::fromLatin1(Level3Word));
        QElapsedTimer timeout;
        timeout.start();
        while (handedAt == 0 && timeout.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (handedAt == 0) {
            state.SkipWithError("no buffer was handed on within 5 s");
            break;
        }
        const auto handed = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(handedAt));
        state.SetIterationTime(std::chrono::duration<double>(handed - start).count());
        player.stop();
    }
}
BENCHMARK(SpeakToFirstBuffer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

std::vector<std::string> builtInQuestions()
{
    std::vector<std::string> questions;
    std::vector<std::filesystem::path> sets;
    for (const auto& entry : std::filesystem::directory_iterator(CARDENO_SETS_DIR))
        if (entry.path().extension() == ".cdq")
            sets.push_back(entry.path());
    std::sort(sets.begin(), sets.end());
    for (const auto& path : sets) {
        SetFile set;
        if (!set.open(path.string(), RecordFile::Mode::ReadOnly))
            continue;
        (void)set.scan([&questions](std::int32_t, const QuestionRecord& record) {
            questions.push_back(record.Question());
            return true;
        });
    }
    return questions;
}

// Every built-in question, once: the median, 90th percentile and slowest
// word, and the whole.
void SynthesizeBuiltInSets(benchmark::State& state)
{
    const std::vector<std::string> questions = builtInQuestions();
    const Synthesizer voice;
    std::vector<double> perWord;
    for (auto _ : state) {
        perWord.clear();
        for (const std::string& question : questions) {
            const double start = nowSeconds();
            const SpokenAudio audio = voice.speakQuestion(question);
            perWord.push_back(nowSeconds() - start);
            benchmark::DoNotOptimize(audio.samples.data());
        }
    }
    std::sort(perWord.begin(), perWord.end());
    if (perWord.empty()) {
        state.SkipWithError("no built-in question found");
        return;
    }
    auto at = [&perWord](double q) { return perWord[static_cast<std::size_t>(q * (perWord.size() - 1))] * 1e3; };
    state.counters["words"] = static_cast<double>(perWord.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["max_ms"] = at(1.0);
}
BENCHMARK(SynthesizeBuiltInSets)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::optional<SpeechPlayer::FakeDeviceForTesting> fake;
    if (SpeechPlayer::available()) {
        std::printf("sound output: the system's default device\n");
    } else {
        std::printf("sound output: none (%s); the fake device takes the buffers\n",
                    qPrintable(SpeechPlayer::unavailableReason()));
        fake.emplace(SpeechPlayer::FakeDeviceForTesting::Device::Present);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
