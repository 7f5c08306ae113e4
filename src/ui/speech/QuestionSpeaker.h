#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QToolButton;
class QWidget;

// The drill window's speech: a speaker button at a free place of the window
// and F6 say the question on screen; with the setting on, each new question
// is said as it appears. With no speech to be had the button is disabled
// with a tooltip that says why, F6 does nothing, and the drill goes on.
class QuestionSpeaker : public QObject
{
    Q_OBJECT
public:
    // The button at `place` (device-independent pixels) of `window`, and F6
    // there. Touches no file and no sound device. Reads the setting; touches no sound device until asked.
    QuestionSpeaker(QWidget* window, const QRect& place);
    ~QuestionSpeaker() override;

    QToolButton* button() const { return m_button; }

    // The question now on screen (empty: none). Said at once when each new
    // question is to be said.
    void showQuestion(const QString& question);
    // Says the question on screen, as the button and F6 do; cuts off what
    // was being said.
    void speakQuestion();
    // Silences it: the window is going.
    void stop();

    // The setting "問題を自動で発音", stored with the other settings
    // (key SpeakEachQuestion, "1" or "0").
    static bool speakEachQuestion();
    static void setSpeakEachQuestion(bool on);

private:
    void updateButton();
    void deviceFailed();
    // The one message of a run about speech, when speech was asked for.
    void tellOnce();

    QToolButton* m_button;
    QObject* m_player = nullptr; // the engine's player, once something was said
    QString m_question;
    std::optional<bool> m_speakEach; // the setting, once read
};
