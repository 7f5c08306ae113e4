/*
 * Tests that drill and review answers are written to the answer history, and that due cards come
 * back in the review window. They also check the history failure cases and the progress charts.
 * Each test runs in a fresh program directory with TZ forced to UTC, a fixed clock and a fresh
 * AnswerRecorder. These are set up in init in that order and torn down in reverse in cleanup.
 * Tests drive DrillWindow and ReviewWindow through buttons and key presses, then read the history
 * back through AnswerHistory in answers(). Every test must take the message boxes it causes with
 * MessageBoxTesting::takeShown, and some take them only to clear the drill's own messages before
 * checking the review's.
 */
#include "core/drill/DrillState.h"
#include "core/review/AnswerHistory.h"
#include "core/review/HistoryVfs.h"
#include "core/system/Clock.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/drill/DrillWindow.h"
#include "ui/review/AnswerRecorder.h"
#include "ui/review/ProgressWindow.h"
#include "ui/review/ReviewWindow.h"
#include "ui/speech/QuestionSpeaker.h"
#include "ui/speech/SpeechPlayer.h"
#include "ui/widgets/MessageBox.h"
#include "ModalWindow.h"
#include "ScopedEnv.h"
#include "SetBuilder.h"
#include "StartedWindow.h"
#include "TestProgramPlaces.h"

#include <QAction>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// A fixed instant halfway through a day, 20000 whole days after the clock's epoch. Day steps made
// with advanceDays then land mid-day and stay clear of day boundaries.
constexpr std::int64_t Noon = 20000LL * Clock::MsPerDay + Clock::MsPerDay / 2; // 2024-10-04 12:00 UTC

// Only the texts of the shown message boxes, in the order shown, for comparing with a QStringList.
QStringList prompts(const QList<MessageBoxTesting::Shown>& shown)
{
    QStringList list;
    for (const auto& s : shown)
        list << s.text;
    return list;
}

} // namespace

class ReviewWindowTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TestProgramPlaces> m_dir;
    std::optional<ScopedEnv> m_zone;
    std::optional<Clock::FixedTimeForTesting> m_clock;
    std::optional<AnswerRecorder::FreshForTesting> m_recorder;
    // Kept as a member because DrillWindow is built over it and must not outlive the state it was
    // given.
    DrillState m_state;

    std::string setPath(const std::string& name = "set.cdq") const { return m_dir->file(name); }

    // The drill window over a set of the data directory, in file order.
    std::unique_ptr<DrillWindow> openDrill(const std::string& name = "set.cdq")
    {
        // drillChoices builds a state over the named set in the data directory; it is stored in
        // m_state before the window is made from it.
        m_state = drillChoices(m_dir->path(), name);
        return started(std::make_unique<DrillWindow>(m_state));
    }
    std::unique_ptr<ReviewWindow> openReview() { return started(std::make_unique<ReviewWindow>()); }
    // The read status is discarded, so a test sees whatever readAll left in the contents, and an
    // empty history gives no rows.
    HistoryContents history()
    {
        HistoryContents contents;
        (void)AnswerHistory(m_dir->path()).readAll(contents);
        return contents;
    }
    // Answers as "set#record:answer" in recorded order (K known, U unknown, T taken back; d drill, r review).
    QStringList answers()
    {
        const HistoryContents h = history();
        QStringList list;
        // Each answer row refers to its card by index into h.cards, so the card list must come
        // from the same read. The text also carries the question after the record number, e.g.
        // "set.cdq#1 q1:Kd".
        for (const AnswerRow& a : h.answers) {
            const CardKey& c = h.cards[static_cast<std::size_t>(a.card)];
            list << QStringLiteral("%1#%2 %3:%4%5")
                        .arg(QString::fromStdString(c.setName))
                        .arg(c.record)
                        .arg(QString::fromStdString(c.question))
                        .arg(QChar(a.answer == Answer::Known         ? 'K'
                                       : a.answer == Answer::Unknown ? 'U'
                                                                     : 'T'))
                        .arg(QChar(a.place == AnswerPlace::Drill ? 'd' : 'r'));
        }
        return list;
    }
    // The key is sent through the top-level window, as a real keypress would be, so the window's
    // own key handling sees it.
    static void press(QWidget* w, Qt::Key key) { QTest::keyClick(w->windowHandle(), key); }

private slots:
    void initTestCase() { app::initApplication(); }

    void init()
    {
        m_dir.emplace();
        // TZ must be set before tzset() so that local-time conversions, and so dates in names and
        // messages, are computed in UTC.
        m_zone.emplace("TZ", "UTC");
        ::tzset();
        // Every test starts at Noon; advanceDays moves this fixed clock forward.
        m_clock.emplace(Noon);
        m_recorder.emplace();
    }

    void cleanup()
    {
        // Undone in the reverse order of init; tzset() runs again after TZ is restored so later
        // tests see the real zone.
        m_recorder.reset();
        m_clock.reset();
        m_zone.reset();
        ::tzset();
        m_dir.reset();
    }

    void drillRecordsEveryAnswer()
    {
        writeMarkedSet(setPath(), "000");
        auto drill = openDrill();
        QVERIFY(drill);
        // No history file exists before the first answer, so opening the drill alone does not
        // create it.
        QCOMPARE(QFileInfo::exists(QString::fromStdString(m_dir->file(AnswerHistory::FileName))), false);
        drill->knownButton->click(); // q1 known
        drill->undoMark();           // and taken back
        drill->nextButton->click();
        drill->unknownButton->click(); // q2 not known
        // Taking an answer back adds a T row; it does not remove the earlier K row.
        QCOMPARE(answers(), (QStringList{"set.cdq#1 q1:Kd", "set.cdq#1 q1:Td", "set.cdq#2 q2:Ud"}));
        QCOMPARE(prompts(MessageBoxTesting::takeShown()), QStringList());
    }

    void drillOutsideTheDataDirectoryRecordsNothing()
    {
        TempDir elsewhere;
        writeMarkedSet(elsewhere.file("set.cdq"), "00");
        m_state = DrillState();
        m_state.directory = elsewhere.path();
        m_state.setFileName("set.cdq");
        DrillWindow drill(m_state);
        QVERIFY(drill.start());
        drill.knownButton->click();
        // The mark is still written to the set outside the data directory ("10": first known,
        // second untouched), but no answer is recorded.
        QCOMPARE(marksOf(elsewhere.file("set.cdq")), std::string("10"));
        QVERIFY(answers().isEmpty());
    }

    void historyThatCannotBeUsedIsToldOnceAndTheDrillGoesOn_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("says");
        QTest::addRow("read-only folder") << 1 << "学習の記録ファイルを開けません。";
        QTest::addRow("disk full") << 2 << "学習の記録ファイルに書き込めません。";
        QTest::addRow("newer version") << 3 << "新しいバージョン";
        QTest::addRow("held by another copy") << 4 << "ほかのプログラムが使用中";
    }

    void historyThatCannotBeUsedIsToldOnceAndTheDrillGoesOn()
    {
        QFETCH(int, failure);
        QFETCH(QString, says);
        writeMarkedSet(setPath(), "0000");
        std::optional<HistoryVfs::FailingOpensForTesting> failingOpens;
        std::optional<HistoryVfs::FailingWritesForTesting> failingWrites;
        if (failure == 1)
            failingOpens.emplace(EROFS);
        if (failure == 2) {
            // Full once the history is there.
            QVERIFY(!AnswerRecorder::history().open());
            failingWrites.emplace(ENOSPC);
        }
        std::string before;
        if (failure == 3) {
            // A history of a later layout.
            {
                AnswerHistory h(m_dir->path());
                QVERIFY(!h.open());
            }
            // Raising user_version to 9 stands for a history of a later layout; its bytes are kept
            // to prove it is left untouched.
            sqlite3Version(9);
            before = readBytes(m_dir->file(AnswerHistory::FileName));
        }
        sqlite3* other = nullptr;
        if (failure == 4) {
            QVERIFY(!AnswerRecorder::history().open());
            sqlite3_open(m_dir->file(AnswerHistory::FileName).c_str(), &other);
            // A second connection holds an exclusive transaction, so the recorder cannot write
            // while it lasts.
            QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        auto drill = openDrill();
        QVERIFY(drill);
        drill->knownButton->click();
        drill->nextButton->click();
        drill->unknownButton->click();
        drill->nextButton->click();
        drill->knownButton->click();
        const QStringList shown = prompts(MessageBoxTesting::takeShown());
        // Three answers under the same failure give only one message.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(says), qPrintable(shown[0]));
        QVERIFY(shown[0].contains(QString::fromStdString(m_dir->file(AnswerHistory::FileName))));
        // The drill went on as ever: marks and counts.
        QCOMPARE(marksOf(setPath()), std::string("1010"));
        QCOMPARE(drill->knownCountBox->text(), QString("2"));
        if (failure == 3)
            QCOMPARE(readBytes(m_dir->file(AnswerHistory::FileName)), before);
        // Only failure 4 sets other. Once the lock is released, exactly one answer is in the
        // history: the three made while it was held are not kept for later.
        if (other) {
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            // Free again: the next answer is recorded.
            drill->nextButton->click();
            drill->unknownButton->click();
            QCOMPARE(answers().size(), 1);
        }
    }

    void damagedHistoryIsMovedAsideAndSaidSo()
    {
        writeMarkedSet(setPath(), "00");
        // 5000 bytes that are not a database, so opening the history finds it damaged.
        writeBytes(m_dir->file(AnswerHistory::FileName), std::string(5000, '#'));
        auto drill = openDrill();
        QVERIFY(drill);
        drill->knownButton->click();
        const QStringList shown = prompts(MessageBoxTesting::takeShown());
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].contains("壊れていた"));
        // The moved-aside name carries the fixed clock's local date and time, which is why the
        // test can name it exactly.
        const QString moved = QString::fromStdString(m_dir->file("history.sqlite3.broken-20241004-120000"));
        QVERIFY2(shown[0].contains(moved), qPrintable(shown[0]));
        QVERIFY(QFileInfo::exists(moved));
        // A new history is started in place of the damaged one and takes the answer.
        QCOMPARE(answers(), QStringList{"set.cdq#1 q1:Kd"});
    }

    void reviewShowsDueCardsOneAtATime()
    {
        writeMarkedSet(setPath("a.cdq"), "110");
        writeMarkedSet(setPath("b.cdq"), "00");
        {
            auto drill = openDrill("a.cdq");
            QVERIFY(drill);
            drill->nextButton->click();    // past q1, q2 (marked) to q3
            drill->unknownButton->click(); // q3 not known: due tomorrow
        }
        // Drills a day apart give the two cards different due days, so the review order can be
        // checked.
        m_clock->advanceDays(1);
        {
            auto drill = openDrill("b.cdq");
            QVERIFY(drill);
            drill->knownButton->click(); // b q1 known: due in 3 days
        }
        QCOMPARE(marksOf(setPath("a.cdq")), std::string("110"));
        // Drill messages are taken here so that the review's message check at the end sees only
        // the review's.
        MessageBoxTesting::takeShown(); // the drills' own
        m_clock->advanceDays(3);

        auto review = openReview();
        QVERIFY(review);
        QCOMPARE(review->remainingLabel->text(), QString("残り 2 問"));
        // The most overdue first: a's q3 was due two days ago.
        QCOMPARE(review->setNameLabel->text(), QString("a.cdq　3 番"));
        QCOMPARE(review->questionBox->toPlainText().trimmed(), QString("q3"));
        QVERIFY(review->answerBox->toPlainText().isEmpty());
        // Neither answer button works until the answer is shown.
        QVERIFY(!review->knownButton->isEnabled() && !review->unknownButton->isEnabled());
        // F2 does nothing before the answer is seen; Space shows it.
        press(review.get(), Qt::Key_F2);
        QCOMPARE(review->remainingLabel->text(), QString("残り 2 問"));
        press(review.get(), Qt::Key_Space);
        QCOMPARE(review->answerBox->toPlainText().trimmed(), QString("answer q3"));
        QCOMPARE(review->noteBox->toPlainText().trimmed(), QString("note q3"));
        QVERIFY(review->knownButton->hasFocus());
        // A second Space does not answer.
        press(review.get(), Qt::Key_Space);
        QCOMPARE(review->remainingLabel->text(), QString("残り 2 問"));
        press(review.get(), Qt::Key_F2); // known now: marked
        // Known in review sets the mark on a's third question, 110 becoming 111.
        QCOMPARE(marksOf(setPath("a.cdq")), std::string("111"));

        QCOMPARE(review->setNameLabel->text(), QString("b.cdq　1 番"));
        QCOMPARE(review->remainingLabel->text(), QString("残り 1 問"));
        QTest::mouseClick(review->showAnswerButton, Qt::LeftButton);
        QTest::mouseClick(review->unknownButton, Qt::LeftButton); // forgotten: its mark cleared
        // b's q1 was marked 10 by the drill; unknown in review clears it back to 00.
        QCOMPARE(marksOf(setPath("b.cdq")), std::string("00"));
        QCOMPARE(review->remainingLabel->text(), QString("残り 0 問"));
        QVERIFY(review->questionBox->toPlainText().startsWith("今日の復習はこれで終わりです。"));
        QVERIFY(!review->showAnswerButton->isEnabled());
        QVERIFY(review->closeButton->hasFocus());
        // The two drill answers come first, so mid(2) leaves just the review's, each tagged r.
        QCOMPARE(answers().mid(2), (QStringList{"a.cdq#3 q3:Kr", "b.cdq#1 q1:Ur"}));
        QCOMPARE(prompts(MessageBoxTesting::takeShown()), QStringList());
    }

    // The question of the review is heard as in the drill: the speaker
    // button and F6, and each new question when the setting is on.
    void reviewSpeaksTheQuestion()
    {
        // The fake device records each word asked for, so the test can read back what was spoken.
        SpeechPlayer::FakeDeviceForTesting fake(SpeechPlayer::FakeDeviceForTesting::Device::Present);
        // A settings store of the test's own.
        ScopedEnv config("XDG_CONFIG_HOME", setPath("config"));
        writeSet(setPath("a.cdq"), {{"first word"}, {"second word", false, true}});
        {
            auto drill = openDrill("a.cdq");
            QVERIFY(drill);
            drill->unknownButton->click();
            drill->nextButton->click();
            drill->unknownButton->click();
        }
        MessageBoxTesting::takeShown();
        QVERIFY(SpeechPlayer::FakeDeviceForTesting::spoken().isEmpty());
        // Turned on only after the drill, so the drill's questions are not spoken and the spoken
        // list starts empty.
        QuestionSpeaker::setSpeakEachQuestion(true);
        m_clock->advanceDays(1);

        auto review = openReview();
        QVERIFY(review);
        auto* button = review->findChild<QToolButton*>("speakButton");
        QVERIFY(button && button->isEnabled());
        // The speaker button must not overlap the question box or the show-answer button.
        QVERIFY(!button->geometry().intersects(review->questionBox->geometry()));
        QVERIFY(!button->geometry().intersects(review->showAnswerButton->geometry()));
        QTest::keyClick(review->windowHandle(), Qt::Key_F6);
        review->showAnswerButton->click();
        review->unknownButton->click(); // the next card is said as it appears
        // The first card is spoken as it appears and again for F6; unknown moves to the second
        // card, which is spoken at once.
        QCOMPARE(SpeechPlayer::FakeDeviceForTesting::spoken(),
                 (QStringList{"first word", "first word", "second word"}));
    }

    void nothingDueSaysWhenTheNextIs()
    {
        writeMarkedSet(setPath(), "0");
        // With no history at all, no review window is made and one message is shown.
        QVERIFY(!openReview());
        QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
        {
            auto drill = openDrill();
            drill->knownButton->click();
        }
        MessageBoxTesting::takeShown(); // the drill's own
        QVERIFY(!openReview());
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        // A card known in the drill is next due 3 days on; the message gives that date and the
        // count of days.
        QCOMPARE(shown[0].text, QString("今日復習する問題はありません。\n次の復習は10月7日（3 日後）です。"));
        QCOMPARE(shown[0].kind, MessageKind::Tell);
    }

    void cardsWhoseSetChangedAreSkippedWithAWord()
    {
        writeMarkedSet(setPath("gone.cdq"), "0");
        writeMarkedSet(setPath("changed.cdq"), "00");
        writeMarkedSet(setPath("kept.cdq"), "0");
        for (const char* name : {"gone.cdq", "changed.cdq", "kept.cdq"}) {
            auto drill = openDrill(name);
            drill->unknownButton->click();
        }
        m_clock->advanceDays(2);
        // Removing one set and rewriting the first question of another makes two of the three due
        // cards unusable.
        std::filesystem::remove(setPath("gone.cdq"));
        writeSet(setPath("changed.cdq"), {{"another"}, {"q2", false, true}});

        auto review = openReview();
        QVERIFY(review);
        // Only the untouched set's card is offered, and the count leaves out the two skipped ones.
        QCOMPARE(review->setNameLabel->text(), QString("kept.cdq　1 番"));
        QCOMPARE(review->remainingLabel->text(), QString("残り 1 問"));
        const QString notice = review->noticeLabel->text();
        QVERIFY2(notice.contains("gone.cdq の 1 番（問題ファイルが見つかりません）"), qPrintable(notice));
        QVERIFY2(notice.contains("changed.cdq の 1 番（問題が書き換えられています）"), qPrintable(notice));
        // The set changes while the card is on screen.
        writeSet(setPath("kept.cdq"), {{"other", false, true}});
        // Showing the answer checks the set again; the card rewritten while on screen is skipped
        // and added to the notice.
        press(review.get(), Qt::Key_Space);
        QVERIFY(review->noticeLabel->text().contains("kept.cdq の 1 番"));
        QCOMPARE(review->remainingLabel->text(), QString("残り 0 問"));
        // Their history stays.
        QCOMPARE(answers().size(), 3);
    }

    // The whole way round: known in the drill, due three days on, forgotten
    // in the review, asked again by the drill.
    void knownInTheDrillComesBackAndForgottenIsAskedAgain()
    {
        writeMarkedSet(setPath(), "00");
        {
            auto drill = openDrill();
            QVERIFY(drill);
            QCOMPARE(drill->questionBox->toPlainText().trimmed(), QString("q1"));
            // F2 answers known in the drill too, marking q1.
            press(drill.get(), Qt::Key_F2);
            QCOMPARE(marksOf(setPath()), std::string("10"));
        }
        QVERIFY(!openReview()); // nothing due yet
        MessageBoxTesting::takeShown();
        m_clock->advanceDays(3);
        {
            auto review = openReview();
            QVERIFY(review);
            QCOMPARE(review->questionBox->toPlainText().trimmed(), QString("q1"));
            press(review.get(), Qt::Key_Space);
            // F3 answers unknown in the review, which clears q1's mark so the drill asks it again.
            press(review.get(), Qt::Key_F3);
            QCOMPARE(marksOf(setPath()), std::string("00"));
        }
        auto drill = openDrill();
        QVERIFY(drill);
        QCOMPARE(drill->questionBox->toPlainText().trimmed(), QString("q1"));
        // The count starts from the marks, and after the review no question is marked.
        QCOMPARE(drill->knownCountBox->text(), QString("0"));
    }

    void progressWindowDrawsFourChartsOrSaysThereIsNothingYet()
    {
        {
            ProgressWindow empty;
            // start() succeeds even with no history; the window then shows only the empty label
            // and no charts.
            QVERIFY(empty.start());
            QVERIFY(empty.emptyLabel);
            QVERIFY(empty.emptyLabel->text().startsWith("まだ学習の記録がありません。"));
            QVERIFY(!empty.knownChart);
        }
        writeMarkedSet(setPath("Level 1 Part 01.cdq"), "000");
        {
            auto drill = openDrill("Level 1 Part 01.cdq");
            drill->knownButton->click();
            drill->nextButton->click();
            drill->unknownButton->click();
        }
        // Three days on both cards are due, q2 from its unknown answer and q1 from its known one;
        // the review then answers one of them known.
        m_clock->advanceDays(3);
        {
            auto review = openReview();
            press(review.get(), Qt::Key_Space);
            press(review.get(), Qt::Key_F2);
        }
        ProgressWindow progress;
        QVERIFY(progress.start());
        QVERIFY(!progress.emptyLabel);
        // qobject_cast turns each chart member into a QChartView; a member of another kind gives
        // null and fails the check below.
        const QList<QPair<QChartView*, QString>> charts{
            {qobject_cast<QChartView*>(progress.knownChart), "覚えた問題の数（レベル別・90 日間）"},
            {qobject_cast<QChartView*>(progress.answersChart), "1 日の解答数（30 日間）"},
            {qobject_cast<QChartView*>(progress.dueChart), "今後 30 日の復習予定"},
            {qobject_cast<QChartView*>(progress.retentionChart), "復習で「知っている」と答えた割合（週ごと）"}};
        for (const auto& [view, title] : charts) {
            QVERIFY(view);
            QCOMPARE(view->chart()->title(), title);
            QVERIFY(!view->chart()->series().isEmpty());
        }
        // Level 1's line ends at the two known cards (q1 and q2 recalled on review).
        auto* level1 = qobject_cast<QLineSeries*>(charts.first().first->chart()->series().first());
        QVERIFY(level1);
        QCOMPARE(level1->name(), QString("レベル 1"));
        // The last point of the first line series of the known chart is the count for the final
        // day.
        QCOMPARE(level1->at(level1->count() - 1).y(), 2.0);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
    }

    void mainWindowOpensTheReviewFromItsMenu()
    {
        MainWindow main;
        // Both menu actions are enabled even with no history.
        QVERIFY(main.reviewAction->isEnabled() && main.progressAction->isEnabled());
        // Nothing due: a message, no window.
        main.reviewAction->trigger();
        QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
        bool missed = false;
        // The progress window opens even with an empty history; the callback closes it so the
        // trigger returns.
        whenShown<ProgressWindow>([](ProgressWindow* w) { w->close(); }, &missed);
        main.progressAction->trigger();
        QVERIFY(!missed);
    }

private:
    void sqlite3Version(int version);
};

// Sets the history file's user_version through a connection of its own; the results of open and
// exec are not checked.
void ReviewWindowTest::sqlite3Version(int version)
{
    sqlite3* db = nullptr;
    sqlite3_open(m_dir->file(AnswerHistory::FileName).c_str(), &db);
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QTEST_MAIN(ReviewWindowTest)
#include "ReviewWindowTest.moc"
