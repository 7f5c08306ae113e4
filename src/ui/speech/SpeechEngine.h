#pragma once

#include <QString>

#include <functional>

class QObject;

// What the windows use of speech. The engine (the Flite voice and the sound
// output, some thirty libraries) is the module "speech", loaded when a
// question with English in it is first shown; `speechEngine()` in
// QuestionSpeaker finds it. Programs that link the engine in (the tests and
// benchmarks) use it directly.
struct SpeechEngine
{
    bool (*available)();
    QString (*unavailableReason)();
    bool (*takeMessageTurn)();
    // A player owned by `parent`; `failed` runs when the device fails in use.
    QObject* (*createPlayer)(QObject* parent, std::function<void()> failed);
    void (*speak)(QObject* player, const QString& question);
    void (*stop)(QObject* player);
};

// Defined by the engine. Weak, so that a program without the engine linked in
// sees null here and loads the module instead.
extern "C" __attribute__((weak)) const SpeechEngine* cardenoSpeechEngine();
