#include "ui/speech/QuestionSpeaker.h"

#include "speech/SpokenText.h"
#include "ui/speech/SpeechEngine.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Module.h"
#include "ui/widgets/Settings.h"

#include <QIcon>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {

const QString Caption = QStringLiteral("発音");
const char* const SpeakEachKey = "SpeakEachQuestion";

// Linked in, or the module loaded on first asking; null when the module
// cannot be loaded, which `moduleMissing` then says.
const SpeechEngine* speechEngine()
{
    static const SpeechEngine* const engine = [] {
        const auto entry = moduleFunction(&cardenoSpeechEngine, "speech", "cardenoSpeechEngine");
        return entry ? entry() : nullptr;
    }();
    return engine;
}

QString moduleMissing() { return QStringLiteral("音声の部品（libcardeno-speech.so）を読み込めません。"); }

bool available() { return speechEngine() && speechEngine()->available(); }

QString unavailableReason() { return speechEngine() ? speechEngine()->unavailableReason() : moduleMissing(); }

bool takeMessageTurn()
{
    if (speechEngine())
        return speechEngine()->takeMessageTurn();
    static bool told = false;
    return !std::exchange(told, true);
}

bool hasSpeech(const QString& question) { return !spokenText(question.toStdString()).empty(); }

} // namespace

QuestionSpeaker::QuestionSpeaker(QWidget* window, const QRect& place) : QObject(window)
{
    m_button = new QToolButton(window);
    m_button->setObjectName("speakButton");
    m_button->setGeometry(place);
    m_button->setIcon(QIcon(QStringLiteral(":/speaker.svg")));
    m_button->setIconSize(place.size() - QSize(8, 8));
    m_button->setAutoRaise(false);
    m_button->setAccessibleName(Caption);
    // Out of the tab order, which the window's design fixes; F6 is its key.
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &QuestionSpeaker::speakQuestion);

    // A window shortcut, as the answer keys: before the focused box, a bare
    // press only, once per press however long it is held. While an input
    // method composes, F6 is its own and never reaches the window.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F6), window, this, [this] {
        if (m_button->isEnabled())
            speakQuestion();
    });
    key->setContext(Qt::WindowShortcut);
    key->setAutoRepeat(false);
    updateButton();
}

QuestionSpeaker::~QuestionSpeaker() = default;

void QuestionSpeaker::showQuestion(const QString& question)
{
    m_question = question;
    if (m_player)
        speechEngine()->stop(m_player); // the word of the last question is not said over the new one
    updateButton();
    // Read when the first question comes, not when the window is built.
    if (!m_speakEach)
        m_speakEach = speakEachQuestion();
    if (!*m_speakEach || !hasSpeech(question))
        return;
    if (!available()) {
        tellOnce();
        return;
    }
    speakQuestion();
}

void QuestionSpeaker::speakQuestion()
{
    if (!available())
        return;
    if (!m_player)
        m_player = speechEngine()->createPlayer(this, [this] { deviceFailed(); });
    speechEngine()->speak(m_player, m_question);
}

void QuestionSpeaker::stop()
{
    if (m_player)
        speechEngine()->stop(m_player);
}

void QuestionSpeaker::updateButton()
{
    // The sound device is looked for only once there is something to say.
    const bool english = hasSpeech(m_question);
    QString why;
    if (english && !available())
        why = unavailableReason();
    else if (m_question.trimmed().isEmpty())
        why = QStringLiteral("問題が表示されていません。");
    else if (!english)
        why = QStringLiteral("この問題には英語の部分がありません。");
    m_button->setEnabled(why.isEmpty());
    m_button->setToolTip(why.isEmpty() ? Caption : Caption + QStringLiteral("できません。") + why);
}

void QuestionSpeaker::deviceFailed()
{
    updateButton();
    tellOnce();
}

void QuestionSpeaker::tellOnce()
{
    if (takeMessageTurn())
        warn(unavailableReason() + QStringLiteral("\n発音はできませんが、ドリルはこのまま続けられます。"));
}

bool QuestionSpeaker::speakEachQuestion()
{
    std::unique_ptr<QSettings> settings(openSettings());
    return settings->value(SpeakEachKey).toString().trimmed() == QStringLiteral("1");
}

void QuestionSpeaker::setSpeakEachQuestion(bool on)
{
    std::unique_ptr<QSettings> settings(openSettings());
    settings->setValue(SpeakEachKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}
