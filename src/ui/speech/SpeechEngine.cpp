/*
 * Exports one static SpeechEngine table whose entries forward to SpeechPlayer: its static
 * functions directly, and lambdas that cast the opaque QObject back to the SpeechPlayer that
 * createPlayer made.
 */
#include "ui/speech/SpeechEngine.h"

#include "ui/speech/SpeechPlayer.h"

namespace {

SpeechPlayer* player(QObject* object) { return static_cast<SpeechPlayer*>(object); }

const SpeechEngine Engine{
    &SpeechPlayer::available,
    &SpeechPlayer::unavailableReason,
    &SpeechPlayer::takeMessageTurn,
    [](QObject* parent, std::function<void()> failed) -> QObject* {
        auto* created = new SpeechPlayer(parent);
        // Connected with the player as context, so `failed` no longer runs once that player is
        // destroyed.
        QObject::connect(created, &SpeechPlayer::becameUnavailable, created, std::move(failed));
        return created;
    },
    [](QObject* object, const QString& question) { player(object)->speak(question); },
    [](QObject* object) { player(object)->stop(); },
};

} // namespace

extern "C" __attribute__((visibility("default"))) const SpeechEngine* cardenoSpeechEngine() { return &Engine; }
