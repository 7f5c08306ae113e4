/*
 * Drives DrillWindow through Qt Test. Each test writes a marked set file in a fresh directory and
 * points a DrillState at it, choosing the directory, file name and order. It then opens the window
 * and acts on it by clicks, keys or file faults made on purpose. Results are read back from three
 * places: the enabled and visible states of the answer controls, the messages that
 * MessageBoxTesting captured, and the marks and score-table bytes on disk. init gives each test a
 * new directory, state and fixed-seed shuffle, so shuffled expectations can name exact questions.
 * Tests take the captured messages after each step they check.
 */
#include "core/drill/DrillState.h"
#include "core/scores/ScoreRecord.h"
#include "core/scores/ScoreTable.h"
#include "core/sets/Cp932Text.h"
#include "core/system/ProgramDirectory.h"
#include "core/system/Random.h"
#include "core/system/RecordFile.h"
#include "ui/app/Startup.h"
#include "ui/choose/OrderChooser.h"
#include "ui/drill/DrillWindow.h"
#include "ui/reports/ResultFilterChooser.h"
#include "ui/reports/ResultListWindow.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/SvgImage.h"
#include "ui/widgets/Twips.h"
#include "ModalWindow.h"
#include "SetBuilder.h"
#include "StartedWindow.h"
#include "TestProgramPlaces.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// Expected fills of the boxes: light grey in the window as built and loaded, green after 知っている,
// red after 知らない.
const QColor LightGrey(0xC0, 0xC0, 0xC0);
const QColor Green(0x00, 0xFF, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// Reads the Base role, the colour the tests compare for the question, answer, note, source and
// count boxes.
QColor background(const QWidget* w) { return w->palette().color(QPalette::Base); }
// The application's button colour. The answer and note boxes take it after 進む or a successful
// refresh, not the grey they had at load.
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }
// Questions are stored padded with spaces, so content checks compare the text with the surrounding
// spaces dropped.
QString trimmed(const QPlainTextEdit* t) { return t->toPlainText().trimmed(); }

} // namespace

// Each private slot is one Qt Test case, run with init before it and cleanup after it. A slot
// ending in _data supplies rows, which the slot of the same name reads with QFETCH.
class DrillWindowTest : public QObject
{
    Q_OBJECT

private:
    // Optional, so init can create a fresh directory for each test and cleanup can remove it by
    // resetting.
    std::optional<TestProgramPlaces> m_dir;
    // Given to each DrillWindow and OrderChooser the tests build. Tests read knownCount and
    // listFilter back from it after acting on the window, to check the state agrees with the
    // boxes.
    DrillState m_state;
    // Every shuffle draws the same order: for 4 questions 3 1 4 2, for 5
    // questions 3 1 5 4 2.
    std::optional<Random::FixedSeedForTesting> m_seed;

    DrillState& state() { return m_state; }
    // Both files sit in the per-test directory, so faults planted by one test are gone before the
    // next starts.
    std::string setPath() const { return m_dir->file("set.cdq"); }
    std::string tablePath() const { return m_dir->file("seisekihyo.txt"); }

    // marks holds one character per question in file order, '1' known and '0' not. The tests show
    // question n as qn, with source, answer and note texts such as "source q1", "answer q1" and
    // "note q1".
    void makeSet(const std::string& marks) { writeMarkedSet(setPath(), marks); }
    // Points the state at set.cdq in the test directory. Order "1" is file order and "2" is
    // shuffled, as the captions checked in the load test show.
    void choose(const char* order)
    {
        state().directory = m_dir->path();
        state().setFileName("set.cdq");
        state().order = orderFromText(order);
    }
    // The drill window loaded and on screen, as the order chooser shows it;
    // null when the drill did not start.
    std::unique_ptr<DrillWindow> openForm()
    {
        return started(std::make_unique<DrillWindow>(state()), ShownAs::Exposed);
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Enabled or visible (Y) or not (N), in the order knownButton,
    // unknownButton, nextButton, knownFace, undoArrow, unknownFace.
    static QString states(const DrillWindow& f)
    {
        // Three letters for the enabled buttons, then three for visibility within the window. So
        // "NNYYYN" reads: only 進む enabled, with the smile and the arrow showing.
        QString s;
        for (const QWidget* w :
             {static_cast<const QWidget*>(f.knownButton), static_cast<const QWidget*>(f.unknownButton),
              static_cast<const QWidget*>(f.nextButton)})
            s += w->isEnabled() ? 'Y' : 'N';
        // isVisibleTo the window rather than isVisible, so the answer does not depend on whether
        // the window itself is on screen.
        for (const QWidget* w : {f.knownFace, f.undoArrow, f.unknownFace})
            s += w->isVisibleTo(&f) ? 'Y' : 'N';
        return s;
    }
    // Turns captured messages into their described form, such as "全問正解です。 (warn)", so a whole list
    // compares in one QCOMPARE.
    static QStringList prompts(const QList<MessageBoxTesting::Shown>& shown)
    {
        QStringList list;
        for (const auto& s : shown)
            list << MessageBoxTesting::describe(s);
        return list;
    }

    // A key as the desktop delivers it: to the window, whose shortcuts come
    // first, then to the control with the focus.
    static void press(DrillWindow& f, int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(f.windowHandle(), Qt::Key(key), modifiers);
    }
    // The control of a step: '1' "知っている", '5' "知らない", '3' "進む", 'u' the arrow.
    static QWidget* control(const DrillWindow& f, QChar step)
    {
        switch (step.toLatin1()) {
        case '1':
            return f.knownButton;
        case '5':
            return f.unknownButton;
        case '3':
            return f.nextButton;
        // Any character other than '1', '5' or '3' falls to the arrow; the tests use 'u' for it.
        default:
            return f.undoArrow;
        }
    }
    static void clickSteps(const DrillWindow& f, const QString& steps)
    {
        // One click per character, so "13" means 知っている and then 進む, and "1u" means 知っている and then
        // the arrow.
        for (QChar step : steps)
            click(control(f, step));
    }
    // Everything a step can change: the states, the messages it showed, what
    // the boxes show and the set file's marks.
    QStringList outcome(const DrillWindow& f) const
    {
        // Compared as a whole before and after a key or a click, so a change in any control, in
        // the messages or in the file's marks shows up, not only a change in the button states. It
        // takes the pending messages, so a later call sees only messages shown after it.
        return {states(f),
                prompts(MessageBoxTesting::takeShown()).join(" / "),
                f.questionBox->toPlainText(),
                f.answerBox->toPlainText(),
                f.noteBox->toPlainText(),
                background(f.answerBox).name(),
                f.sourceBox->text(),
                f.knownCountBox->text(),
                f.questionCountBox->text(),
                QString::fromStdString(marksOf(setPath()))};
    }
    // The drill window in file order over a new set, active, after the given
    // steps were clicked and their messages taken.
    std::unique_ptr<DrillWindow> openAfter(const QString& marks, const QString& steps)
    {
        // A new set and a reset state, so each run in keysAnswerAsTheClickDoes starts from the
        // same bytes and counts.
        makeSet(marks.toStdString());
        state() = DrillState();
        choose("1");
        auto form = openForm();
        // Waiting for activation lets key events reach the window. A null result makes the
        // caller's QVERIFY fail.
        if (!form || !QTest::qWaitForWindowActive(form.get()))
            return nullptr;
        clickSteps(*form, steps);
        // Messages from the earlier steps are dropped, so outcome() holds only those of the step
        // under test.
        MessageBoxTesting::takeShown();
        return form;
    }

private slots:
    void initTestCase() { app::initApplication(); }

    void init()
    {
        // A new, empty directory per test. noSetChosenOpensNoDrill relies on it being empty at the
        // start.
        m_dir.emplace();
        state() = DrillState();
        // Seed 11 gives the orders listed on m_seed. Seeding again in each test keeps them the
        // same whichever tests ran before.
        m_seed.emplace(11);
    }

    void cleanup()
    {
        // Released in the reverse order of init: the seed first, then the directory and its files.
        m_seed.reset();
        m_dir.reset();
    }

    void controlsStandWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        // Each row names a child by objectName and gives its designed rectangle in twips, with the
        // expected caption and tool tip. Both are empty when a row leaves them out.
        auto row = [](const char* name, int l, int t, int w, int h, const char* caption = "", const char* tip = "") {
            QTest::addRow("%s", name) << QString(name) << twipsRect(l, t, w, h) << QString(caption) << QString(tip);
        };
        row("setNameCaption", 120, 240, 975, 375, "ファイル名：");
        row("setNameLabel", 1080, 240, 2415, 255);
        row("sourceCaption", 3840, 240, 615, 255, "Source：");
        row("sourceBox", 4800, 240, 2415, 255);
        // The two faces share one place. The states checks elsewhere show at most one of them at a
        // time.
        row("knownFace", 2760, 600, 585, 615, "", "ピンポ～ン");
        row("unknownFace", 2760, 600, 615, 615, "", "ブブ～");
        row("knownButton", 5640, 720, 1335, 615, "知っている", "意味を知っていれば、こちらをクリック");
        row("questionCaption", 240, 960, 975, 255, "問題：");
        row("questionBox", 480, 1320, 4455, 615);
        row("unknownButton", 5640, 1800, 1335, 615, "知らない", "意味を知らなければ、こちらをクリック");
        row("answerCaption", 240, 2160, 855, 255, "解答：");
        row("answerBox", 480, 2520, 4455, 975);
        row("undoArrow", 6120, 2760, 480, 480, "", "今『知っている』にした問題を『知らない』にします");
        row("knownCountCaption", 5400, 3480, 735, 255, "正解数：");
        row("knownCountBox", 6240, 3480, 615, 180);
        row("noteCaption", 240, 3720, 1575, 255, "その他（例文など）：");
        row("questionCountCaption", 5400, 4080, 735, 255, "問題数：");
        row("questionCountBox", 6240, 4080, 615, 180);
        row("noteBox", 480, 4080, 4455, 855);
        row("resultListButton", 120, 5400, 1095, 495, "一覧表示", "正解・不正解の一覧表を表示します");
        row("nextButton", 3360, 5400, 1095, 495, "進む");
        row("clearMarksButton", 4680, 5400, 1095, 495, "リフレッシュ", "すべての問題を不正解にします");
        row("closeButton", 6000, 5400, 975, 495, "閉じる");
    }

    void controlsStandWhereDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        // Built, not loaded: no set needed.
        DrillWindow form(state());
        // Found by object name, so each control's objectName must match the row's name.
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
        QCOMPARE(w->toolTip(), tip);
        // setNameLabel is left out of the caption check because its text comes from the loaded
        // set, padded to 50 characters.
        if (auto* label = qobject_cast<QLabel*>(w); label && name != "setNameLabel") {
            QCOMPARE(label->text(), caption);
            // The whole caption shows, whatever font stands in.
            QVERIFY(label->sizeHint().width() <= label->width());
        }
        // No button may be the default, or Enter in a box would press it;
        // otherKeysKeepTheirMeaning depends on this.
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            QCOMPARE(button->text(), caption);
            QVERIFY(!button->isDefault());
        }
        // Resizing the window leaves every control where it was.
        form.resize(form.size() * 2);
        QCOMPARE(w->geometry(), place);
    }

    void windowAsDesigned()
    {
        DrillWindow form(state());
        // Building the window alone shows no message; load messages come only from start().
        QVERIFY(MessageBoxTesting::shown().isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Cardeno　　順表示"));
        QCOMPARE(form.size(), twipsSize(7200, 6060));
        // Unequal minimum and maximum sizes mean the window can be resized, in line with the
        // maximize button hint checked next.
        QVERIFY(form.minimumSize() != form.maximumSize());
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!form.windowIcon().isNull());

        // The rule under the correct count is pinned by its top left corner and its right edge;
        // its height is not checked.
        QCOMPARE(form.countsRule->geometry().topLeft(), QPoint(twips(5400), twips(3840)));
        QCOMPARE(form.countsRule->geometry().right(), twips(6960));
        QCOMPARE(form.countsRule->frameShape(), QFrame::HLine);

        // Hidden in the built window, though it has a designed place in the table above.
        QVERIFY(!form.sourceCaption->isVisibleTo(&form));
        QVERIFY(!form.undoArrow->isEnabled());
        // The faces stretch to fill their control, while the arrow keeps its natural 32 x 32.
        // picturesAreDrawnFromTheVectorAtEveryScale checks this in pixels.
        QVERIFY(form.knownFace->stretch());
        QVERIFY(form.unknownFace->stretch());
        QVERIFY(!form.undoArrow->stretch());
        QCOMPARE(form.undoArrow->naturalSize(), QSize(32, 32));

        // The three text areas are read-only with a styled frame, while the source and count lines
        // below them are editable and frameless; all six start light grey.
        for (QPlainTextEdit* t : {form.questionBox, form.answerBox, form.noteBox}) {
            QVERIFY(t->isReadOnly());
            QCOMPARE(t->frameShape(), QFrame::StyledPanel);
            QCOMPARE(background(t), LightGrey);
        }
        for (QLineEdit* t : {form.sourceBox, form.knownCountBox, form.questionCountBox}) {
            QVERIFY(!t->isReadOnly());
            QVERIFY(!t->hasFrame());
            QCOMPARE(background(t), LightGrey);
        }
        // Tests the horizontal bit rather than the whole value, so a vertical alignment flag may
        // be set as well.
        QCOMPARE(form.knownCountBox->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(form.questionCountBox->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        // Focus order, from "知っている" round to "一覧表示".
        const QList<QWidget*> expected{form.knownButton,      form.nextButton,    form.questionBox,
                                       form.answerBox,        form.noteBox,       form.sourceBox,
                                       form.closeButton,      form.knownCountBox, form.questionCountBox,
                                       form.clearMarksButton, form.unknownButton, form.resultListButton};
        // Walks the focus chain once round from 知っている and keeps only the listed controls, in the
        // order first met. Labels or inner widgets between them do not affect the result, and a
        // control met twice is counted once.
        QList<QWidget*> chain;
        QWidget* w = form.knownButton;
        do {
            if (expected.contains(w) && !chain.contains(w))
                chain << w;
            w = w->nextInFocusChain();
        } while (w != form.knownButton);
        QCOMPARE(chain, expected);
    }

    void accessibilityCarriesCaptionsAndTooltips()
    {
        // A one-question set, so once start() succeeds the question box holds q1 and its
        // accessible value can be checked.
        makeSet("0");
        choose("1");
        DrillWindow form(state());
        QVERIFY(form.start());
        // The question box's name is "問題", its caption "問題：" without the colon, while buttons and
        // labels report their own text.
        auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(name(form.knownButton), QStringLiteral("知っている"));
        QCOMPARE(name(form.knownCountCaption), QStringLiteral("正解数："));
        QCOMPARE(name(form.questionBox), QStringLiteral("問題"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form.questionBox)->text(QAccessible::Value).trimmed(),
                 QStringLiteral("q1"));
        // Each picture reports the Graphic role and its tool tip as its name, so assistive tools
        // get "ピンポ～ン", "ブブ～" and the arrow's hint.
        for (SvgImage* picture : {form.knownFace, form.undoArrow, form.unknownFace}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picture);
            QCOMPARE(iface->role(), QAccessible::Graphic);
            QCOMPARE(iface->text(QAccessible::Name), picture->toolTip());
        }
    }

    void picturesAreDrawnFromTheVectorAtEveryScale()
    {
        // The face fills its control; the arrow keeps 32 x 32 at the top left.
        DrillWindow form(state());
        // Resized to 200 x 200, far beyond 32 pixels, so a small bitmap stretched to fit would be
        // visibly soft at the edges.
        form.knownFace->resize(200, 200);
        QImage big(200, 200, QImage::Format_ARGB32);
        big.fill(Qt::transparent);
        // Rendered without DrawWindowBackground, so any pixel the picture does not paint stays
        // transparent, which the corner check needs.
        form.knownFace->render(&big, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(big.pixelColor(100, 40), QColor(Qt::yellow)); // forehead, far beyond 32 pixels
        QCOMPARE(big.pixelColor(1, 1).alpha(), 0);             // corner outside the circle

        // Drawn from the vector: the outline stays a band of solid black, not a blur.
        int black = 0;
        // Counts pure black pixels in the left 30 pixels of the middle row. A scaled bitmap edge
        // would give greys here, while a vector outline keeps at least five solid pixels.
        for (int x = 0; x < 30; ++x)
            if (big.pixelColor(x, 100) == QColor(Qt::black))
                ++black;
        QVERIFY2(black >= 5, qPrintable(QString::number(black)));

        // Twice the arrow's natural size: the drawing stays 32 x 32 at the top left, so (48, 48)
        // must stay transparent.
        form.undoArrow->resize(64, 64);
        QImage arrow(64, 64, QImage::Format_ARGB32);
        arrow.fill(Qt::transparent);
        form.undoArrow->render(&arrow, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(arrow.pixelColor(20, 14), QColor(Qt::white)); // inside the shaft
        QCOMPARE(arrow.pixelColor(48, 48).alpha(), 0);         // not stretched
    }

    void loadShowsTheFirstQuestionToAsk_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("caption");
        QTest::addRow("in order") << "1" << QStringLiteral("Cardeno　　順表示");
        QTest::addRow("shuffled") << "2" << QStringLiteral("Cardeno　ランダム表示");
    }

    void loadShowsTheFirstQuestionToAsk()
    {
        QFETCH(QString, order);
        QFETCH(QString, caption);
        // Marks 10100: five questions, two known, with records 2, 4 and 5 unmarked.
        makeSet("10100");
        choose(order.toLatin1().constData());
        auto form = openForm();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), caption);
        // Shuffled, the order is 3 1 5 4 2: the first unmarked is record 5.
        const QString question = trimmed(form->questionBox);
        QCOMPARE(question, order == "1" ? QStringLiteral("q2") : QStringLiteral("q5"));
        // Shown as stored, trailing spaces and all.
        QCOMPARE(form->questionBox->toPlainText().size(), 50);
        // The source keeps its padding too, so it is trimmed before comparing with "source q2" or
        // "source q5".
        QCOMPARE(form->sourceBox->text().trimmed(), "source " + question);
        QCOMPARE(form->sourceBox->cursorPosition(), 0); // shows the start, not the padding
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("2"));
        QCOMPARE(form->questionCountBox->text(), QStringLiteral("5"));
        // The set name label shows the file name padded to 50 characters, like the stored fields.
        QCOMPARE(form->setNameLabel->text(), QStringLiteral("set.cdq").leftJustified(50));
        // After load only the two answer buttons are usable: 進む is off, and no face or arrow is
        // shown.
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(form->answerBox->toPlainText().isEmpty());
        QCOMPARE(background(form->answerBox), LightGrey);
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
        // Focus starts on 知っている, so Space or Enter answers straight away.
        QVERIFY(form->knownButton->hasFocus());
    }

    void loadOfAnAllCorrectSetSaysSoFirst()
    {
        // All three marked: load warns first, still shows a question, and leaves nothing to press.
        makeSet("111");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        QCOMPARE(prompts(MessageBoxTesting::takeShown()), QStringList{"全問正解です。 (warn)"});
        // With every record marked the window still shows a question, q3 here, and the count box
        // reads 3.
        QCOMPARE(trimmed(form->questionBox), QStringLiteral("q3"));
        QCOMPARE(states(*form), QStringLiteral("NNNNNN"));
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("3"));
    }

    void knowingMarksTheFileAndShowsTheAnswerOnGreen()
    {
        makeSet("000");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->knownButton);
        // Only the first mark changes, and the file is written as soon as the button is clicked,
        // not on close.
        QCOMPARE(marksOf(setPath()), std::string("100"));
        // The mark sits at QuestionRecord::CorrectOffset, and the first record starts the file, so
        // that byte reads '1'.
        QCOMPARE(readBytes(setPath())[QuestionRecord::CorrectOffset], '1');
        QCOMPARE(states(*form), QStringLiteral("NNYYYN"));
        QVERIFY(form->undoArrow->isEnabled());
        // Focus moves to 進む, so the next Enter or Space moves on to q2.
        QVERIFY(form->nextButton->hasFocus());
        QCOMPARE(trimmed(form->answerBox), QStringLiteral("answer q1"));
        QCOMPARE(trimmed(form->noteBox), QStringLiteral("note q1"));
        QCOMPARE(background(form->answerBox), Green);
        QCOMPARE(background(form->noteBox), Green);
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("1"));
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());

        // 進む clears the answer, the note and their colours, and shows the next unmarked record in
        // file order.
        click(form->nextButton);
        QCOMPARE(trimmed(form->questionBox), QStringLiteral("q2"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(!form->undoArrow->isEnabled());
        QVERIFY(form->answerBox->toPlainText().isEmpty());
        QVERIFY(form->noteBox->toPlainText().isEmpty());
        // After 進む the boxes take the button colour, not the light grey they had at load.
        QCOMPARE(background(form->answerBox), buttonFace());
        QCOMPARE(background(form->noteBox), buttonFace());
        // The source stays that of the question shown at load.
        QCOMPARE(form->sourceBox->text().trimmed(), QStringLiteral("source q1"));
    }

    void notKnowingShowsTheAnswerOnRedAndWritesNothing()
    {
        makeSet("000");
        choose("1");
        // The whole file's bytes, to show that 知らない writes nothing at all.
        const std::string before = readBytes(setPath());
        auto form = openForm();
        QVERIFY(form);
        click(form->unknownButton);
        QCOMPARE(readBytes(setPath()), before);
        // Only 進む enabled and the frown showing. No arrow appears, since there is no mark to take
        // back.
        QCOMPARE(states(*form), QStringLiteral("NNYNNY"));
        QCOMPARE(trimmed(form->answerBox), QStringLiteral("answer q1"));
        QCOMPARE(background(form->answerBox), Red);
        QCOMPARE(background(form->noteBox), Red);
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("0"));
    }

    void lastQuestionMessages_data()
    {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<bool>("know");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("after");
        // Marks 1101 leave record 3 as the only unmarked one. Knowing it makes the set all
        // correct, so both messages come, the tell before the warn, and 進む goes off.
        QTest::addRow("knowing the last unmarked one")
            << "1101" << true << QStringList{"全問正解です。 (tell)", "全問表示しました。 (warn)"} << "NNNYYN";
        // Not knowing it gives only the shown-all warning; the frown stays and 進む is off, since
        // nothing is left to show.
        QTest::addRow("not knowing the last one")
            << "1101" << false << QStringList{"全問表示しました。 (warn)"} << "NNNNNY";
        // A one-question set behaves like the last unmarked question of a longer one.
        QTest::addRow("knowing the only question")
            << "0" << true << QStringList{"全問正解です。 (tell)", "全問表示しました。 (warn)"} << "NNNYYN";
    }

    void lastQuestionMessages()
    {
        QFETCH(QString, marks);
        QFETCH(bool, know);
        QFETCH(QStringList, messages);
        QFETCH(QString, after);
        makeSet(marks.toStdString());
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(know ? form->knownButton : form->unknownButton);
        QCOMPARE(prompts(MessageBoxTesting::takeShown()), messages);
        QCOMPARE(states(*form), after);
    }

    void shownAllButNotAllCorrect()
    {
        // Two questions: not known, then known. Only "every question shown" comes up.
        makeSet("00");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->unknownButton);
        click(form->nextButton);
        click(form->knownButton);
        QCOMPARE(prompts(MessageBoxTesting::takeShown()), QStringList{"全問表示しました。 (warn)"});
        // After the last question is known the smile and the arrow remain, with 進む off.
        QCOMPARE(states(*form), QStringLiteral("NNNYYN"));
    }

    void undoArrowTakesTheMarkBackOnce()
    {
        makeSet("10");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        // Hidden: a click where it would be reaches nothing.
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, form->undoArrow->geometry().center());
        // Unchanged marks show that the click at the hidden arrow's place did nothing.
        QCOMPARE(marksOf(setPath()), std::string("10"));

        // Marks 10 show q2 with a count of 1. Knowing it raises the count to 2 and ends the set,
        // and those messages are dropped next.
        click(form->knownButton);
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("2"));
        MessageBoxTesting::takeShown();
        click(form->undoArrow);
        QCOMPARE(marksOf(setPath()), std::string("10"));
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("1"));
        // q2 was the last question, so 進む stays off. The smile and the green remain, and only the
        // arrow goes.
        QCOMPARE(states(*form), QStringLiteral("NNNYNN"));
        QVERIFY(!form->undoArrow->isEnabled());
        QCOMPARE(background(form->answerBox), Green);
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());

        // Gone: a second click at its place takes nothing more back.
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, form->undoArrow->geometry().center());
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("1"));
        // The state's count agrees with the box, so the second click took nothing back.
        QCOMPARE(state().knownCount, 1);
    }

    void refresh_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("yes");
        // Answering No must leave everything as it was after 知っている.
        QTest::addRow("No, in order") << "1" << false;
        QTest::addRow("Yes, in order") << "1" << true;
        QTest::addRow("Yes, shuffled") << "2" << true;
    }

    void refresh()
    {
        QFETCH(QString, order);
        QFETCH(bool, yes);
        // Marks 0100 show q1 first in file order, and q3 when shuffled as 3 1 4 2. Knowing it
        // brings the count to 2 of 4.
        makeSet("0100");
        choose(order.toLatin1().constData());
        auto form = openForm();
        QVERIFY(form);
        // Title and source are read before the refresh, since a refresh keeps both.
        const QString title = form->windowTitle();
        const QString source = form->sourceBox->text();
        click(form->knownButton); // an answer on green, with the smile and the arrow
        const std::string marked = readBytes(setPath());
        const QString shownQuestion = form->questionBox->toPlainText();

        // The next message box gets this scripted answer instead of waiting for a user.
        MessageBoxTesting::start({yes ? MessageBoxTesting::Answer::Yes : MessageBoxTesting::Answer::No});
        click(form->clearMarksButton);
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("ほんとうにリフレッシュしますか？"));
        QCOMPARE(shown[0].kind, MessageKind::AskYesNo);
        QCOMPARE(shown[0].title, QStringLiteral("Cardeno"));

        if (!yes) {
            // No: the file keeps the mark just written, byte for byte.
            QCOMPARE(readBytes(setPath()), marked);
            QCOMPARE(states(*form), QStringLiteral("NNYYYN"));
            QCOMPARE(background(form->answerBox), Green);
            QCOMPARE(form->questionBox->toPlainText(), shownQuestion);
            QCOMPARE(form->knownCountBox->text(), QStringLiteral("2"));
            return;
        }
        // Yes: every mark is cleared, the count returns to 0 and the drill starts over at the
        // first question of a new order.
        QCOMPARE(marksOf(setPath()), std::string("0000"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(!form->undoArrow->isEnabled());
        QVERIFY(form->answerBox->toPlainText().isEmpty());
        QVERIFY(form->noteBox->toPlainText().isEmpty());
        QCOMPARE(background(form->answerBox), buttonFace());
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("0"));
        QCOMPARE(form->questionCountBox->text(), QStringLiteral("4"));
        QCOMPARE(form->sourceBox->text(), source);
        QCOMPARE(form->windowTitle(), title);
        // Shuffled, the new order is again 3 1 4 2.
        QCOMPARE(trimmed(form->questionBox), order == "1" ? QStringLiteral("q1") : QStringLiteral("q3"));
    }

    void listButtonOpensTheResultListAndTheDrillGoesOn()
    {
        makeSet("000");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->knownButton);
        // The states after 知っている, which opening and closing the result list must not change.
        const QString before = states(*form);
        bool sawList = false;
        bool missed = false;
        // Nested handlers: when the filter chooser shows, arrange to close the result list it
        // opens, then press its all button. missed is passed to both, so the test can check
        // afterwards that neither window went unseen.
        whenShown<ResultFilterChooser>(
            [&sawList, &missed](ResultFilterChooser* chooser) {
                whenShown<ResultListWindow>(
                    [&sawList](ResultListWindow* list) {
                        sawList = true;
                        list->close();
                    },
                    &missed);
                QTest::mouseClick(chooser->allButton, Qt::LeftButton);
            },
            &missed);
        click(form->resultListButton);
        QVERIFY(!missed);
        QVERIFY(sawList);
        // The filter chosen in the chooser is kept in the shared state.
        QCOMPARE(state().listFilter, Filter::All);
        QVERIFY(form->isVisible());
        QCOMPARE(states(*form), before);
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("1"));
        // The drill goes on where it was, and q2 follows q1.
        click(form->nextButton);
        QCOMPARE(trimmed(form->questionBox), QStringLiteral("q2"));
    }

    void closeButtonRecordsTheScoreAfterClosing()
    {
        makeSet("0100");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->knownButton);
        // No table exists before 閉じる; answering alone records no score.
        QVERIFY(!std::filesystem::exists(tablePath()));
        click(form->closeButton);
        QVERIFY(!form->isVisible());
        // 閉じる accepts the dialog, and the score is in the table once the click returns.
        QCOMPARE(form->result(), int(QDialog::Accepted));
        const std::string table = readBytes(tablePath());
        // Exactly one record, since the table did not exist before.
        QCOMPARE(table.size(), ScoreRecord::Size);
        // The first 50 bytes are the set name, fixed width as Cp932::fixedWidth makes it.
        QCOMPARE(table.substr(0, 50), Cp932::fixedWidth("set.cdq", 50));
        // The rest of the record must equal these four bytes. The drill ended with 4 questions, 2
        // of them known.
        QCOMPARE(table.substr(50), std::string("\x04\x00\x02\x00", 4));
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    }

    void closeBoxAndEscRecordNothing()
    {
        makeSet("00");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->knownButton);
        // Esc is tried first, since it closes a dialog that has a cancel button.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible()); // no cancel button
        form->close();
        QVERIFY(!form->isVisible());
        // Neither Esc nor closing the window writes a score; only 閉じる does.
        QVERIFY(!std::filesystem::exists(tablePath()));
    }

    // The answer keys: F2 "知っている", F3 "知らない", F4 "進む", F5 the arrow.

    void keysAnswerAsTheClickDoes_data()
    {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("before"); // steps clicked first
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("step"); // the click the key stands for
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("after");
        // Each case names a key and the click it stands for, with the states both must reach.
        struct Case
        {
            const char* name;
            const char* marks;
            const char* before;
            Qt::Key key;
            const char* step;
            const char* after;
        };
        // Each case runs with the focus in three places, 21 rows in all. In "F5 after the last",
        // marks 01 leave q1 as the only unmarked question, so 知っている ends the set and the arrow
        // then takes the mark back with 進む still off.
        const Case cases[] = {
            {"F2 knows", "000", "", Qt::Key_F2, "1", "NNYYYN"},
            {"F2 knows the last", "01", "", Qt::Key_F2, "1", "NNNYYN"},
            {"F3 does not know", "000", "", Qt::Key_F3, "5", "NNYNNY"},
            {"F3 does not know the last", "10", "", Qt::Key_F3, "5", "NNNNNY"},
            {"F4 moves on", "000", "5", Qt::Key_F4, "3", "YYNNNN"},
            {"F5 takes the mark back", "000", "1", Qt::Key_F5, "u", "NNYYNN"},
            {"F5 after the last", "01", "1", Qt::Key_F5, "u", "NNNYNN"},
        };
        // A button that Space or Enter would press, the question box, and a
        // box the user can type into.
        for (const Case& c : cases)
            for (const char* focus : {"clearMarksButton", "questionBox", "sourceBox"})
                QTest::addRow("%s, focus in %s", c.name, focus)
                    << c.marks << c.before << int(c.key) << c.step << focus << c.after;
    }

    void keysAnswerAsTheClickDoes()
    {
        QFETCH(QString, marks);
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, step);
        QFETCH(QString, focus);
        QFETCH(QString, after);
        // The same drill twice: once clicked, once by its key.
        QStringList outcomes[2];
        // The click run fills outcomes[0] and the key run fills outcomes[1]. Each run gets a
        // freshly written set and a new window.
        for (bool byKey : {false, true}) {
            auto form = openAfter(marks, before);
            QVERIFY(form);
            auto* focused = form->findChild<QWidget*>(focus);
            focused->setFocus();
            QVERIFY(focused->hasFocus());
            if (byKey) {
                press(*form, key);
                // The key must leave the focus where it was, unlike a click, which moves it.
                QVERIFY(focused->hasFocus());
            } else {
                click(control(*form, step[0]));
            }
            outcomes[byKey] = outcome(*form);
        }
        // Key and click must agree on every part of outcome(), the file's marks included.
        QCOMPARE(outcomes[true], outcomes[false]);
        QCOMPARE(outcomes[true].first(), after);
    }

    void keysOfControlsThatTakeNoClickDoNothing_data()
    {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int none = Qt::NoModifier;
        // Each row sets up a moment where the key's control is disabled or hidden, or adds a
        // modifier to a key that would otherwise act.
        QTest::addRow("F4 before an answer") << "000"
                                             << "" << int(Qt::Key_F4) << none;
        QTest::addRow("F2 after not knowing") << "000"
                                              << "5" << int(Qt::Key_F2) << none;
        QTest::addRow("F3 after knowing") << "000"
                                          << "1" << int(Qt::Key_F3) << none;
        QTest::addRow("F2 on a set all correct") << "111"
                                                 << "" << int(Qt::Key_F2) << none;
        QTest::addRow("F3 on a set all correct") << "111"
                                                 << "" << int(Qt::Key_F3) << none;
        // Marks 10 and 知らない on q2, the last: 進む is off because everything has been shown.
        QTest::addRow("F4 once all is shown") << "10"
                                              << "5" << int(Qt::Key_F4) << none;
        // The arrow is hidden; on an all-correct set the question on screen is marked.
        QTest::addRow("F5 on a set all correct") << "11"
                                                 << "" << int(Qt::Key_F5) << none;
        // Marks 001 and 知らない on q1: there is no mark to take back.
        QTest::addRow("F5 after not knowing") << "001"
                                              << "5" << int(Qt::Key_F5) << none;
        // Once the arrow has taken the mark back it is gone, and F5 does nothing more.
        QTest::addRow("F5 after the arrow") << "00"
                                            << "1u" << int(Qt::Key_F5) << none;
        // After 進む the arrow no longer applies to the question shown.
        QTest::addRow("F5 after moving on") << "00"
                                            << "13" << int(Qt::Key_F5) << none;
        // Only the bare key is ours; Alt+F4 is the window manager's.
        QTest::addRow("Alt+F4") << "000"
                                << "5" << int(Qt::Key_F4) << int(Qt::AltModifier);
        QTest::addRow("Shift+F2") << "000"
                                  << "" << int(Qt::Key_F2) << int(Qt::ShiftModifier);
        QTest::addRow("Ctrl+F3") << "000"
                                 << "" << int(Qt::Key_F3) << int(Qt::ControlModifier);
        QTest::addRow("Alt+F5") << "000"
                                << "1" << int(Qt::Key_F5) << int(Qt::AltModifier);
    }

    void keysOfControlsThatTakeNoClickDoNothing()
    {
        QFETCH(QString, marks);
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto form = openAfter(marks, before);
        QVERIFY(form);
        // The focus is in a box that takes typing, where a bare key reaching the control must
        // still not act.
        form->sourceBox->setFocus();
        const std::string bytes = readBytes(setPath());
        const QStringList unchanged = outcome(*form);
        press(*form, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(outcome(*form), unchanged);
        QCOMPARE(readBytes(setPath()), bytes);
        // Alt+F4 in particular must not close the window.
        QVERIFY(form->isVisible());
    }

    void heldKeyIsNotRepeated_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        // Each key's row starts at a moment where its control is usable, so only the repeat flag
        // keeps it from acting.
        QTest::addRow("F2") << "" << int(Qt::Key_F2);
        QTest::addRow("F3") << "" << int(Qt::Key_F3);
        QTest::addRow("F4") << "5" << int(Qt::Key_F4);
        QTest::addRow("F5") << "1" << int(Qt::Key_F5);
    }

    void heldKeyIsNotRepeated()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        auto form = openAfter("000", before);
        QVERIFY(form);
        form->questionBox->setFocus();
        const QStringList unchanged = outcome(*form);
        // Repeats of a key held since before this step, its first press gone elsewhere.
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(form->windowHandle(), true, key, Qt::NoModifier, QString(), true);
        // The release of the held key, also flagged as a repeat, as after a long hold.
        QTest::simulateEvent(form->windowHandle(), false, key, Qt::NoModifier, QString(), true);
        QCOMPARE(outcome(*form), unchanged);
        // A fresh press is acted on, which shows the repeats were ignored rather than the key
        // being dead.
        press(*form, key);
        QVERIFY(outcome(*form) != unchanged);
    }

    void otherKeysKeepTheirMeaning_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("after");
        // Space or Enter on a focused button presses it, and the focus then moves to 進む, as after
        // a click.
        QTest::addRow("Space on 知らない") << ""
                                           << "unknownButton" << int(Qt::Key_Space) << "nextButton"
                                           << "NNYNNY";
        QTest::addRow("Enter on 知っている") << ""
                                             << "knownButton" << int(Qt::Key_Return) << "nextButton"
                                             << "NNYYYN";
        // Tab follows the focus chain from リフレッシュ to 知らない, as checked in windowAsDesigned.
        QTest::addRow("Tab from リフレッシュ") << ""
                                               << "clearMarksButton" << int(Qt::Key_Tab) << "unknownButton"
                                               << "YYNNNN";
        // Esc does nothing: there is no cancel button to close the window.
        QTest::addRow("Esc") << ""
                             << "knownButton" << int(Qt::Key_Escape) << "knownButton"
                             << "YYNNNN";
        QTest::addRow("Space in the source box") << ""
                                                 << "sourceBox" << int(Qt::Key_Space) << "sourceBox"
                                                 << "YYNNNN";
        // No default button: Enter in a box presses nothing, not even a
        // button that had the focus before.
        QTest::addRow("Enter in the question box") << ""
                                                   << "questionBox" << int(Qt::Key_Return) << "questionBox"
                                                   << "YYNNNN";
        QTest::addRow("Enter in the source box") << ""
                                                 << "sourceBox" << int(Qt::Key_Enter) << "sourceBox"
                                                 << "YYNNNN";
        // Even with 進む enabled, Enter in a box does not press it.
        QTest::addRow("Enter in the source box after 知らない") << "5"
                                                                << "sourceBox" << int(Qt::Key_Return) << "sourceBox"
                                                                << "NNYNNY";
        QTest::addRow("Enter in the question box after 知っている")
            << "1"
            << "questionBox" << int(Qt::Key_Return) << "questionBox"
            << "NNYYYN";
    }

    void otherKeysKeepTheirMeaning()
    {
        QFETCH(QString, before);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, focusAfter);
        QFETCH(QString, after);
        auto form = openAfter("000", before);
        QVERIFY(form);
        // Into the box as the user gets there, with the mouse.
        auto* focused = form->findChild<QWidget*>(focus);
        // Buttons are given the focus directly, while boxes are clicked so the focus arrives as it
        // would from the mouse.
        if (qobject_cast<QPushButton*>(focused))
            focused->setFocus();
        else
            click(focused);
        QVERIFY(focused->hasFocus());
        press(*form, key);
        QVERIFY(form->isVisible());
        QCOMPARE(states(*form), after);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    }

    // Faults: a clear message, and nothing in the file or on screen says more than the file holds.

    void noSetChosenOpensNoDrill_data()
    {
        QTest::addColumn<QString>("name");
        // An empty name and a name of only spaces both count as no set chosen.
        QTest::addRow("never chosen") << "";
        QTest::addRow("only spaces") << "   ";
    }

    void noSetChosenOpensNoDrill()
    {
        QFETCH(QString, name);
        state().directory = m_dir->path();
        // paddedFileName is set directly instead of through setFileName, so a name of only spaces
        // can be stored.
        state().paddedFileName = name.toStdString();
        state().order = Order::FileOrder;
        DrillWindow form(state());
        // start() reports failure, so no window opens.
        QVERIFY(!form.start());
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.startsWith(QStringLiteral("問題ファイルが選択されていません。")));
        QCOMPARE(shown[0].kind, MessageKind::Warn);
        // Nothing was opened or created over the directory.
        QVERIFY(std::filesystem::is_empty(m_dir->path()));
    }

    void aFolderInPlaceOfTheSetOpensNoDrill()
    {
        // A folder named like the set: the message names the path and says a folder of that name
        // is there.
        std::filesystem::create_directory(setPath());
        choose("2");
        DrillWindow form(state());
        QVERIFY(!form.start());
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.startsWith(QStringLiteral("問題ファイルを開けません。")));
        QVERIFY(shown[0].text.contains(QString::fromStdString(setPath())));
        QVERIFY(shown[0].text.contains(QStringLiteral("同じ名前のフォルダーがあります。")));
    }

    void failedAnswersChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("know");
        QTest::addColumn<QString>("message");
        QTest::addRow("write fails on knowing") << "write" << true << "問題ファイルに書き込めません。";
        // The set is not created again: it cannot be opened.
        QTest::addRow("file removed, knowing") << "removed" << true << "問題ファイルを開けません。";
        QTest::addRow("folder in its place, knowing") << "folder" << true << "問題ファイルを開けません。";
        QTest::addRow("folder in its place, not knowing") << "folder" << false << "問題ファイルを開けません。";
    }

    void failedAnswersChangeNothing()
    {
        QFETCH(QString, fault);
        QFETCH(bool, know);
        QFETCH(QString, message);
        makeSet("000");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        const std::string before = readBytes(setPath());
        // Only the write fault makes writes fail. The other faults change the set on disk under
        // the open window.
        std::optional<FailingWritesForTesting> failing;
        if (fault == "write") {
            failing.emplace(EROFS);
        } else {
            std::filesystem::remove(setPath());
            if (fault == "folder")
                std::filesystem::create_directory(setPath());
        }
        click(know ? form->knownButton : form->unknownButton);
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(message), qPrintable(shown[0].text));
        QCOMPARE(shown[0].kind, MessageKind::Warn);
        // After a failure the count, the states and the boxes stay as at load, so the same
        // question waits.
        QCOMPARE(state().knownCount, 0);
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("0"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(form->answerBox->toPlainText().isEmpty());

        // Once the file is usable again the same question can be answered.
        failing.reset();
        // remove_all clears either a file or a folder left by the fault before the original bytes
        // are written back.
        std::filesystem::remove_all(setPath());
        writeBytes(setPath(), before);
        click(form->knownButton);
        QCOMPARE(marksOf(setPath()), std::string("100"));
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("1"));
    }

    void failedUndoKeepsTheMarkAndTheArrow()
    {
        makeSet("00");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        // Marks 00: 知っている on q1 writes 10, then the next write fails for lack of space.
        click(form->knownButton);
        FailingWritesForTesting failing(ENOSPC);
        click(form->undoArrow);
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(QStringLiteral("ディスクの空き容量が足りません。")));
        QCOMPARE(marksOf(setPath()), std::string("10"));
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("1"));
        // The arrow stays shown and enabled, so the take-back can be tried again.
        QVERIFY(form->undoArrow->isVisibleTo(form.get()) && form->undoArrow->isEnabled());
    }

    void failedNextCanBeTriedAgain()
    {
        makeSet("000");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->unknownButton);
        const std::string bytes = readBytes(setPath());
        // A folder in the set's place makes the read for 進む fail.
        std::filesystem::remove(setPath());
        std::filesystem::create_directory(setPath());
        click(form->nextButton);
        QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
        // Nothing to answer, "進む" to try again.
        QCOMPARE(states(*form), QStringLiteral("NNYNNN"));
        std::filesystem::remove(setPath());
        writeBytes(setPath(), bytes);
        click(form->nextButton);
        // With the file back, the same 進む shows q2 and the answer buttons return.
        QCOMPARE(trimmed(form->questionBox), QStringLiteral("q2"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
    }

    void failedRefreshShowsWhatTheFileHolds()
    {
        // Marks 0110: 知っている on q1 writes 1110 and counts 3 of 4.
        makeSet("0110");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->knownButton);
        std::optional<FailingWritesForTesting> failing(EIO);
        MessageBoxTesting::start({MessageBoxTesting::Answer::Yes});
        click(form->clearMarksButton);
        const auto shown = MessageBoxTesting::takeShown();
        // Two messages: the Yes/No question, then the write failure.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].text.startsWith(QStringLiteral("問題ファイルに書き込めません。")));
        // The file kept its marks, and the window shows the file's counts rather than zero.
        QCOMPARE(marksOf(setPath()), std::string("1110"));
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("3"));
        QCOMPARE(state().knownCount, 3);
        // Nothing can be answered after the failed refresh until a refresh succeeds.
        QCOMPARE(states(*form), QStringLiteral("NNNNNN"));

        // With writes working again, the same refresh clears all four marks.
        failing.reset();
        MessageBoxTesting::start({MessageBoxTesting::Answer::Yes});
        click(form->clearMarksButton);
        QCOMPARE(marksOf(setPath()), std::string("0000"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
    }

    void refreshOfASetEmptiedMeanwhileLeavesNothingToAnswer_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addRow("in order") << "1";
        QTest::addRow("shuffled") << "2";
    }

    void refreshOfASetEmptiedMeanwhileLeavesNothingToAnswer()
    {
        QFETCH(QString, order);
        makeSet("00");
        choose(order.toLatin1().constData());
        auto form = openForm();
        QVERIFY(form);
        // The set is emptied under the open window, so the refresh then finds zero questions.
        writeBytes(setPath(), "");
        MessageBoxTesting::start({MessageBoxTesting::Answer::Yes});
        click(form->clearMarksButton);
        QCOMPARE(MessageBoxTesting::takeShown().size(), 1); // the question only
        QCOMPARE(states(*form), QStringLiteral("NNNNNN"));
        QVERIFY(trimmed(form->questionBox).isEmpty());
        QCOMPARE(form->questionCountBox->text(), QStringLiteral("0"));
        // The file stays empty; the refresh adds no records to it.
        QCOMPARE(readBytes(setPath()), std::string());
    }

    void setWithoutQuestionsOpensNoDrillAndKeepsTheScore_data()
    {
        QTest::addColumn<int>("bytes"); // -1: no file at all
        QTest::addColumn<QString>("message");
        QTest::addRow("absent") << -1 << "問題ファイルを開けません。";
        QTest::addRow("empty") << 0 << "問題ファイルに問題がありません。";
        // 200 spaces, fewer bytes than one question record.
        QTest::addRow("shorter than a record") << 200 << "問題ファイルに問題がありません。";
    }

    void setWithoutQuestionsOpensNoDrillAndKeepsTheScore()
    {
        QFETCH(int, bytes);
        QFETCH(QString, message);
        if (bytes >= 0)
            writeBytes(setPath(), std::string(static_cast<std::size_t>(bytes), ' '));
        // A score for set.cdq is recorded first, and the test expects recordScore to return a
        // false value. Its bytes must survive the failed start.
        QVERIFY(!recordScore(tablePath(), "set.cdq", 12, 7));
        const std::string table = readBytes(tablePath());
        choose("1");

        // The order chooser's button: the drill does not start, so no window waits.
        OrderChooser order(state());
        // Clicking the file-order button tries to open the drill for the state set just above.
        click(order.fileOrderButton);
        QVERIFY(!visibleWindow<DrillWindow>());
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(message), qPrintable(shown[0].text));
        QVERIFY(shown[0].text.contains(QString::fromStdString(setPath())));
        QCOMPARE(shown[0].kind, MessageKind::Warn);
        QCOMPARE(readBytes(tablePath()), table);
        // An absent set stays absent, so the failed start creates no file.
        QCOMPARE(std::filesystem::exists(setPath()), bytes >= 0);
    }

    void closeRecordsNothingWhenTheCountsAreUnknown()
    {
        makeSet("000");
        // An existing record for set.cdq, to compare against after the close.
        QVERIFY(!recordScore(tablePath(), "set.cdq", 3, 2));
        const std::string table = readBytes(tablePath());
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        // Removing the set makes 知っている fail with one message, so the counts on screen are no
        // longer backed by the file.
        std::filesystem::remove(setPath());
        click(form->knownButton);
        QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
        click(form->closeButton);
        QVERIFY(!form->isVisible());
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        // Closing then reports that the score was not recorded and leaves the table as it was.
        QVERIFY2(shown[0].text.contains(QStringLiteral("成績を記録しませんでした")), qPrintable(shown[0].text));
        QCOMPARE(readBytes(tablePath()), table);
    }

    void failedRefreshOfAGrownSetShowsAndRecordsTheFilesCounts()
    {
        // Loaded shuffled from 010, then the file is replaced with 01011: five questions, three of
        // them marked.
        makeSet("010");
        choose("2");
        auto form = openForm();
        QVERIFY(form);
        makeSet("01011");
        {
            // Writes fail only inside this block, so the refresh cannot clear the marks.
            FailingWritesForTesting failing(EIO);
            MessageBoxTesting::start({MessageBoxTesting::Answer::Yes});
            click(form->clearMarksButton);
        }
        // The Yes/No question and the write failure.
        QCOMPARE(MessageBoxTesting::takeShown().size(), 2);
        // The counts come from the file as it is now, 3 of 5, not from the set as loaded.
        QCOMPARE(form->knownCountBox->text(), QStringLiteral("3"));
        QCOMPARE(form->questionCountBox->text(), QStringLiteral("5"));
        // Even pressed when the window would not offer it, a step finds a question.
        form->showNext();
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
        // Records 1 and 3 are the unmarked ones in 01011. Either is accepted, so the check does
        // not depend on the order the failed refresh left.
        QVERIFY(trimmed(form->questionBox) == "q1" || trimmed(form->questionBox) == "q3");
        click(form->closeButton);
        const std::string table = readBytes(tablePath());
        // The record written on close must equal these four bytes after the name. The counts on
        // screen were 5 questions and 3 known.
        QCOMPARE(table.substr(50), std::string("\x05\x00\x03\x00", 4));
    }

    void closeReportsAScoreThatCannotBeRecorded_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addRow("folder in place of the table") << "folder"
                                                      << "成績表ファイルを開けません。";
        QTest::addRow("write fails") << "write"
                                     << "成績表ファイルに書き込めません。";
        // The table already holds MaxScores records of other sets, so there is no room for this
        // one.
        QTest::addRow("table full") << "full"
                                    << "成績表がいっぱいのため";
    }

    void closeReportsAScoreThatCannotBeRecorded()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        makeSet("0");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        if (fault == "folder") {
            std::filesystem::create_directory(tablePath());
        } else if (fault == "write") {
            // One record's worth of bytes, so the table exists and can be read; the write fails
            // later, on close.
            writeBytes(tablePath(), std::string(ScoreRecord::Size, 'x'));
        } else {
            std::string table;
            ScoreRecord r;
            // Records for "other 1.cdq" up to "other MaxScores.cdq", none of them matching
            // set.cdq.
            for (int k = 1; k <= MaxScores; ++k) {
                r.setFileName("other " + std::to_string(k) + ".cdq");
                table.append(reinterpret_cast<const char*>(r.data()), ScoreRecord::Size);
            }
            writeBytes(tablePath(), table);
        }
        // A folder has no bytes to compare, so its case gets an empty string and skips the final
        // check.
        const std::string before = fault == "folder" ? std::string() : readBytes(tablePath());
        click(form->knownButton);
        MessageBoxTesting::takeShown();
        std::optional<FailingWritesForTesting> failing;
        // Writes fail only after the answer has been written, so only the score write on close
        // fails.
        if (fault == "write")
            failing.emplace(EROFS);
        click(form->closeButton);
        QVERIFY(!form->isVisible());
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(message), qPrintable(shown[0].text));
        QCOMPARE(shown[0].kind, MessageKind::Warn);
        // A failed record leaves the table's bytes untouched.
        if (fault != "folder")
            QCOMPARE(readBytes(tablePath()), before);
    }
};

// Builds the test application and runs each test slot in turn.
QTEST_MAIN(DrillWindowTest)
#include "DrillWindowTest.moc"
