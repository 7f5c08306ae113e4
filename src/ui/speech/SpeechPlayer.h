#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
class SpeechWorker;

// Says the English part of questions aloud. Synthesis and playback run on a
// thread of the player's own, never the window's. Speaking again cuts off
// the word being said and starts the new one; stopping or destroying the
// player silences it.
//
// Whether speech can be heard (the voice is there, a sound output is there)
// is found out once per run, on first asking; a device that fails in use
// makes speech unavailable for the rest of the run.
class SpeechPlayer : public QObject
{
    Q_OBJECT
public:
    explicit SpeechPlayer(QObject* parent = nullptr);
    ~SpeechPlayer() override;

    static bool available();
    // Why speech cannot be heard, as a sentence for a tooltip or message;
    // empty while it can.
    static QString unavailableReason();
    // True the first time in a run it is asked: the one message about speech
    // a run may show.
    static bool takeMessageTurn();

    // The question has something to say (`spokenText` is not empty).
    static bool hasSpeech(const QString& question);

    // Starts saying the question; does nothing when speech is unavailable or
    // the question has nothing to say.
    void speak(const QString& question);
    void stop();

    // Replaces the sound output for its lifetime: present (what would be
    // played is recorded, nothing reaches a device), absent, or failing on
    // the first word played. Forgets what was found out before, and again
    // when it ends.
    class FakeDeviceForTesting
    {
    public:
        enum class Device {
            Present,
            None,
            Failing,
        };
        explicit FakeDeviceForTesting(Device device);
        ~FakeDeviceForTesting();
        FakeDeviceForTesting(const FakeDeviceForTesting&) = delete;
        FakeDeviceForTesting& operator=(const FakeDeviceForTesting&) = delete;

        // What `speak` was asked to say since the switch was set, as said
        // (the English part), and how many words reached the fake device.
        static QStringList spoken();
        static int played();
    };

signals:
    // The device failed while speaking: speech is now unavailable (the
    // reason is `unavailableReason()`).
    void becameUnavailable();
    // The first buffer of a word was handed to the sound output, at this
    // reading of the steady clock (nanoseconds).
    void firstBufferHanded(qint64 steadyNanoseconds);

private:
    void deviceFailed(const QString& reason);

    std::shared_ptr<std::atomic<quint64>> m_latestRequest;
    QThread* m_thread = nullptr;
    SpeechWorker* m_worker = nullptr;
};
