/*
 * Runs Form1, the drill window, under Qt Test against a set file and a score table in a fresh
 * temporary directory. init gives each test its own directory, program directory, random seed and
 * message-box script, and cleanup drops them in reverse order, so no test sees another test's
 * files or boxes. Most tests open the window through openForm or openAfter, click controls or
 * press keys, and then compare the result. They compare through states, which packs button and
 * picture states into one string, and through the text boxes, box colours and the marks stored in
 * the file. Message boxes are recorded rather than shown: takeShown returns and clears them, and
 * MsgBoxTesting::start scripts the answers.
 */
#include "app/Module1.h"
#include "choose/Form4.h"
#include "data/Cp932Text.h"
#include "data/ScoreRecord.h"
#include "data/ScoreTable.h"
#include "drill/DrillState.h"
#include "drill/Form1.h"
#include "platform/MsgBox.h"
#include "platform/ProgramDirectory.h"
#include "platform/Random.h"
#include "platform/RecordFile.h"
#include "platform/SvgImage.h"
#include "platform/Twips.h"
#include "reports/Form5.h"
#include "reports/hyouji.h"
#include "ModalWindow.h"
#include "SetBuilder.h"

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

// The colours the tests expect: light grey for the boxes at load, green after a known answer and
// red after an unknown one.
const QColor LightGrey(0xC0, 0xC0, 0xC0);
const QColor Green(0x00, 0xFF, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// The box colour is read from the Base role of the widget's palette.
QColor background(const QWidget* w) { return w->palette().color(QPalette::Base); }
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }
QString trimmed(const QPlainTextEdit* t) { return t->toPlainText().trimmed(); }

} // namespace

class Form1Test : public QObject
{
    Q_OBJECT

private:
    // Held through a pointer so that init can replace the directory and cleanup can remove it
    // before the next test.
    std::unique_ptr<TempDir> m_dir;
    DrillState m_state;
    // Filled in init with the temporary directory, so anything read from the program directory
    // comes from there.
    std::optional<ProgramDirectoryForTesting> m_programDirectory;
    // Every shuffle draws the same order: for 4 questions 3 1 4 2, for 5
    // questions 3 1 5 4 2.
    std::optional<Random::FixedSeedForTesting> m_seed;
    // Emplaced anew in init so each test starts with no recorded boxes and no scripted answers.
    std::optional<MsgBoxTesting::Script> m_boxes;

    DrillState& state() { return m_state; }
    std::string setPath() const { return m_dir->file("set.cdq"); }
    std::string tablePath() const { return m_dir->file("seisekihyo.txt"); }

    // Writes the set through writeMarkedSet. The expected texts in these tests ("q1", "answer q1",
    // "note q1", "source q1") are the ones it gives question 1.
    void makeSet(const std::string& marks) { writeMarkedSet(setPath(), marks); }
    void choose(const char* order)
    {
        state().SetDirectory = m_dir->path();
        state().setSetFileName("set.cdq");
        // orderFromText turns "1" into file order and "2" into shuffled order, the two values the
        // data rows use.
        state().DisplayOrder = orderFromText(order);
    }
    // The drill window loaded and on screen, as the order chooser shows it;
    // null when the drill did not start.
    std::unique_ptr<Form1> openForm()
    {
        // Form_Load returns false when the drill cannot start, after its message box is recorded,
        // and the caller then gets null.
        auto form = std::make_unique<Form1>(state());
        if (!form->Form_Load())
            return nullptr;
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return nullptr;
        return form;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Enabled or visible (Y) or not (N), in the order Command1, Command5,
    // Command3, Image1, Image2, Image3.
    static QString states(const Form1& f)
    {
        // Worked example: "NNYYYN" means only Command3 is enabled, the smile and the arrow are
        // visible, and Image3 is hidden.
        QString s;
        for (const QWidget* w : {static_cast<const QWidget*>(f.Command1), static_cast<const QWidget*>(f.Command5),
                                 static_cast<const QWidget*>(f.Command3)})
            s += w->isEnabled() ? 'Y' : 'N';
        for (const QWidget* w : {f.Image1, f.Image2, f.Image3})
            s += w->isVisibleTo(&f) ? 'Y' : 'N';
        return s;
    }
    static QStringList prompts(const QList<MsgBoxTesting::Shown>& shown)
    {
        QStringList list;
        for (const auto& s : shown)
            list << QStringLiteral("%1 (%2)").arg(s.prompt).arg(s.code);
        return list;
    }

    // A key as the desktop delivers it: to the window, whose shortcuts come
    // first, then to the control with the focus.
    static void press(Form1& f, int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Sending the key to the window handle rather than to a widget lets the window's shortcuts
        // see it first, as the tests of focus need.
        QTest::keyClick(f.windowHandle(), Qt::Key(key), modifiers);
    }
    // The control of a step: '1' "知っている", '5' "知らない", '3' "進む", 'u' the arrow.
    static QWidget* control(const Form1& f, QChar step)
    {
        switch (step.toLatin1()) {
        case '1':
            return f.Command1;
        case '5':
            return f.Command5;
        case '3':
            return f.Command3;
        default:
            // Any other step character, 'u' in the data, stands for the arrow.
            return f.Image2;
        }
    }
    static void clickSteps(const Form1& f, const QString& steps)
    {
        for (QChar step : steps)
            click(control(f, step));
    }
    // Everything a step can change: the states, the messages it showed, what
    // the boxes show and the set file's marks.
    QStringList outcome(const Form1& f) const
    {
        // The takeShown call inside this list also empties the message record, so two calls in a
        // row see different messages.
        return {states(f),
                prompts(MsgBoxTesting::takeShown()).join(" / "),
                f.Text1->toPlainText(),
                f.Text2->toPlainText(),
                f.Text3->toPlainText(),
                background(f.Text2).name(),
                f.Text4->text(),
                f.Text5->text(),
                f.Text6->text(),
                QString::fromStdString(marksOf(setPath()))};
    }
    // The drill window in file order over a new set, active, after the given
    // steps were clicked and their messages taken.
    std::unique_ptr<Form1> openAfter(const QString& marks, const QString& steps)
    {
        // The drill state is reset before choosing, so nothing from an earlier run of this helper
        // carries over.
        makeSet(marks.toStdString());
        state() = DrillState();
        choose("1");
        auto form = openForm();
        // The window must be active, or the keys pressed later would not reach it.
        if (!form || !QTest::qWaitForWindowActive(form.get()))
            return nullptr;
        clickSteps(*form, steps);
        // The messages from the setup steps are dropped so that outcome reports only those of the
        // step under test.
        MsgBoxTesting::takeShown();
        return form;
    }

private slots:
    // Runs once before all tests to set up the application the forms need.
    void initTestCase() { Module1::initApplication(); }

    void init()
    {
        m_dir = std::make_unique<TempDir>();
        m_programDirectory.emplace(m_dir->path());
        state() = DrillState();
        // Seed 11 gives the shuffled orders stated in the comment on m_seed.
        m_seed.emplace(11);
        m_boxes.emplace();
    }

    void cleanup()
    {
        // Dropped in the reverse of init's order, so the temporary directory goes last.
        m_boxes.reset();
        m_seed.reset();
        m_programDirectory.reset();
        m_dir.reset();
    }

    void controlsStandWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        // Positions and sizes are given in twips and turned into pixels by twipsRect, the same way
        // the form is expected to place them.
        auto row = [](const char* name, int l, int t, int w, int h, const char* caption = "", const char* tip = "") {
            QTest::addRow("%s", name) << QString(name) << twipsRect(l, t, w, h) << QString(caption) << QString(tip);
        };
        row("Label7", 120, 240, 975, 375, "ファイル名：");
        row("Label8", 1080, 240, 2415, 255);
        row("Label2", 3840, 240, 615, 255, "Source：");
        row("Text4", 4800, 240, 2415, 255);
        row("Image1", 2760, 600, 585, 615, "", "ピンポ～ン");
        row("Image3", 2760, 600, 615, 615, "", "ブブ～");
        row("Command1", 5640, 720, 1335, 615, "知っている", "意味を知っていれば、こちらをクリック");
        row("Label1", 240, 960, 975, 255, "問題：");
        row("Text1", 480, 1320, 4455, 615);
        row("Command5", 5640, 1800, 1335, 615, "知らない", "意味を知らなければ、こちらをクリック");
        row("Label3", 240, 2160, 855, 255, "解答：");
        row("Text2", 480, 2520, 4455, 975);
        row("Image2", 6120, 2760, 480, 480, "", "今『知っている』にした問題を『知らない』にします");
        row("Label6", 5400, 3480, 735, 255, "正解数：");
        row("Text5", 6240, 3480, 615, 180);
        row("Label5", 240, 3720, 1575, 255, "その他（例文など）：");
        row("Label4", 5400, 4080, 735, 255, "問題数：");
        row("Text6", 6240, 4080, 615, 180);
        row("Text3", 480, 4080, 4455, 855);
        row("Command6", 120, 5400, 1095, 495, "一覧表示", "正解・不正解の一覧表を表示します");
        row("Command3", 3360, 5400, 1095, 495, "進む");
        row("Command2", 4680, 5400, 1095, 495, "リフレッシュ", "すべての問題を不正解にします");
        row("Command4", 6000, 5400, 975, 495, "閉じる");
    }

    void controlsStandWhereDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        // Built, not loaded: no set needed.
        Form1 form(state());
        auto* w = form.findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
        QCOMPARE(w->toolTip(), tip);
        // Label8's text is filled only at load, with the padded set file name, so only its place
        // and tip are checked here.
        if (auto* label = qobject_cast<QLabel*>(w); label && name != "Label8") {
            QCOMPARE(label->text(), caption);
            // The whole caption shows, whatever font stands in.
            QVERIFY(label->sizeHint().width() <= label->width());
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            QCOMPARE(button->text(), caption);
            // No button may be the default, because Enter in a text box must press nothing.
            QVERIFY(!button->isDefault());
        }
        // Resizing the window leaves every control where it was.
        form.resize(form.size() * 2);
        // Doubling the window size must not move any control.
        QCOMPARE(w->geometry(), place);
    }

    void windowAsDesigned()
    {
        Form1 form(state());
        // Building the form alone shows no message box.
        QVERIFY(MsgBoxTesting::shown().isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Cardeno　　順表示"));
        QCOMPARE(form.size(), twipsSize(7200, 6060));
        // Different minimum and maximum sizes mean the window can be resized.
        QVERIFY(form.minimumSize() != form.maximumSize());
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!form.windowIcon().isNull());

        QCOMPARE(form.Line1->geometry().topLeft(), QPoint(twips(5400), twips(3840)));
        QCOMPARE(form.Line1->geometry().right(), twips(6960));
        QCOMPARE(form.Line1->frameShape(), QFrame::HLine);

        // Label2 starts hidden; the source box beside it is checked elsewhere.
        QVERIFY(!form.Label2->isVisibleTo(&form));
        QVERIFY(!form.Image2->isEnabled());
        QVERIFY(form.Image1->stretch());
        QVERIFY(form.Image3->stretch());
        QVERIFY(!form.Image2->stretch());
        // The arrow keeps its natural 32 x 32 size, while the two faces stretch to fill their
        // controls.
        QCOMPARE(form.Image2->naturalSize(), QSize(32, 32));

        for (QPlainTextEdit* t : {form.Text1, form.Text2, form.Text3}) {
            QVERIFY(t->isReadOnly());
            QCOMPARE(t->frameShape(), QFrame::StyledPanel);
            QCOMPARE(background(t), LightGrey);
        }
        for (QLineEdit* t : {form.Text4, form.Text5, form.Text6}) {
            QVERIFY(!t->isReadOnly());
            QVERIFY(!t->hasFrame());
            QCOMPARE(background(t), LightGrey);
        }
        QCOMPARE(form.Text5->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(form.Text6->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        // Focus order, from "知っている" round to "一覧表示".
        const QList<QWidget*> expected{form.Command1, form.Command3, form.Text1,    form.Text2,
                                       form.Text3,    form.Text4,    form.Command4, form.Text5,
                                       form.Text6,    form.Command2, form.Command5, form.Command6};
        QList<QWidget*> chain;
        QWidget* w = form.Command1;
        // The walk follows the focus chain once round from Command1. It records only the listed
        // controls, each on first sight, so other widgets in the chain do not change the result.
        do {
            if (expected.contains(w) && !chain.contains(w))
                chain << w;
            w = w->nextInFocusChain();
        } while (w != form.Command1);
        QCOMPARE(chain, expected);
    }

    void accessibilityCarriesCaptionsAndTooltips()
    {
        makeSet("0");
        choose("1");
        Form1 form(state());
        // The form is loaded so that the question box holds q1, as its accessible value.
        QVERIFY(form.Form_Load());
        auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(name(form.Command1), QStringLiteral("知っている"));
        QCOMPARE(name(form.Label6), QStringLiteral("正解数："));
        QCOMPARE(name(form.Text1), QStringLiteral("問題"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form.Text1)->text(QAccessible::Value).trimmed(),
                 QStringLiteral("q1"));
        for (SvgImage* picture : {form.Image1, form.Image2, form.Image3}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picture);
            QCOMPARE(iface->role(), QAccessible::Graphic);
            // Each picture's accessible name is its tooltip.
            QCOMPARE(iface->text(QAccessible::Name), picture->toolTip());
        }
    }

    void picturesAreDrawnFromTheVectorAtEveryScale()
    {
        // The face fills its control; the arrow keeps 32 x 32 at the top left.
        Form1 form(state());
        form.Image1->resize(200, 200);
        QImage big(200, 200, QImage::Format_ARGB32);
        big.fill(Qt::transparent);
        form.Image1->render(&big, QPoint(), QRegion(), QWidget::DrawChildren);
        // The face is drawn across the whole 200 x 200 control.
        QCOMPARE(big.pixelColor(100, 40), QColor(Qt::yellow)); // forehead, far beyond 32 pixels
        QCOMPARE(big.pixelColor(1, 1).alpha(), 0);             // corner outside the circle

        // Drawn from the vector: the outline stays a band of solid black, not a blur.
        int black = 0;
        for (int x = 0; x < 30; ++x)
            if (big.pixelColor(x, 100) == QColor(Qt::black))
                ++black;
        QVERIFY2(black >= 5, qPrintable(QString::number(black)));

        form.Image2->resize(64, 64);
        QImage arrow(64, 64, QImage::Format_ARGB32);
        arrow.fill(Qt::transparent);
        form.Image2->render(&arrow, QPoint(), QRegion(), QWidget::DrawChildren);
        // The arrow is drawn at its natural size in the top-left corner, not stretched to the 64 x
        // 64 control.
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
        // Records 1 and 3 are marked; three of the five are still to ask, and the correct count
        // starts at 2.
        makeSet("10100");
        choose(order.toLatin1().constData());
        auto form = openForm();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), caption);
        // Shuffled, the order is 3 1 5 4 2: the first unmarked is record 5.
        const QString question = trimmed(form->Text1);
        // In file order q1 is skipped as marked, so q2 is first. In the shuffled order 3 1 5 4 2,
        // records 3 and 1 are marked, so the first unmarked record is 5.
        QCOMPARE(question, order == "1" ? QStringLiteral("q2") : QStringLiteral("q5"));
        // Shown as stored, trailing spaces and all.
        QCOMPARE(form->Text1->toPlainText().size(), 50);
        QCOMPARE(form->Text4->text().trimmed(), "source " + question);
        QCOMPARE(form->Text4->cursorPosition(), 0); // shows the start, not the padding
        QCOMPARE(form->Text5->text(), QStringLiteral("2"));
        QCOMPARE(form->Text6->text(), QStringLiteral("5"));
        // The file name is shown padded to 50 characters as well.
        QCOMPARE(form->Label8->text(), QStringLiteral("set.cdq").leftJustified(50));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(form->Text2->toPlainText().isEmpty());
        QCOMPARE(background(form->Text2), LightGrey);
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());
        // The focus starts on "知っている" with the two answer buttons enabled.
        QVERIFY(form->Command1->hasFocus());
    }

    void loadOfAnAllCorrectSetSaysSoFirst()
    {
        makeSet("111");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        // The all-correct message comes at load, before any step.
        QCOMPARE(prompts(MsgBoxTesting::takeShown()), QStringList{"全問正解です。 (48)"});
        QCOMPARE(trimmed(form->Text1), QStringLiteral("q3"));
        // q3, the last question, is shown with every button disabled and no picture visible.
        QCOMPARE(states(*form), QStringLiteral("NNNNNN"));
        QCOMPARE(form->Text5->text(), QStringLiteral("3"));
    }

    void knowingMarksTheFileAndShowsTheAnswerOnGreen()
    {
        makeSet("000");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->Command1);
        // Knowing marks record 1 in the file at once, at the byte QuestionRecord::CorrectOffset
        // names.
        QCOMPARE(marksOf(setPath()), std::string("100"));
        QCOMPARE(readBytes(setPath())[QuestionRecord::CorrectOffset], '1');
        QCOMPARE(states(*form), QStringLiteral("NNYYYN"));
        QVERIFY(form->Image2->isEnabled());
        // After an answer the focus moves to "進む", the only enabled answer control.
        QVERIFY(form->Command3->hasFocus());
        QCOMPARE(trimmed(form->Text2), QStringLiteral("answer q1"));
        QCOMPARE(trimmed(form->Text3), QStringLiteral("note q1"));
        QCOMPARE(background(form->Text2), Green);
        QCOMPARE(background(form->Text3), Green);
        QCOMPARE(form->Text5->text(), QStringLiteral("1"));
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());

        click(form->Command3);
        QCOMPARE(trimmed(form->Text1), QStringLiteral("q2"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(!form->Image2->isEnabled());
        QVERIFY(form->Text2->toPlainText().isEmpty());
        QVERIFY(form->Text3->toPlainText().isEmpty());
        // After "進む" the boxes take the button face colour, not the light grey they had at load.
        QCOMPARE(background(form->Text2), buttonFace());
        QCOMPARE(background(form->Text3), buttonFace());
        // The source stays that of the question shown at load.
        QCOMPARE(form->Text4->text().trimmed(), QStringLiteral("source q1"));
    }

    void notKnowingShowsTheAnswerOnRedAndWritesNothing()
    {
        makeSet("000");
        choose("1");
        const std::string before = readBytes(setPath());
        auto form = openForm();
        QVERIFY(form);
        click(form->Command5);
        // Not knowing leaves the set file byte for byte as it was.
        QCOMPARE(readBytes(setPath()), before);
        // Only "進む" stays enabled, and the frown is shown without the arrow.
        QCOMPARE(states(*form), QStringLiteral("NNYNNY"));
        QCOMPARE(trimmed(form->Text2), QStringLiteral("answer q1"));
        QCOMPARE(background(form->Text2), Red);
        QCOMPARE(background(form->Text3), Red);
        QCOMPARE(form->Text5->text(), QStringLiteral("0"));
    }

    void lastQuestionMessages_data()
    {
        QTest::addColumn<QString>("marks");
        QTest::addColumn<bool>("know");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("after");
        QTest::addRow("knowing the last unmarked one")
            << "1101" << true << QStringList{"全問正解です。 (0)", "全問表示しました。 (48)"} << "NNNYYN";
        QTest::addRow("not knowing the last one")
            << "1101" << false << QStringList{"全問表示しました。 (48)"} << "NNNNNY";
        QTest::addRow("knowing the only question")
            << "0" << true << QStringList{"全問正解です。 (0)", "全問表示しました。 (48)"} << "NNNYYN";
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
        click(know ? form->Command1 : form->Command5);
        QCOMPARE(prompts(MsgBoxTesting::takeShown()), messages);
        QCOMPARE(states(*form), after);
    }

    void shownAllButNotAllCorrect()
    {
        // Two questions: not known, then known. Only "every question shown" comes up.
        makeSet("00");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->Command5);
        click(form->Command3);
        click(form->Command1);
        QCOMPARE(prompts(MsgBoxTesting::takeShown()), QStringList{"全問表示しました。 (48)"});
        QCOMPARE(states(*form), QStringLiteral("NNNYYN"));
    }

    void undoArrowTakesTheMarkBackOnce()
    {
        makeSet("10");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        // Hidden: a click where it would be reaches nothing.
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, form->Image2->geometry().center());
        QCOMPARE(marksOf(setPath()), std::string("10"));

        click(form->Command1);
        // The mark on q2 joins the mark record 1 already had, giving 2.
        QCOMPARE(form->Text5->text(), QStringLiteral("2"));
        MsgBoxTesting::takeShown();
        click(form->Image2);
        QCOMPARE(marksOf(setPath()), std::string("10"));
        QCOMPARE(form->Text5->text(), QStringLiteral("1"));
        // After the undo the smile and the green boxes remain while the arrow is hidden. "進む"
        // stays disabled because q2 was the last question.
        QCOMPARE(states(*form), QStringLiteral("NNNYNN"));
        QVERIFY(!form->Image2->isEnabled());
        QCOMPARE(background(form->Text2), Green);
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());

        // Gone: a second click at its place takes nothing more back.
        QTest::mouseClick(form.get(), Qt::LeftButton, {}, form->Image2->geometry().center());
        QCOMPARE(form->Text5->text(), QStringLiteral("1"));
        // The counter in the drill state agrees with the count on screen.
        QCOMPARE(state().CorrectCount, 1);
    }

    void refresh_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("answer");
        QTest::addRow("No, in order") << "1" << int(vbNo);
        QTest::addRow("Yes, in order") << "1" << int(vbYes);
        QTest::addRow("Yes, shuffled") << "2" << int(vbYes);
    }

    void refresh()
    {
        QFETCH(QString, order);
        QFETCH(int, answer);
        // q2 is marked, so knowing the first question asked brings the correct count to 2.
        makeSet("0100");
        choose(order.toLatin1().constData());
        auto form = openForm();
        QVERIFY(form);
        const QString title = form->windowTitle();
        const QString source = form->Text4->text();
        // The smile, the arrow and the green boxes are in place before the refresh, so the test
        // can see what the refresh clears.
        click(form->Command1); // an answer on green, with the smile and the arrow
        const std::string marked = readBytes(setPath());
        const QString shownQuestion = form->Text1->toPlainText();

        MsgBoxTesting::start({answer});
        click(form->Command2);
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].prompt, QStringLiteral("ほんとうにリフレッシュしますか？"));
        // The confirmation goes out with code 276 and the title "Cardeno".
        QCOMPARE(shown[0].code, 276);
        QCOMPARE(shown[0].title, QStringLiteral("Cardeno"));

        // Answering No leaves the file, the counters and the window exactly as they were.
        if (answer != vbYes) {
            QCOMPARE(readBytes(setPath()), marked);
            QCOMPARE(states(*form), QStringLiteral("NNYYYN"));
            QCOMPARE(background(form->Text2), Green);
            QCOMPARE(form->Text1->toPlainText(), shownQuestion);
            QCOMPARE(form->Text5->text(), QStringLiteral("2"));
            return;
        }
        // Answering Yes clears every mark and brings the drill back to its first question with
        // empty answer boxes.
        QCOMPARE(marksOf(setPath()), std::string("0000"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(!form->Image2->isEnabled());
        QVERIFY(form->Text2->toPlainText().isEmpty());
        QVERIFY(form->Text3->toPlainText().isEmpty());
        QCOMPARE(background(form->Text2), buttonFace());
        QCOMPARE(form->Text5->text(), QStringLiteral("0"));
        QCOMPARE(form->Text6->text(), QStringLiteral("4"));
        // The refresh changes neither the source shown at load nor the window title.
        QCOMPARE(form->Text4->text(), source);
        QCOMPARE(form->windowTitle(), title);
        // Shuffled, the new order is again 3 1 4 2.
        QCOMPARE(trimmed(form->Text1), order == "1" ? QStringLiteral("q1") : QStringLiteral("q3"));
    }

    void listButtonOpensTheResultListAndTheDrillGoesOn()
    {
        makeSet("000");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->Command1);
        const QString before = states(*form);
        bool sawList = false;
        bool missed = false;
        // The chooser Form5 opens first; its Command3 opens the list hyouji, which the inner
        // handler closes at once. The test needs missed to stay false and sawList to be true.
        whenShown<Form5>(
            [&sawList, &missed](Form5* chooser) {
                whenShown<hyouji>(
                    [&sawList](hyouji* list) {
                        sawList = true;
                        list->close();
                    },
                    &missed);
                QTest::mouseClick(chooser->Command3, Qt::LeftButton);
            },
            &missed);
        click(form->Command6);
        QVERIFY(!missed);
        QVERIFY(sawList);
        // Choosing through the chooser's Command3 leaves the list filter at Filter::All.
        QCOMPARE(state().ListFilter, Filter::All);
        QVERIFY(form->isVisible());
        // The drill is not changed by the list: "進む" goes on to q2.
        QCOMPARE(states(*form), before);
        QCOMPARE(form->Text5->text(), QStringLiteral("1"));
        click(form->Command3);
        QCOMPARE(trimmed(form->Text1), QStringLiteral("q2"));
    }

    void closeButtonRecordsTheScoreAfterClosing()
    {
        makeSet("0100");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->Command1);
        // Nothing reaches the score table before the window closes.
        QVERIFY(!std::filesystem::exists(tablePath()));
        click(form->Command4);
        QVERIFY(!form->isVisible());
        // Closing through "閉じる" accepts the dialog and writes one score record.
        QCOMPARE(form->result(), int(QDialog::Accepted));
        const std::string table = readBytes(tablePath());
        QCOMPARE(table.size(), ScoreRecord::Size);
        // The record begins with the set file name padded to 50 bytes, and four bytes follow it.
        QCOMPARE(table.substr(0, 50), Cp932::fixedWidth("set.cdq", 50));
        QCOMPARE(table.substr(50), std::string("\x04\x00\x02\x00", 4));
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());
    }

    void closeBoxAndEscRecordNothing()
    {
        makeSet("00");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->Command1);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        // Esc does not close the window, because it has no cancel button.
        QVERIFY(form->isVisible()); // no cancel button
        form->close();
        QVERIFY(!form->isVisible());
        // Closing through the title bar records no score.
        QVERIFY(!std::filesystem::exists(tablePath()));
    }

    // The answer keys: F2 "知っている", F3 "知らない", F4 "進む", F5 the arrow.

    void keysAnswerAsTheClickDoes_data()
    {
        // Each case clicks the steps in before first, then presses one key on the same drill. step
        // names the control whose click the key must match, and after is the states string
        // expected once it is done.
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("before"); // steps clicked first
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("step"); // the click the key stands for
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("after");
        struct Case
        {
            const char* name;
            const char* marks;
            const char* before;
            Qt::Key key;
            const char* step;
            const char* after;
        };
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
            for (const char* focus : {"Command2", "Text1", "Text4"})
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
        // Each pass opens a new window over a new copy of the set, so the two runs start alike.
        for (bool byKey : {false, true}) {
            auto form = openAfter(marks, before);
            QVERIFY(form);
            auto* focused = form->findChild<QWidget*>(focus);
            focused->setFocus();
            QVERIFY(focused->hasFocus());
            if (byKey) {
                press(*form, key);
                // The key must act without moving the focus away from the control that held it.
                QVERIFY(focused->hasFocus());
            } else {
                click(control(*form, step[0]));
            }
            // outcomes[false] holds the clicked run and outcomes[true] the keyed one.
            outcomes[byKey] = outcome(*form);
        }
        QCOMPARE(outcomes[true], outcomes[false]);
        QCOMPARE(outcomes[true].first(), after);
    }

    void keysOfControlsThatTakeNoClickDoNothing_data()
    {
        // Each row reaches a state in which the control behind the key is disabled or hidden, or
        // adds a modifier to the key.
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int none = Qt::NoModifier;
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
        QTest::addRow("F4 once all is shown") << "10"
                                              << "5" << int(Qt::Key_F4) << none;
        // The arrow is hidden; on an all-correct set the question on screen is marked.
        QTest::addRow("F5 on a set all correct") << "11"
                                                 << "" << int(Qt::Key_F5) << none;
        QTest::addRow("F5 after not knowing") << "001"
                                              << "5" << int(Qt::Key_F5) << none;
        QTest::addRow("F5 after the arrow") << "00"
                                            << "1u" << int(Qt::Key_F5) << none;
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
        // The focus is in the editable source box, so a key could only act through the window's
        // shortcuts.
        form->Text4->setFocus();
        const std::string bytes = readBytes(setPath());
        const QStringList unchanged = outcome(*form);
        press(*form, key, Qt::KeyboardModifiers(modifiers));
        // Neither the window nor the file may change, and the window must stay open, so that
        // Alt+F4 does not close it either.
        QCOMPARE(outcome(*form), unchanged);
        QCOMPARE(readBytes(setPath()), bytes);
        QVERIFY(form->isVisible());
    }

    void heldKeyIsNotRepeated_data()
    {
        // before brings the drill to where the key's control is enabled, so a fresh press does
        // act.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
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
        form->Text1->setFocus();
        const QStringList unchanged = outcome(*form);
        // Repeats of a key held since before this step, its first press gone elsewhere.
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(form->windowHandle(), true, key, Qt::NoModifier, QString(), true);
        QTest::simulateEvent(form->windowHandle(), false, key, Qt::NoModifier, QString(), true);
        QCOMPARE(outcome(*form), unchanged);
        // A new press of the same key then does act, which shows the key was live all along.
        press(*form, key);
        QVERIFY(outcome(*form) != unchanged);
    }

    void otherKeysKeepTheirMeaning_data()
    {
        // Each row gives the focus before, the key, the focus expected afterwards and the states
        // expected afterwards.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("after");
        QTest::addRow("Space on 知らない") << ""
                                           << "Command5" << int(Qt::Key_Space) << "Command3"
                                           << "NNYNNY";
        QTest::addRow("Enter on 知っている") << ""
                                             << "Command1" << int(Qt::Key_Return) << "Command3"
                                             << "NNYYYN";
        QTest::addRow("Tab from リフレッシュ") << ""
                                               << "Command2" << int(Qt::Key_Tab) << "Command5"
                                               << "YYNNNN";
        QTest::addRow("Esc") << ""
                             << "Command1" << int(Qt::Key_Escape) << "Command1"
                             << "YYNNNN";
        QTest::addRow("Space in the source box") << ""
                                                 << "Text4" << int(Qt::Key_Space) << "Text4"
                                                 << "YYNNNN";
        // No default button: Enter in a box presses nothing, not even a
        // button that had the focus before.
        QTest::addRow("Enter in the question box") << ""
                                                   << "Text1" << int(Qt::Key_Return) << "Text1"
                                                   << "YYNNNN";
        QTest::addRow("Enter in the source box") << ""
                                                 << "Text4" << int(Qt::Key_Enter) << "Text4"
                                                 << "YYNNNN";
        QTest::addRow("Enter in the source box after 知らない") << "5"
                                                                << "Text4" << int(Qt::Key_Return) << "Text4"
                                                                << "NNYNNY";
        QTest::addRow("Enter in the question box after 知っている") << "1"
                                                                    << "Text1" << int(Qt::Key_Return) << "Text1"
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
        // Buttons take the focus directly, while boxes are clicked so that the focus arrives as it
        // would for a user.
        if (qobject_cast<QPushButton*>(focused))
            focused->setFocus();
        else
            click(focused);
        QVERIFY(focused->hasFocus());
        press(*form, key);
        QVERIFY(form->isVisible());
        QCOMPARE(states(*form), after);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        // None of these keys may bring up a message.
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());
    }

    // Faults: a clear message, and nothing in the file or on screen says more than the file holds.

    void noSetChosenOpensNoDrill_data()
    {
        // The file name is set directly, bypassing setSetFileName, so both an empty name and a
        // name of spaces reach Form_Load.
        QTest::addColumn<QString>("name");
        QTest::addRow("never chosen") << "";
        QTest::addRow("only spaces") << "   ";
    }

    void noSetChosenOpensNoDrill()
    {
        QFETCH(QString, name);
        state().SetDirectory = m_dir->path();
        state().SetFileName = name.toStdString();
        state().DisplayOrder = Order::FileOrder;
        Form1 form(state());
        QVERIFY(!form.Form_Load());
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].prompt.startsWith(QStringLiteral("問題ファイルが選択されていません。")));
        // Exactly one message, with code 48, is shown and the load fails.
        QCOMPARE(shown[0].code, 48);
        // Nothing was opened or created over the directory.
        QVERIFY(std::filesystem::is_empty(m_dir->path()));
    }

    void aFolderInPlaceOfTheSetOpensNoDrill()
    {
        std::filesystem::create_directory(setPath());
        choose("2");
        Form1 form(state());
        QVERIFY(!form.Form_Load());
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].prompt.startsWith(QStringLiteral("問題ファイルを開けません。")));
        // The message names the full path of the set.
        QVERIFY(shown[0].prompt.contains(QString::fromStdString(setPath())));
        QVERIFY(shown[0].prompt.contains(QStringLiteral("同じ名前のフォルダーがあります。")));
    }

    void failedAnswersChangeNothing_data()
    {
        // Each row breaks the set file in one way after the window has opened, then answers the
        // first question.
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
        std::optional<FailingWritesForTesting> failing;
        if (fault == "write") {
            // Writes fail with EROFS while failing is held.
            failing.emplace(EROFS);
        } else {
            std::filesystem::remove(setPath());
            if (fault == "folder")
                std::filesystem::create_directory(setPath());
        }
        click(know ? form->Command1 : form->Command5);
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].prompt.startsWith(message), qPrintable(shown[0].prompt));
        QCOMPARE(shown[0].code, 48);
        // A failed answer leaves the counter at 0, shows no answer, and leaves the buttons as they
        // were before the click.
        QCOMPARE(state().CorrectCount, 0);
        QCOMPARE(form->Text5->text(), QStringLiteral("0"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
        QVERIFY(form->Text2->toPlainText().isEmpty());

        // Once the file is usable again the same question can be answered.
        failing.reset();
        // remove_all clears either a folder or a file standing at the set's path before the bytes
        // are written back.
        std::filesystem::remove_all(setPath());
        writeBytes(setPath(), before);
        click(form->Command1);
        QCOMPARE(marksOf(setPath()), std::string("100"));
        QCOMPARE(form->Text5->text(), QStringLiteral("1"));
    }

    void failedUndoKeepsTheMarkAndTheArrow()
    {
        makeSet("00");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->Command1);
        // Writes fail with ENOSPC, so the undo cannot clear the mark.
        FailingWritesForTesting failing(ENOSPC);
        click(form->Image2);
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        // The message for a full disk is shown.
        QVERIFY(shown[0].prompt.contains(QStringLiteral("ディスクの空き容量が足りません。")));
        QCOMPARE(marksOf(setPath()), std::string("10"));
        QCOMPARE(form->Text5->text(), QStringLiteral("1"));
        // The arrow remains visible and enabled, so the undo can be tried again.
        QVERIFY(form->Image2->isVisibleTo(form.get()) && form->Image2->isEnabled());
    }

    void failedNextCanBeTriedAgain()
    {
        makeSet("000");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        click(form->Command5);
        const std::string bytes = readBytes(setPath());
        std::filesystem::remove(setPath());
        // A folder now stands where the set was, so "進む" cannot read the next question.
        std::filesystem::create_directory(setPath());
        click(form->Command3);
        QCOMPARE(MsgBoxTesting::takeShown().size(), 1);
        // Nothing to answer, "進む" to try again.
        QCOMPARE(states(*form), QStringLiteral("NNYNNN"));
        std::filesystem::remove(setPath());
        writeBytes(setPath(), bytes);
        click(form->Command3);
        QCOMPARE(trimmed(form->Text1), QStringLiteral("q2"));
        QCOMPARE(states(*form), QStringLiteral("YYNNNN"));
    }

    void failedRefreshShowsWhatTheFileHolds()
    {
        makeSet("0110");
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        // In "0110" records 2 and 3 are marked already; knowing q1 makes "1110" and a correct
        // count of 3.
        click(form->Command1);
        std::optional<FailingWritesForTesting> failing(EIO);
        MsgBoxTesting::start({vbYes});
        click(form->Command2);
        const auto shown = MsgBoxTesting::takeShown();
        // Two messages: the refresh confirmation, then the write error.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].prompt.startsWith(QStringLiteral("問題ファイルに書き込めません。")));
        QCOMPARE(marksOf(setPath()), std::string("1110"));
        QCOMPARE(form->Text5->text(), QStringLiteral("3"));
        QCOMPARE(state().CorrectCount, 3);
        // The counts show what the file holds, and with nothing safe to answer every control is
        // off.
        QCOMPARE(states(*form), QStringLiteral("NNNNNN"));

        failing.reset();
        MsgBoxTesting::start({vbYes});
        click(form->Command2);
        // A second refresh with writing allowed clears every mark.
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
        // The set is emptied after the window opens.
        writeBytes(setPath(), "");
        MsgBoxTesting::start({vbYes});
        click(form->Command2);
        // Only the confirmation is shown: a refresh of an empty set writes nothing and reports no
        // error.
        QCOMPARE(MsgBoxTesting::takeShown().size(), 1); // the question only
        QCOMPARE(states(*form), QStringLiteral("NNNNNN"));
        QVERIFY(trimmed(form->Text1).isEmpty());
        QCOMPARE(form->Text6->text(), QStringLiteral("0"));
        // The emptied file is left empty.
        QCOMPARE(readBytes(setPath()), std::string());
    }

    void setWithoutQuestionsOpensNoDrillAndKeepsTheScore_data()
    {
        // Each row leaves the set absent, empty, or shorter than one record, so the drill never
        // starts.
        QTest::addColumn<int>("bytes"); // -1: no file at all
        QTest::addColumn<QString>("message");
        QTest::addRow("absent") << -1 << "問題ファイルを開けません。";
        QTest::addRow("empty") << 0 << "問題ファイルに問題がありません。";
        QTest::addRow("shorter than a record") << 200 << "問題ファイルに問題がありません。";
    }

    void setWithoutQuestionsOpensNoDrillAndKeepsTheScore()
    {
        QFETCH(int, bytes);
        QFETCH(QString, message);
        if (bytes >= 0)
            writeBytes(setPath(), std::string(static_cast<std::size_t>(bytes), ' '));
        // A score recorded beforehand, with a falsy result expected, gives the test a table to
        // check stays unchanged.
        QVERIFY(!RecordScore(tablePath(), "set.cdq", 12, 7));
        const std::string table = readBytes(tablePath());
        choose("1");

        // The order chooser's button: the drill does not start, so no window waits.
        Form4 order(state());
        // "Command1" of the order chooser starts the drill, and the drill window must not open.
        click(order.Command1);
        QVERIFY(!visibleWindow<Form1>());
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].prompt.startsWith(message), qPrintable(shown[0].prompt));
        QVERIFY(shown[0].prompt.contains(QString::fromStdString(setPath())));
        QCOMPARE(shown[0].code, int(vbExclamation));
        QCOMPARE(readBytes(tablePath()), table);
        // An absent set is not created by the failed start.
        QCOMPARE(std::filesystem::exists(setPath()), bytes >= 0);
    }

    void closeRecordsNothingWhenTheCountsAreUnknown()
    {
        makeSet("000");
        QVERIFY(!RecordScore(tablePath(), "set.cdq", 3, 2));
        const std::string table = readBytes(tablePath());
        choose("1");
        auto form = openForm();
        QVERIFY(form);
        // The set vanishes after the window opens, so the counts are unknown once knowing fails.
        std::filesystem::remove(setPath());
        click(form->Command1);
        QCOMPARE(MsgBoxTesting::takeShown().size(), 1);
        click(form->Command4);
        QVERIFY(!form->isVisible());
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        // Closing shows a message that the score was not recorded and leaves the table untouched.
        QVERIFY2(shown[0].prompt.contains(QStringLiteral("成績を記録しませんでした")), qPrintable(shown[0].prompt));
        QCOMPARE(readBytes(tablePath()), table);
    }

    void failedRefreshOfAGrownSetShowsAndRecordsTheFilesCounts()
    {
        makeSet("010");
        choose("2");
        auto form = openForm();
        QVERIFY(form);
        // The set grows to five questions with three marked while the window still shows the old
        // three.
        makeSet("01011");
        {
            FailingWritesForTesting failing(EIO);
            MsgBoxTesting::start({vbYes});
            click(form->Command2);
        }
        QCOMPARE(MsgBoxTesting::takeShown().size(), 2);
        QCOMPARE(form->Text5->text(), QStringLiteral("3"));
        // After the failed refresh the counts come from the file as it now is, 3 of 5.
        QCOMPARE(form->Text6->text(), QStringLiteral("5"));
        // Even pressed when the window would not offer it, a step finds a question.
        form->Command3_Click();
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());
        // q1 and q3 are the two unmarked questions of the grown set.
        QVERIFY(trimmed(form->Text1) == "q1" || trimmed(form->Text1) == "q3");
        click(form->Command4);
        const std::string table = readBytes(tablePath());
        // The score written at close carries the new counts after the 50-byte name.
        QCOMPARE(table.substr(50), std::string("\x05\x00\x03\x00", 4));
    }

    void closeReportsAScoreThatCannotBeRecorded_data()
    {
        // Each row sets up a table that cannot take the score: a folder at its path, a file whose
        // writes fail, or a table already holding MaxScores records.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addRow("folder in place of the table") << "folder"
                                                      << "成績表ファイルを開けません。";
        QTest::addRow("write fails") << "write"
                                     << "成績表ファイルに書き込めません。";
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
            // One whole record of 'x' bytes, so the table exists and only the later write fails.
            writeBytes(tablePath(), std::string(ScoreRecord::Size, 'x'));
        } else {
            std::string table;
            ScoreRecord r;
            // MaxScores records for other sets fill the table.
            for (int k = 1; k <= MaxScores; ++k) {
                r.setFileName("other " + std::to_string(k) + ".cdq");
                table.append(reinterpret_cast<const char*>(r.data()), ScoreRecord::Size);
            }
            writeBytes(tablePath(), table);
        }
        // A folder has no bytes to compare, so the check at the end is skipped for it.
        const std::string before = fault == "folder" ? std::string() : readBytes(tablePath());
        click(form->Command1);
        MsgBoxTesting::takeShown();
        std::optional<FailingWritesForTesting> failing;
        if (fault == "write")
            failing.emplace(EROFS);
        click(form->Command4);
        QVERIFY(!form->isVisible());
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        // The window still closes, with exactly one message of code 48, and any table file keeps
        // its bytes.
        QVERIFY2(shown[0].prompt.startsWith(message), qPrintable(shown[0].prompt));
        QCOMPARE(shown[0].code, 48);
        if (fault != "folder")
            QCOMPARE(readBytes(tablePath()), before);
    }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
