/*
 * Runs today's review one card at a time. start reads the card memories, builds the due list and,
 * when any card is due, shows the first one. showNextCard walks m_due with m_next, looking each
 * card up again in its set and skipping any that is no longer present. showAnswer and answer look
 * the card up again too, so a set that changes while the window is open is noticed at each step.
 * answer writes the set's mark when it differs from the answer and records the answer before
 * moving on. finish clears the card area and, when the history reads without any problem, names
 * the next review day.
 */
#include "ui/review/ReviewWindow.h"

#include "core/review/HistoryMessage.h"
#include "core/sets/SetFile.h"
#include "core/system/AppInfo.h"
#include "core/system/Clock.h"
#include "core/system/FailureMessage.h"
#include "core/system/ProgramDirectory.h"
#include "ui/review/AnswerRecorder.h"
#include "ui/speech/QuestionSpeaker.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ReadOnlyTextBox.h"
#include "ui/widgets/TabOrder.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/WindowKeys.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

// A next due day later than today gives the date and the wait; for example, today 100 and next 103
// give "3 日後". Otherwise the message explains how cards come into review.
QString nothingDueMessage(std::int32_t nextDueDay, std::int32_t today)
{
    QString message = QStringLiteral("今日復習する問題はありません。");
    if (nextDueDay > today)
        message += QStringLiteral("\n次の復習は%1（%2 日後）です。").arg(dayText(nextDueDay)).arg(nextDueDay - today);
    else
        message += QStringLiteral("\n問題選択で選んだ問題に「知っている」「知らない」と答えると、"
                                  "忘れかけるころにここで復習できます。");
    return message;
}

} // namespace

// The day count starts from the date built here, and each step is one calendar day. Only the month
// and day are written, so the year is dropped.
QString dayText(std::int32_t day)
{
    const QDate date = QDate(1970, 1, 1).addDays(day);
    return QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
}

ReviewWindow::ReviewWindow(QWidget* parent) : QDialog(parent, SizableWindowFlags)
{
    setObjectName("ReviewWindow");
    setWindowTitle(QString::fromUtf8(ApplicationTitle) + QStringLiteral("　今日の復習"));
    resize(twipsSize(7200, 5700));

    setNameLabel = plainLabel(this, "setNameLabel", twipsRect(120, 120, 5160, 315));
    remainingLabel = plainLabel(this, "remainingLabel", twipsRect(5400, 120, 1575, 315));
    remainingLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    questionLabel = designLabel(this, "questionLabel", twipsRect(240, 600, 975, 255), QStringLiteral("問題："));
    questionBox = readOnlyTextBox(this, "questionBox", twipsRect(480, 900, 4455, 615), QStringLiteral("問題"));
    // In the free space between the question and "答えを見る", as in the drill window.
    speaker = new QuestionSpeaker(this, twipsRect(5040, 960, 480, 480));
    // Speech stops whenever the dialog finishes, by any route, not only through the close button.
    connect(this, &QDialog::finished, speaker, &QuestionSpeaker::stop);
    answerLabel = designLabel(this, "answerLabel", twipsRect(240, 1680, 975, 255), QStringLiteral("解答："));
    answerBox = readOnlyTextBox(this, "answerBox", twipsRect(480, 1980, 4455, 975), QStringLiteral("解答"));
    noteLabel = designLabel(this, "noteLabel", twipsRect(240, 3120, 2400, 255), QStringLiteral("その他（例文など）："));
    noteBox = readOnlyTextBox(this, "noteBox", twipsRect(480, 3420, 4455, 855), QStringLiteral("その他（例文など）"));

    showAnswerButton = designButton(this, "showAnswerButton", twipsRect(5640, 900, 1335, 615),
                                    QStringLiteral("答えを見る"), QStringLiteral("解答と例文を表示します（Space）"));
    knownButton = designButton(this, "knownButton", twipsRect(5640, 1980, 1335, 615), QStringLiteral("知っている"),
                               QStringLiteral("意味を知っていれば、こちらをクリック（F2）"));
    unknownButton = designButton(this, "unknownButton", twipsRect(5640, 2880, 1335, 615), QStringLiteral("知らない"),
                                 QStringLiteral("意味を知らなければ、こちらをクリック（F3）"));

    noticeLabel = plainLabel(this, "noticeLabel", twipsRect(240, 4380, 6735, 555));
    noticeLabel->setWordWrap(true);
    noticeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    closeButton = designButton(this, "closeButton", twipsRect(6000, 5040, 975, 495), QStringLiteral("閉じる"));

    // No default button: Enter acts only on the button that has the focus.
    for (QPushButton* b : {showAnswerButton, knownButton, unknownButton, closeButton})
        b->setDefault(false);
    // The three action buttons come first in the tab order, ahead of the text boxes and the close
    // button.
    chainTabOrder({showAnswerButton, knownButton, unknownButton, questionBox, answerBox, noteBox, closeButton});

    for (QLabel* l : {questionLabel, answerLabel, noteLabel})
        fitCaption(l);

    connect(showAnswerButton, &QPushButton::clicked, this, &ReviewWindow::showAnswer);
    connect(knownButton, &QPushButton::clicked, this, &ReviewWindow::markKnown);
    connect(unknownButton, &QPushButton::clicked, this, &ReviewWindow::answerUnknown);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    addKeys();
    centreOnScreen(this);
}

void ReviewWindow::keyPressEvent(QKeyEvent* event)
{
    // As in the drill window: Enter from a text box answers nothing.
    if (!swallowEnter(event))
        QDialog::keyPressEvent(event);
}

void ReviewWindow::addKeys()
{
    // As in the drill window: F2 知っている, F3 知らない, window shortcuts
    // that pass an input method, once per press. Space shows the answer and
    // does nothing else, so a second Space never answers.
    addWindowKey(this, Qt::Key_Space, [this] { pressIfEnabled(showAnswerButton); });
    addWindowKey(this, Qt::Key_F2, [this] { pressIfEnabled(knownButton); });
    addWindowKey(this, Qt::Key_F3, [this] { pressIfEnabled(unknownButton); });
}

bool ReviewWindow::start()
{
    // The directory is fixed here, so every later lookup and mark write goes to the same sets,
    // even if dataDirectory changes.
    m_directory = dataDirectory();
    CardMemories memories;
    const HistoryProblem problem = AnswerRecorder::history().readMemories(memories);
    if (!problem.usable()) {
        warn(QString::fromStdString(historyMessage(problem)));
        return false;
    }
    AnswerRecorder::tellOnce(problem);
    const std::int32_t today = Clock::today();
    ReviewList list = reviewList(memories, m_directory, today);
    // Nothing due is told as information, and false keeps the window from being shown.
    if (list.due.empty()) {
        tell(nothingDueMessage(list.nextDueDay, today));
        return false;
    }
    m_due = std::move(list.due);
    // Cards skipped while the list was made are listed in the notice before the first card
    // appears.
    for (const SkippedCard& s : list.skipped)
        skip(s.card, s.place);
    showNextCard();
    return true;
}

void ReviewWindow::showRemaining()
{
    // Cards not yet taken, plus the one on screen. For example, with 5 due, m_next at 1 and a card
    // showing, 5 - 1 + 1 = 5 remain.
    const std::size_t left = m_due.size() - m_next + (m_showing ? 1 : 0);
    remainingLabel->setText(QStringLiteral("残り %1 問").arg(left));
}

void ReviewWindow::skip(const CardKey& card, CardPlace place)
{
    // Each skip appends to m_skipped and rewrites the whole notice, so it lists every skipped card
    // in the order it was skipped.
    m_skipped << QStringLiteral("%1 の %2 番（%3）")
                     .arg(QString::fromStdString(card.setName))
                     .arg(card.record)
                     .arg(QString::fromStdString(skipReason(place)));
    noticeLabel->setText(QStringLiteral("飛ばした問題 %1 問：").arg(m_skipped.size())
                         + m_skipped.join(QStringLiteral("、")));
}

void ReviewWindow::showNextCard()
{
    answerBox->clear();
    noteBox->clear();
    // The answer buttons stay off until showAnswer has found the card again.
    knownButton->setEnabled(false);
    unknownButton->setEnabled(false);
    while (m_next < m_due.size()) {
        // m_next moves on before the lookup, so a skipped card is never visited again.
        const CardKey card = m_due[m_next++].card;
        // The set as it is now: it may have changed since the list was made.
        QuestionRecord record;
        const CardPlace place = findCard(m_directory, card, record);
        if (place != CardPlace::Present) {
            skip(card, place);
            continue;
        }
        m_card = card;
        m_showing = true;
        setNameLabel->setText(QStringLiteral("%1　%2 番").arg(QString::fromStdString(card.setName)).arg(card.record));
        questionBox->setPlainText(QString::fromStdString(record.Question()));
        speaker->showQuestion(questionBox->toPlainText());
        showAnswerButton->setEnabled(true);
        showAnswerButton->setFocus();
        showRemaining();
        return;
    }
    // Reached when no card from m_next onward is still present, including when none is left at
    // all.
    finish();
}

void ReviewWindow::showAnswer()
{
    if (!m_showing)
        return;
    QuestionRecord record;
    const CardPlace place = findCard(m_directory, m_card, record);
    // m_showing is cleared before moving on, so the remaining count no longer includes this card.
    if (place != CardPlace::Present) {
        m_showing = false;
        skip(m_card, place);
        showNextCard();
        return;
    }
    answerBox->setPlainText(QString::fromStdString(record.Answer()));
    noteBox->setPlainText(QString::fromStdString(record.Note()));
    knownButton->setEnabled(true);
    unknownButton->setEnabled(true);
    knownButton->setFocus();
    showAnswerButton->setEnabled(false);
}

void ReviewWindow::markKnown() { answer(Answer::Known); }

void ReviewWindow::answerUnknown() { answer(Answer::Unknown); }

void ReviewWindow::answer(Answer given)
{
    // Both the showing flag and the enabled known button are required, so an answer is taken only
    // after showAnswer, and only once per card.
    if (!m_showing || !knownButton->isEnabled())
        return;
    // Cleared first, so every path below leaves this card counted as done.
    m_showing = false;
    QuestionRecord record;
    const CardPlace place = findCard(m_directory, m_card, record);
    if (place != CardPlace::Present) {
        skip(m_card, place);
        showNextCard();
        return;
    }
    // The mark as the drill keeps it: known cards are skipped there, and a
    // forgotten one is asked again.
    const bool known = given == Answer::Known;
    // The set file is opened only when its mark differs from the answer; the mark written is '1'
    // for known and '0' otherwise.
    if (record.isKnown() != known) {
        SetFile set;
        const std::string path = setPath(m_directory, m_card.setName);
        const bool opened = set.open(path, RecordFile::Mode::ReadWriteExisting);
        if (!opened || !set.writeMark(m_card.record, known ? '1' : '0')) {
            // opened tells which step failed: the open itself or the mark write.
            const auto kind = opened ? FileFailure::Kind::Write : FileFailure::Kind::Open;
            warn(QString::fromStdString(failureMessage(set.failure(kind), FileSubject::SetFile)));
        }
    }
    // The answer is recorded after the mark step, whether or not the write succeeded.
    AnswerRecorder::record(m_directory, m_card.setName, m_card.record, m_card.question, given, AnswerPlace::Review);
    showNextCard();
}

void ReviewWindow::finish()
{
    m_showing = false;
    setNameLabel->clear();
    answerBox->clear();
    noteBox->clear();
    showAnswerButton->setEnabled(false);
    knownButton->setEnabled(false);
    unknownButton->setEnabled(false);
    QString done = QStringLiteral("今日の復習はこれで終わりです。");
    CardMemories memories;
    // The extra line is added only when readMemories reports no problem at all, unlike start,
    // which also goes on with usable problems.
    if (!AnswerRecorder::history().readMemories(memories)) {
        const std::int32_t today = Clock::today();
        const ReviewList list = reviewList(memories, m_directory, today);
        // A next day is named only when nothing more is due today and that day is later than
        // today.
        if (list.due.empty() && list.nextDueDay > today)
            done += QStringLiteral("\n次の復習は%1です。").arg(dayText(list.nextDueDay));
    }
    speaker->showQuestion(QString());
    questionBox->setPlainText(done);
    // With m_next at the end and nothing showing, the remaining count shows 0.
    showRemaining();
    closeButton->setFocus();
}
