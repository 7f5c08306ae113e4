/*
 * Checks the chain from the set chooser (Dialog) through the order chooser (Form4) to the drill
 * window (Form1). It covers layout and tab order as designed, the 24-option catalogue, what OK
 * stores in the shared DrillState, the prompt when nothing was ever chosen, closing without a
 * change, and a full run from the main menu that answers one question and writes marks and the
 * score table. Each test gets a fresh program directory, its own config directory through
 * XDG_CONFIG_HOME, a reset DrillState and recorded message boxes. Because the windows are modal, a
 * test queues a whenShown handler before the click that opens the next window, then checks what
 * the handler saw.
 */
#include "app/Module1.h"
#include "app/frmMain.h"
#include "choose/Dialog.h"
#include "choose/Form4.h"
#include "data/Cp932Text.h"
#include "data/ScoreRecord.h"
#include "drill/DrillState.h"
#include "drill/Form1.h"
#include "platform/MsgBox.h"
#include "platform/ProgramDirectory.h"
#include "platform/Twips.h"
#include "ModalWindow.h"
#include "SetBuilder.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>

class ChooserTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDir> m_dir;
    std::unique_ptr<TempDir> m_config;
    // The one state every window under test reads and writes. It is reset in init so no choice
    // carries over between tests.
    DrillState m_state;
    std::optional<ProgramDirectoryForTesting> m_programDirectory;
    std::optional<MsgBoxTesting::Script> m_boxes;

    DrillState& state() { return m_state; }
    std::string inProgramDirectory(const std::string& name) const { return m_dir->file(name); }

    // What the windows of the chain looked like when each came up.
    struct Seen
    {
        bool form4 = false;
        bool dialogVisibleWithForm4 = true;
        bool form1 = false;
        bool form4VisibleWithForm1 = true;
        QString form1Caption;
        QString form1Question;
    };

    // Answers Form4 with `order` ("1", "2") or its close box (""), then, if a
    // drill opens, answers "知っている" and closes it with "閉じる".
    static void driveOrderAndDrill(const QString& order, Seen& seen, bool& missed)
    {
        // The Form1 handler is queued inside the Form4 handler, before the order button is
        // clicked, so it is waiting when that click opens the drill.
        whenShown<Form4>(
            [&seen, &missed, order](Form4* form4) {
                seen.form4 = true;
                // Records whether the set chooser was already hidden when the order chooser
                // appeared.
                seen.dialogVisibleWithForm4 = visibleWindow<Dialog>() != nullptr;
                if (order.isEmpty()) {
                    form4->close();
                    return;
                }
                whenShown<Form1>(
                    [&seen](Form1* form1) {
                        seen.form1 = true;
                        seen.form4VisibleWithForm1 = visibleWindow<Form4>() != nullptr;
                        seen.form1Caption = form1->windowTitle();
                        // The question is read before answering, so the caller can match the mark
                        // it leaves.
                        seen.form1Question = form1->Text1->toPlainText().trimmed();
                        QTest::mouseClick(form1->Command1, Qt::LeftButton);
                        QTest::mouseClick(form1->Command4, Qt::LeftButton);
                    },
                    &missed);
                QTest::mouseClick(order == "1" ? form4->Command1 : form4->Command2, Qt::LeftButton);
            },
            &missed);
    }

private slots:
    void initTestCase() { Module1::initApplication(); }

    void init()
    {
        m_dir = std::make_unique<TempDir>();
        m_config = std::make_unique<TempDir>();
        // Settings written during a test go to a fresh directory rather than being shared between
        // tests.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_config->path()));
        m_programDirectory.emplace(m_dir->path());
        state() = DrillState();
        m_boxes.emplace();
    }

    void cleanup()
    {
        // Undone in the reverse order of init.
        m_boxes.reset();
        m_programDirectory.reset();
        m_dir.reset();
        m_config.reset();
    }

    void setChooserAsDesigned()
    {
        Dialog dialog(state());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("問題選択"));
        QCOMPARE(dialog.size(), twipsSize(5700, 5760));
        // Equal minimum and maximum mean the border is fixed.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize()); // fixed border
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);

        QCOMPARE(dialog.select->geometry(), twipsRect(120, 120, 4095, 5415));
        QVERIFY(dialog.select->title().isEmpty());
        QCOMPARE(dialog.OKButton->geometry(), twipsRect(4320, 120, 1215, 375));
        QCOMPARE(dialog.OKButton->text(), QStringLiteral("OK"));
        QVERIFY(!dialog.OKButton->isDefault());
        const std::tuple<QLabel*, QRect, QString> labels[]
            = {{dialog.Label1[0], twipsRect(120, 240, 1215, 255), QStringLiteral("初級 (Level 1)")},
               {dialog.Label1[1], twipsRect(120, 1920, 1215, 255), QStringLiteral("中級 (Level 2)")},
               {dialog.Label2, twipsRect(2160, 1920, 1335, 255), QStringLiteral("上級 (Level 3)")}};
        for (const auto& [label, place, caption] : labels) {
            QCOMPARE(label->parentWidget(), dialog.select);
            QCOMPARE(label->geometry(), place);
            QCOMPARE(label->text(), caption);
        }

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.OKButton->hasFocus());
        // After "OK" (and the frame) the option buttons follow in catalogue order.
        QList<QRadioButton*> chain;
        // Walks the focus chain once around, starting after OK, collecting the radio buttons in
        // the order Tab reaches them.
        for (QWidget* w = dialog.OKButton->nextInFocusChain(); w != dialog.OKButton; w = w->nextInFocusChain())
            if (auto* option = qobject_cast<QRadioButton*>(w))
                chain << option;
        QCOMPARE(chain, dialog.options());
    }

    void catalogue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        // Levels 1 and 2 down the left, level 3 down the right, 255 twips high.
        const struct
        {
            const char* name;
            const char* caption;
            int left, top, width;
        } rows[] = {
            {"Option1", "Level 1 Part 01", 360, 480, 2055},    {"Option2", "Level 1 Part 02", 360, 720, 2055},
            {"Option3", "Level 1 Part 03", 360, 960, 2055},    {"Option4", "Level 1 Part 04", 360, 1200, 2055},
            {"Option5", "Level 1 Part 05", 360, 1440, 2055},   {"Option6", "Level 2 Part 01", 360, 2160, 2055},
            {"Option7", "Level 2 Part 02", 360, 2400, 2055},   {"Option8", "Level 2 Part 03", 360, 2640, 2055},
            {"Option9", "Level 2 Part 04", 360, 2880, 2055},   {"Option10", "Level 2 Part 05", 360, 3120, 2055},
            {"Option11", "Level 2 Part 06", 360, 3360, 2055},  {"Option12", "Level 2 Part 07", 360, 3600, 2055},
            {"Option13", "Level 2 Part 08", 360, 3840, 2055},  {"Option14", "Level 2 Part 09", 360, 4080, 2055},
            {"Option15", "Level 2 Part 10", 360, 4320, 2055},  {"Option16", "Level 2 Part 11", 360, 4560, 2055},
            {"Option17", "Level 2 Part 12", 360, 4800, 2055},  {"Option18", "Level 2 Part 13", 360, 5040, 2055},
            {"Option19", "Level 3 Part 01", 2400, 2160, 1575}, {"Option24_1", "Level 3 Part 02", 2400, 2400, 1575},
            {"Option21", "Level 3 Part 03", 2400, 2640, 1575}, {"Option22", "Level 3 Part 04", 2400, 2880, 1575},
            {"Option23", "Level 3 Part 05", 2400, 3120, 1575}, {"Option24_0", "Level 3 Part 06", 2400, 3360, 1575},
        };
        // 24 matches the number of rows above.
        for (int i = 0; i < 24; ++i)
            QTest::addRow("%s", rows[i].name) << i << QString(rows[i].name) << QString(rows[i].caption)
                                              << twipsRect(rows[i].left, rows[i].top, rows[i].width, 255);
    }

    void catalogue()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        Dialog dialog(state());
        QRadioButton* option = dialog.options().at(index);
        QCOMPARE(option->objectName(), name);
        QCOMPARE(option->text(), caption);
        QCOMPARE(option->parentWidget(), dialog.select);
        QCOMPARE(option->geometry(), place);
        // A size hint no wider than the button means the caption is not clipped.
        QVERIFY(option->sizeHint().width() <= option->width()); // the whole caption shows
        QVERIFY(!option->isChecked());
    }

    void optionsFormOneGroup()
    {
        Dialog dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Three clicks across different parts of the group leave only the last option checked.
        QTest::mouseClick(dialog.Option1, Qt::LeftButton);
        QTest::mouseClick(dialog.Option24[0], Qt::LeftButton);
        QTest::mouseClick(dialog.Option18, Qt::LeftButton);
        int checked = 0;
        for (QRadioButton* o : dialog.options())
            checked += o->isChecked();
        QCOMPARE(checked, 1);
        QVERIFY(dialog.Option18->isChecked());
    }

    void okStoresTheChosenSetAndShowsTheOrderChooser_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("fileName");
        QTest::addRow("Level 2 Part 13") << "Option18"
                                         << "Level 2 Part 13.cdq";
        QTest::addRow("Option24, index 1") << "Option24_1"
                                           << "Level 3 Part 02.cdq";
        QTest::addRow("Option24, index 0") << "Option24_0"
                                           << "Level 3 Part 06.cdq";
    }

    void okStoresTheChosenSetAndShowsTheOrderChooser()
    {
        QFETCH(QString, option);
        QFETCH(QString, fileName);
        state().DisplayOrder = Order::Shuffled;
        Dialog dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.findChild<QRadioButton*>(option), Qt::LeftButton);
        Seen seen;
        bool missed = false;
        // An empty order closes Form4 with its close box, so no drill starts.
        driveOrderAndDrill(QString(), seen, missed);
        QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        QVERIFY(!missed);
        QVERIFY(seen.form4);
        QVERIFY(!seen.dialogVisibleWithForm4);
        QVERIFY(!dialog.isVisible());
        // The name is padded with spaces to 50 characters: "Level 2 Part 13.cdq" has 19, so 31
        // spaces follow.
        QCOMPARE(state().SetFileName, fileName.toStdString() + std::string(50 - fileName.size(), ' '));
        QCOMPARE(state().SetDirectory, programDirectory());
        // The close box of the order chooser starts nothing and keeps the order.
        QCOMPARE(state().DisplayOrder, Order::Shuffled);
        QVERIFY(!visibleWindow<Form1>());
        // OK only records the name; no set file is created.
        QVERIFY(!std::filesystem::exists(inProgramDirectory(fileName.toStdString())));
    }

    void okWithoutAChoiceKeepsThePreviousName()
    {
        // The previous set came from elsewhere; the same name is now taken from the program's directory.
        state().SetDirectory = "/somewhere/else";
        state().setSetFileName("mine.cdq");
        Dialog dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Seen seen;
        bool missed = false;
        driveOrderAndDrill(QString(), seen, missed);
        QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        QVERIFY(!missed && seen.form4);
        QCOMPARE(state().SetDirectory, programDirectory());
        // 8 characters of "mine.cdq" plus 42 spaces make 50.
        QCOMPARE(state().SetFileName, std::string("mine.cdq").append(42, ' '));
    }

    void okWithNothingEverChosenAsksForAChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("no name") << "";
        // A name of nothing but spaces counts as never chosen, just like an empty one.
        QTest::addRow("only spaces") << QString(50, ' ');
    }

    void okWithNothingEverChosenAsksForAChoice()
    {
        QFETCH(QString, name);
        state().SetFileName = name.toStdString();
        Dialog dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].prompt, QStringLiteral("問題を選択してください。"));
        QCOMPARE(shown[0].code, int(vbExclamation));
        QVERIFY(dialog.isVisible());
        QVERIFY(!visibleWindow<Form4>());

        // Choosing one now goes on as usual.
        QTest::mouseClick(dialog.Option1, Qt::LeftButton);
        Seen seen;
        bool missed = false;
        driveOrderAndDrill(QString(), seen, missed);
        QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        QVERIFY(!missed && seen.form4);
    }

    void closingTheSetChooserChangesNothing()
    {
        state().SetDirectory = "/before";
        state().setSetFileName("before.cdq");
        state().DisplayOrder = Order::Shuffled;
        const DrillState before = state();
        Dialog dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.Option3, Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // With no cancel button, Esc does nothing, so the dialog is closed explicitly and reports
        // Rejected.
        QVERIFY(dialog.isVisible()); // no cancel button
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(state().SetDirectory, before.SetDirectory);
        QCOMPARE(state().SetFileName, before.SetFileName);
        QCOMPARE(state().DisplayOrder, before.DisplayOrder);
        QVERIFY(!visibleWindow<Form4>());
    }

    void choosersStayOpenOnEscFromTheFocusedButton_data()
    {
        QTest::addColumn<bool>("setChooser"); // else the order chooser
        QTest::addRow("問題選択") << true;
        QTest::addRow("表示方法選択") << false;
    }

    void choosersStayOpenOnEscFromTheFocusedButton()
    {
        QFETCH(bool, setChooser);
        state().DisplayOrder = Order::Shuffled;
        std::unique_ptr<QDialog> dialog;
        if (setChooser)
            dialog = std::make_unique<Dialog>(state());
        else
            dialog = std::make_unique<Form4>(state());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QWidget* focused = dialog->focusWidget();
        // The focused widget must be a push button, so the Esc below goes to a button first.
        QVERIFY(qobject_cast<QPushButton*>(focused));

        // The button leaves Esc to its window, which has no cancel button.
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(!visibleWindow<Form1>());
        dialog->close();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(state().DisplayOrder, Order::Shuffled);
    }

    void orderChooserAsDesigned()
    {
        Form4 form(state());
        QCOMPARE(form.windowTitle(), QStringLiteral("表示方法選択"));
        QCOMPARE(form.size(), twipsSize(4680, 1755));
        QVERIFY(form.minimumSize() != form.maximumSize()); // sizable
        QCOMPARE(form.Label1->geometry(), twipsRect(600, 360, 3375, 495));
        QCOMPARE(form.Label1->text(), QStringLiteral("順表示かランダム表示かをお選びください。"));
        QCOMPARE(form.Command1->geometry(), twipsRect(600, 960, 1335, 495));
        QCOMPARE(form.Command1->text(), QStringLiteral("順表示"));
        QCOMPARE(form.Command2->geometry(), twipsRect(2760, 960, 1335, 495));
        QCOMPARE(form.Command2->text(), QStringLiteral("ランダム表示"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.Command1->hasFocus());
        QTest::keyClick(&form, Qt::Key_Tab);
        QVERIFY(form.Command2->hasFocus());
        // Doubling the size leaves the buttons where they were designed, so they do not follow the
        // window's size.
        form.resize(form.size() * 2);
        QCOMPARE(form.Command2->geometry(), twipsRect(2760, 960, 1335, 495));
    }

    void orderButtonsStartTheDrill_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("caption");
        // The two captions differ in their full-width spaces: two before 順表示, one before ランダム表示.
        QTest::addRow("順表示") << "1" << QStringLiteral("Cardeno　　順表示");
        QTest::addRow("ランダム表示") << "2" << QStringLiteral("Cardeno　ランダム表示");
    }

    void orderButtonsStartTheDrill()
    {
        QFETCH(QString, order);
        QFETCH(QString, caption);
        writeSet(inProgramDirectory("set.cdq"), {{"q1", false, true}});
        state().SetDirectory = m_dir->path();
        state().setSetFileName("set.cdq");
        Form4 form(state());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Seen seen;
        bool missed = false;
        whenShown<Form1>(
            [&seen](Form1* form1) {
                seen.form1 = true;
                seen.form4VisibleWithForm1 = visibleWindow<Form4>() != nullptr;
                seen.form1Caption = form1->windowTitle();
                form1->close();
            },
            &missed);
        QTest::mouseClick(order == "1" ? form.Command1 : form.Command2, Qt::LeftButton);
        QVERIFY(!missed && seen.form1);
        QVERIFY(!seen.form4VisibleWithForm1);
        QCOMPARE(seen.form1Caption, caption);
        // The button's text "1" or "2" becomes the stored order.
        QCOMPARE(state().DisplayOrder, orderFromText(order.toStdString()));
        QVERIFY(!form.isVisible());
    }

    void theWholeRoadFromTheMenu_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addRow("in order") << "1";
        QTest::addRow("shuffled") << "2";
    }

    void theWholeRoadFromTheMenu()
    {
        QFETCH(QString, order);
        const std::string set = inProgramDirectory("Level 1 Part 01.cdq");
        writeSet(set, {{"q1"}, {"q2", true}, {"q3", false, true}});
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        Seen seen;
        bool missed = false;
        whenShown<Dialog>(
            [&seen, &missed, order](Dialog* dialog) {
                QTest::mouseClick(dialog->Option1, Qt::LeftButton);
                driveOrderAndDrill(order, seen, missed);
                QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
            },
            &missed);
        // The menu item opens the set chooser, which leads through both handlers before trigger
        // returns.
        main.mnuSample->trigger();

        // The chain has unwound: no chooser or drill window is left.
        QVERIFY(!missed);
        QVERIFY(seen.form1);
        QVERIFY(!seen.form4VisibleWithForm1);
        QVERIFY(!visibleWindow<Dialog>() && !visibleWindow<Form4>() && !visibleWindow<Form1>());
        // No modal window is left, and focus goes back to the main window, which may happen a
        // little later, hence the polling.
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QCOMPARE(seen.form1Caption,
                 order == "1" ? QStringLiteral("Cardeno　　順表示") : QStringLiteral("Cardeno　ランダム表示"));

        // One mark at offset 252 of the question answered, and the score beside the program.
        const std::string marks = marksOf(set);
        // marks[1] is the second question's mark, set by writeSet, and the answered question adds
        // the second '1'. Its number is read from the question text after the first character:
        // "q3" gives 3, checked at marks[2].
        QCOMPARE(std::count(marks.begin(), marks.end(), '1'), 2);
        QCOMPARE(marks[1], '1');
        const int answered = seen.form1Question.mid(1).toInt();
        QCOMPARE(marks[answered - 1], '1');
        const std::string table = readBytes(inProgramDirectory("seisekihyo.txt"));
        // The score table is one record: the set name in fixed width as 50 bytes of code page 932,
        // followed by the remaining bytes exactly as given.
        QCOMPARE(table.size(), ScoreRecord::Size);
        QCOMPARE(table.substr(0, 50), Cp932::fixedWidth("Level 1 Part 01.cdq", 50));
        QCOMPARE(table.substr(50), std::string("\x03\x00\x02\x00", 4));
    }
};

QTEST_MAIN(ChooserTest)
#include "ChooserTest.moc"
