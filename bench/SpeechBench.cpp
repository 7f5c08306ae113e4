// Speech: from pressing F6 in the drill window to the first audio buffer
// handed to the sound output, next to a reference (Flite's own synthesis of
// the same word, straight from its library, in the same run); and the
// synthesis of every question of the built-in sets, with the median per word.
//
// With a sound output (PulseAudio, or a null sink of its own) the buffer is
// the one the device reads first; without one, the player's fake device takes
// it where the device would. The first line says which. Run with
// QT_QPA_PLATFORM=offscreen for the window.
#include "core/drill/DrillState.h"
#include "core/sets/SetFile.h"
#include "speech/Synthesizer.h"
#include "ui/app/Startup.h"
#include "ui/drill/DrillWindow.h"
#include "ui/speech/SpeechPlayer.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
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

// Processor time of this thread: the synthesis itself, whatever else the
// machine is busy with.
double threadSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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

// Waits for the first buffer of the word just asked for; false after 5 s.
bool waitForFirstBuffer(const qint64& handedAt)
{
    QElapsedTimer timeout;
    timeout.start();
    while (handedAt == 0 && timeout.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return handedAt != 0;
}

double secondsSince(std::chrono::steady_clock::time_point start, qint64 handedAt)
{
    const auto handed = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(handedAt));
    return std::chrono::duration<double>(handed - start).count();
}

// From F6 pressed in the drill window, over a set whose question is the
// word, to the first buffer handed to the sound output.
void KeyToFirstBuffer(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cardeno-speech-bench-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    {
        QuestionRecord r;
        r.setNumber(1);
        r.setQuestion(Level3Word);
        r.setAnswer("推薦");
        r.setCorrect("0");
        r.setEndMark("end");
        std::ofstream(dir + "/word.cdq", std::ios::binary)
            .write(reinterpret_cast<const char*>(r.data()), QuestionRecord::Size);
    }
    DrillState drill;
    drill.directory = dir;
    drill.setFileName("word.cdq");
    drill.order = Order::FileOrder;
    {
        DrillWindow window(drill);
        if (!window.start()) {
            state.SkipWithError("the drill did not start");
            return;
        }
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            state.SkipWithError("the drill window did not become active");
            return;
        }
        // The window's player comes with the first word said.
        QTest::keyClick(window.windowHandle(), Qt::Key_F6);
        auto* player = window.findChild<SpeechPlayer*>();
        if (!player) {
            state.SkipWithError("F6 made no player: is the speaker button off?");
            return;
        }
        qint64 handedAt = 0;
        QObject::connect(player, &SpeechPlayer::firstBufferHanded, [&handedAt](qint64 ns) { handedAt = ns; });
        waitForFirstBuffer(handedAt);
        for (auto _ : state) {
            handedAt = 0;
            const auto start = std::chrono::steady_clock::now();
            QTest::keyClick(window.windowHandle(), Qt::Key_F6);
            if (!waitForFirstBuffer(handedAt)) {
                state.SkipWithError("no buffer was handed on within 5 s");
                break;
            }
            state.SetIterationTime(secondsSince(start, handedAt));
        }
        window.close();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(KeyToFirstBuffer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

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
    std::vector<double> perWord, cpuPerWord;
    double audioSeconds = 0;
    for (auto _ : state) {
        perWord.clear();
        cpuPerWord.clear();
        audioSeconds = 0;
        for (const std::string& question : questions) {
            const double start = nowSeconds();
            const double cpuStart = threadSeconds();
            const SpokenAudio audio = voice.speakQuestion(question);
            cpuPerWord.push_back(threadSeconds() - cpuStart);
            perWord.push_back(nowSeconds() - start);
            if (!audio.empty())
                audioSeconds += static_cast<double>(audio.samples.size()) / audio.sampleRate;
        }
    }
    if (perWord.empty()) {
        state.SkipWithError("no built-in question found");
        return;
    }
    std::sort(perWord.begin(), perWord.end());
    std::sort(cpuPerWord.begin(), cpuPerWord.end());
    auto at
        = [](const std::vector<double>& v, double q) { return v[static_cast<std::size_t>(q * (v.size() - 1))] * 1e3; };
    state.counters["words"] = static_cast<double>(perWord.size());
    state.counters["median_ms"] = at(perWord, 0.5);
    state.counters["p90_ms"] = at(perWord, 0.9);
    state.counters["max_ms"] = at(perWord, 1.0);
    state.counters["median_cpu_ms"] = at(cpuPerWord, 0.5);
    state.counters["audio_s"] = audioSeconds;
}
BENCHMARK(SynthesizeBuiltInSets)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Lives through every benchmark when there is no sound output.
    std::optional<SpeechPlayer::FakeDeviceForTesting> fake;
    return runOffscreenBenchmarks(argc, argv, [&fake] {
        if (SpeechPlayer::available()) {
            std::printf("sound output: the system's default device\n");
        } else {
            std::printf("sound output: none (%s); the fake device takes the buffers\n",
                        qPrintable(SpeechPlayer::unavailableReason()));
            fake.emplace(SpeechPlayer::FakeDeviceForTesting::Device::Present);
        }
    });
}
