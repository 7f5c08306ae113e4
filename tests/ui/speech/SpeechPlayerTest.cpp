/*
 * Tests SpeechPlayer against a fake sound device chosen per test through FakeDeviceForTesting. The
 * fake records each word asked for (spoken) and each word it played (played). The tests cover what
 * speak() asks for, how playback is handed from the player's thread through firstBufferHanded, and
 * what happens when the device or voice is missing or fails in use. available(),
 * unavailableReason() and takeMessageTurn() are static and shared by every player. The fake
 * device's scope resets what they found out.
 */
#include "speech/Synthesizer.h"
#include "ui/speech/SpeechPlayer.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using Device = SpeechPlayer::FakeDeviceForTesting::Device;

class SpeechPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void aPresentDevicePlaysTheEnglishPartOffTheWindowsThread()
    {
        // The fake device must exist before the player so the player sees it.
        SpeechPlayer::FakeDeviceForTesting device(Device::Present);
        QVERIFY(SpeechPlayer::available());
        QVERIFY(SpeechPlayer::unavailableReason().isEmpty());
        SpeechPlayer player;
        QSignalSpy handed(&player, &SpeechPlayer::firstBufferHanded);

        // Only the English word is asked for; the Japanese and the bracketed part are dropped.
        player.speak(QStringLiteral("りんご apple（名）"));
        player.speak(QStringLiteral("りんご")); // nothing to say: not even a request
        // spoken() is filled at the call, while playback is still pending.
        QCOMPARE(SpeechPlayer::FakeDeviceForTesting::spoken(), QStringList{"apple"});
        // Asking returns at once; the word arrives later from the player's thread.
        QVERIFY(handed.isEmpty());
        QTRY_COMPARE(handed.size(), 1);
        // The signal's first argument is a positive number.
        QVERIFY(handed[0][0].toLongLong() > 0);
        QCOMPARE(SpeechPlayer::FakeDeviceForTesting::played(), 1);
    }

    void pressingAgainWhileSpeakingSaysTheNewWord()
    {
        SpeechPlayer::FakeDeviceForTesting device(Device::Present);
        SpeechPlayer player;
        QSignalSpy handed(&player, &SpeechPlayer::firstBufferHanded);
        // Three quick presses: the last word is always said, older ones only
        // if their turn came before the next press.
        for (const char* word : {"one", "two", "three"})
            player.speak(QString::fromLatin1(word));
        QTRY_VERIFY(!handed.isEmpty());
        // Each word that played sent exactly one firstBufferHanded.
        QTRY_COMPARE(SpeechPlayer::FakeDeviceForTesting::played(), handed.size());
        QVERIFY(handed.size() <= 3);
        QCOMPARE(SpeechPlayer::FakeDeviceForTesting::spoken(), (QStringList{"one", "two", "three"}));
    }

    void stoppingOrDestroyingSilencesThePlayer()
    {
        SpeechPlayer::FakeDeviceForTesting device(Device::Present);
        {
            // Gone before its thread got to the word: nothing plays, nothing hangs.
            SpeechPlayer player;
            player.speak(QStringLiteral("internationalization"));
        }
        SpeechPlayer player;
        QSignalSpy handed(&player, &SpeechPlayer::firstBufferHanded);
        player.speak(QStringLiteral("internationalization"));
        player.stop();
        player.speak(QStringLiteral("cat"));
        QTRY_VERIFY(!handed.isEmpty());
        // The stopped word may or may not have played, but at most both words did.
        QVERIFY(SpeechPlayer::FakeDeviceForTesting::played() <= 2);
    }

    void noDeviceNoSpeech()
    {
        SpeechPlayer::FakeDeviceForTesting device(Device::None);
        QVERIFY(!SpeechPlayer::available());
        QCOMPARE(SpeechPlayer::unavailableReason(), QStringLiteral("サウンドデバイスが見つかりません。"));
        SpeechPlayer player;
        QSignalSpy handed(&player, &SpeechPlayer::firstBufferHanded);
        player.speak(QStringLiteral("apple"));
        QVERIFY(SpeechPlayer::FakeDeviceForTesting::spoken().isEmpty());
        // Events are processed so that a queued firstBufferHanded would have arrived before the
        // check.
        QCoreApplication::processEvents();
        QVERIFY(handed.isEmpty());
    }

    void aMissingVoiceNoSpeech()
    {
        // The voice guard is set up before the device, so available() fails on the voice even with
        // a device present.
        Synthesizer::VoiceMissingForTesting missing;
        SpeechPlayer::FakeDeviceForTesting device(Device::Present);
        QVERIFY(!SpeechPlayer::available());
        QVERIFY2(SpeechPlayer::unavailableReason().contains(QStringLiteral("cmu_us_slt")),
                 qPrintable(SpeechPlayer::unavailableReason()));
    }

    void aDeviceFailingInUseEndsSpeechForTheRun()
    {
        SpeechPlayer::FakeDeviceForTesting device(Device::Failing);
        // Found present at first; it fails on the first word.
        QVERIFY(SpeechPlayer::available());
        SpeechPlayer player;
        SpeechPlayer other;
        QSignalSpy unavailable(&player, &SpeechPlayer::becameUnavailable);
        player.speak(QStringLiteral("apple"));
        // The failure is found on the player's thread, so the test waits for the signal.
        QTRY_COMPARE(unavailable.size(), 1);
        QVERIFY(!SpeechPlayer::available());
        QCOMPARE(SpeechPlayer::unavailableReason(), QStringLiteral("サウンドデバイスで音声を再生できません。"));
        // Nothing more is asked of it, from this player or another.
        other.speak(QStringLiteral("apple"));
        player.speak(QStringLiteral("apple"));
        // Both players ask for nothing after the failure, so the first apple stays the only spoken
        // word.
        QCOMPARE(SpeechPlayer::FakeDeviceForTesting::spoken(), QStringList{"apple"});
        // One message a run.
        QVERIFY(SpeechPlayer::takeMessageTurn());
        QVERIFY(!SpeechPlayer::takeMessageTurn());
    }

    void theSwitchForgetsWhatItFoundOut()
    {
        {
            SpeechPlayer::FakeDeviceForTesting device(Device::None);
            QVERIFY(!SpeechPlayer::available());
            // This takes the one message turn for the run while the device is missing.
            QVERIFY(SpeechPlayer::takeMessageTurn());
        }
        SpeechPlayer::FakeDeviceForTesting device(Device::Present);
        QVERIFY(SpeechPlayer::available());
        // A new fake device scope resets both availability and the message turn.
        QVERIFY(SpeechPlayer::takeMessageTurn());
    }
};

QTEST_GUILESS_MAIN(SpeechPlayerTest)
#include "SpeechPlayerTest.moc"
