/*
 * Tests the chain of windows from choosing a question set, through choosing the order, to the
 * drill. It also checks the chooser layouts in twips against the design. Each test gets a fresh
 * program directory in m_dir and a reset DrillState, which the dialogs receive by reference and
 * change as the learner chooses. A window opened by a click is handled by a whenShown callback
 * registered before that click. Inside that callback the next window's callback is registered and
 * its button clicked, so a whole chain is driven from one trigger. What each callback saw is
 * recorded in Seen, and every test requires the missed flag to stay false.
 */
#include "core/drill/DrillState.h"
#include "core/scores/ScoreRecord.h"
#include "core/sets/Cp932Text.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/choose/OrderChooser.h"
#include "ui/choose/SetChooser.h"
#include "ui/drill/DrillWindow.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"
#include "ModalWindow.h"
#include "SetBuilder.h"
#include "TestProgramPlaces.h"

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

class ChoosersTest : public QObject
{
    Q_OBJECT

private:
    // Optional, so init can build a new directory for each test and cleanup can destroy it.
    std::optional<TestProgramPlaces> m_dir;
    // Shared with every dialog under test; the dialogs write the chosen directory, file name and
    // order into it.
    DrillState m_state;

    DrillState& state() { return m_state; }
    std::string inProgramDirectory(const std::string& name) const { return m_dir->file(name); }

    // What the windows of the chain looked like when each came up.
    struct Seen
    {
        bool orderChooser = false;
        bool setChooserVisibleWithOrderChooser = true;
        bool drill = false;
        bool orderChooserVisibleWithDrill = true;
        QString drillCaption;
        QString drillQuestion;
    };

    // Answers OrderChooser with `order` ("1", "2") or its close box (""), then, if a
    // drill opens, answers "知っている" and closes it with "閉じる".
    static void driveOrderAndDrill(const QString& order, Seen& seen, bool& missed)
    {
        whenShown<OrderChooser>(
            [&seen, &missed, order](OrderChooser* orderChooser) {
                seen.orderChooser = true;
                // The set chooser should already be hidden when the order chooser comes up.
                seen.setChooserVisibleWithOrderChooser = visibleWindow<SetChooser>() != nullptr;
                // An empty order means the close box, so no drill callback is registered.
                if (order.isEmpty()) {
                    orderChooser->close();
                    return;
                }
                whenShown<DrillWindow>(
                    [&seen](DrillWindow* drill) {
                        seen.drill = true;
                        seen.orderChooserVisibleWithDrill = visibleWindow<OrderChooser>() != nullptr;
                        seen.drillCaption = drill->windowTitle();
                        seen.drillQuestion = drill->questionBox->toPlainText().trimmed();
                        QTest::mouseClick(drill->knownButton, Qt::LeftButton);
                        // Answers the shown question as known, which writes its mark and score,
                        // then closes the drill so the chain can unwind.
                        QTest::mouseClick(drill->closeButton, Qt::LeftButton);
                    },
                    &missed);
                QTest::mouseClick(order == "1" ? orderChooser->fileOrderButton : orderChooser->shuffledButton,
                                  Qt::LeftButton);
            },
            &missed);
    }

private slots:
    // Runs once for all tests, unlike init.
    void initTestCase() { app::initApplication(); }

    void init()
    {
        m_dir.emplace();
        state() = DrillState();
    }

    void cleanup() { m_dir.reset(); }

    void setChooserAsDesigned()
    {
        SetChooser dialog(state());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("問題選択"));
        QCOMPARE(dialog.size(), twipsSize(5700, 5760));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize()); // fixed border
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);

        QCOMPARE(dialog.setGroup->geometry(), twipsRect(120, 120, 4095, 5415));
        QVERIFY(dialog.setGroup->title().isEmpty());
        QCOMPARE(dialog.okButton->geometry(), twipsRect(4320, 120, 1215, 375));
        QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
        // OK has focus but is not the default button, so Enter from an option button does not
        // press it.
        QVERIFY(!dialog.okButton->isDefault());
        const std::tuple<QLabel*, QRect, QString> labels[]
            = {{dialog.levelLabels[0], twipsRect(120, 240, 1215, 255), QStringLiteral("初級 (Level 1)")},
               {dialog.levelLabels[1], twipsRect(120, 1920, 1215, 255), QStringLiteral("中級 (Level 2)")},
               {dialog.levelLabels[2], twipsRect(2160, 1920, 1335, 255), QStringLiteral("上級 (Level 3)")}};
        for (const auto& [label, place, caption] : labels) {
            QCOMPARE(label->parentWidget(), dialog.setGroup);
            QCOMPARE(label->geometry(), place);
            QCOMPARE(label->text(), caption);
        }

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.okButton->hasFocus());
        // After "OK" (and the frame) the option buttons follow in catalogue order.
        QList<QRadioButton*> chain;
        // Walks the whole focus ring from OK back round to OK, keeping only the option buttons in
        // the order met.
        for (QWidget* w = dialog.okButton->nextInFocusChain(); w != dialog.okButton; w = w->nextInFocusChain())
            if (auto* option = qobject_cast<QRadioButton*>(w))
                chain << option;
        QCOMPARE(chain, QList<QRadioButton*>(dialog.setButtons.begin(), dialog.setButtons.end()));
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
            // Positions are in twips; rows are 240 twips apart, and levels 2 and 3 both start at
            // 2160.
            int left, top, width;
        } rows[] = {
            {"setButton1", "Level 1 Part 01", 360, 480, 2055},    {"setButton2", "Level 1 Part 02", 360, 720, 2055},
            {"setButton3", "Level 1 Part 03", 360, 960, 2055},    {"setButton4", "Level 1 Part 04", 360, 1200, 2055},
            {"setButton5", "Level 1 Part 05", 360, 1440, 2055},   {"setButton6", "Level 2 Part 01", 360, 2160, 2055},
            {"setButton7", "Level 2 Part 02", 360, 2400, 2055},   {"setButton8", "Level 2 Part 03", 360, 2640, 2055},
            {"setButton9", "Level 2 Part 04", 360, 2880, 2055},   {"setButton10", "Level 2 Part 05", 360, 3120, 2055},
            {"setButton11", "Level 2 Part 06", 360, 3360, 2055},  {"setButton12", "Level 2 Part 07", 360, 3600, 2055},
            {"setButton13", "Level 2 Part 08", 360, 3840, 2055},  {"setButton14", "Level 2 Part 09", 360, 4080, 2055},
            {"setButton15", "Level 2 Part 10", 360, 4320, 2055},  {"setButton16", "Level 2 Part 11", 360, 4560, 2055},
            {"setButton17", "Level 2 Part 12", 360, 4800, 2055},  {"setButton18", "Level 2 Part 13", 360, 5040, 2055},
            {"setButton19", "Level 3 Part 01", 2400, 2160, 1575}, {"setButton20", "Level 3 Part 02", 2400, 2400, 1575},
            {"setButton21", "Level 3 Part 03", 2400, 2640, 1575}, {"setButton22", "Level 3 Part 04", 2400, 2880, 1575},
            {"setButton23", "Level 3 Part 05", 2400, 3120, 1575}, {"setButton24", "Level 3 Part 06", 2400, 3360, 1575},
        };
        // Each row is named after the object name, so a failure points at the button.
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
        SetChooser dialog(state());
        // Indexes the buttons in catalogue order, the same order the focus test expects.
        QRadioButton* option = QList<QRadioButton*>(dialog.setButtons.begin(), dialog.setButtons.end()).at(index);
        QCOMPARE(option->objectName(), name);
        QCOMPARE(option->text(), caption);
        QCOMPARE(option->parentWidget(), dialog.setGroup);
        QCOMPARE(option->geometry(), place);
        // Fails if the caption needs more width than the button's design width.
        QVERIFY(option->sizeHint().width() <= option->width()); // the whole caption shows
        QVERIFY(!option->isChecked());
    }

    void optionsFormOneGroup()
    {
        SetChooser dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.setButtons[0], Qt::LeftButton);
        // Clicks span both columns and levels, so the check also covers buttons in different
        // positions of the group.
        QTest::mouseClick(dialog.setButtons[23], Qt::LeftButton);
        QTest::mouseClick(dialog.setButtons[17], Qt::LeftButton);
        int checked = 0;
        for (QRadioButton* o : QList<QRadioButton*>(dialog.setButtons.begin(), dialog.setButtons.end()))
            checked += o->isChecked();
        QCOMPARE(checked, 1);
        QVERIFY(dialog.setButtons[17]->isChecked());
    }

    void okStoresTheChosenSetAndShowsTheOrderChooser_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("fileName");
        QTest::addRow("Level 2 Part 13") << "setButton18"
                                         << "Level 2 Part 13.cdq";
        QTest::addRow("Level 3 Part 02") << "setButton20"
                                         << "Level 3 Part 02.cdq";
        QTest::addRow("Level 3 Part 06") << "setButton24"
                                         << "Level 3 Part 06.cdq";
    }

    void okStoresTheChosenSetAndShowsTheOrderChooser()
    {
        QFETCH(QString, option);
        QFETCH(QString, fileName);
        // Set first, so the test can show that closing the order chooser leaves the order alone.
        state().order = Order::Shuffled;
        SetChooser dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.findChild<QRadioButton*>(option), Qt::LeftButton);
        Seen seen;
        bool missed = false;
        // Registered before OK because OK opens the order chooser; the empty order closes it with
        // the close box.
        driveOrderAndDrill(QString(), seen, missed);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        QVERIFY(!missed);
        QVERIFY(seen.orderChooser);
        QVERIFY(!seen.setChooserVisibleWithOrderChooser);
        QVERIFY(!dialog.isVisible());
        // The stored name is padded with spaces to 50 characters; "Level 2 Part 13.cdq" has 19, so
        // 31 spaces follow.
        QCOMPARE(state().paddedFileName, fileName.toStdString() + std::string(50 - fileName.size(), ' '));
        QCOMPARE(state().directory, programDirectory());
        // The close box of the order chooser starts nothing and keeps the order.
        QCOMPARE(state().order, Order::Shuffled);
        QVERIFY(!visibleWindow<DrillWindow>());
        // Choosing only records the name; no set file is created.
        QVERIFY(!std::filesystem::exists(inProgramDirectory(fileName.toStdString())));
    }

    void okWithoutAChoiceKeepsThePreviousName()
    {
        // The previous set came from elsewhere; the same name is now taken from the program's directory.
        state().directory = "/somewhere/else";
        // With no option clicked, OK reuses this name; it has 8 characters, so 42 spaces pad it to
        // 50.
        state().setFileName("mine.cdq");
        SetChooser dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Seen seen;
        bool missed = false;
        driveOrderAndDrill(QString(), seen, missed);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        QVERIFY(!missed && seen.orderChooser);
        QCOMPARE(state().directory, programDirectory());
        QCOMPARE(state().paddedFileName, std::string("mine.cdq").append(42, ' '));
    }

    void okWithNothingEverChosenAsksForAChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("no name") << "";
        // A name of only spaces counts as no choice, the same as an empty one.
        QTest::addRow("only spaces") << QString(50, ' ');
    }

    void okWithNothingEverChosenAsksForAChoice()
    {
        QFETCH(QString, name);
        state().paddedFileName = name.toStdString();
        SetChooser dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        // Returns the message boxes recorded since the last take; exactly one warning must have
        // been shown.
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("問題を選択してください。"));
        QCOMPARE(shown[0].kind, MessageKind::Warn);
        QVERIFY(dialog.isVisible());
        // After the warning the dialog stays open and the chain does not go on.
        QVERIFY(!visibleWindow<OrderChooser>());

        // Choosing one now goes on as usual.
        QTest::mouseClick(dialog.setButtons[0], Qt::LeftButton);
        Seen seen;
        bool missed = false;
        driveOrderAndDrill(QString(), seen, missed);
        QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        QVERIFY(!missed && seen.orderChooser);
    }

    void closingTheSetChooserChangesNothing()
    {
        state().directory = "/before";
        state().setFileName("before.cdq");
        state().order = Order::Shuffled;
        // A copy taken before any interaction, to compare field by field afterwards.
        const DrillState before = state();
        SetChooser dialog(state());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Clicking an option alone must not write the state; only OK does.
        QTest::mouseClick(dialog.setButtons[2], Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible()); // no cancel button
        dialog.close();
        // The close box ends the dialog as rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(state().directory, before.directory);
        QCOMPARE(state().paddedFileName, before.paddedFileName);
        QCOMPARE(state().order, before.order);
        QVERIFY(!visibleWindow<OrderChooser>());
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
        state().order = Order::Shuffled;
        std::unique_ptr<QDialog> dialog;
        if (setChooser)
            dialog = std::make_unique<SetChooser>(state());
        else
            dialog = std::make_unique<OrderChooser>(state());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QWidget* focused = dialog->focusWidget();
        // A button has focus on show, so Esc is sent to the button rather than to the dialog.
        QVERIFY(qobject_cast<QPushButton*>(focused));

        // The button leaves Esc to its window, which has no cancel button.
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(!visibleWindow<DrillWindow>());
        dialog->close();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // The order chooser's close box keeps the order already in the state.
        QCOMPARE(state().order, Order::Shuffled);
    }

    void orderChooserAsDesigned()
    {
        OrderChooser form(state());
        QCOMPARE(form.windowTitle(), QStringLiteral("表示方法選択"));
        QCOMPARE(form.size(), twipsSize(4680, 1755));
        // Unlike the set chooser, this window can be resized.
        QVERIFY(form.minimumSize() != form.maximumSize()); // sizable
        QCOMPARE(form.promptLabel->geometry(), twipsRect(600, 360, 3375, 495));
        QCOMPARE(form.promptLabel->text(), QStringLiteral("順表示かランダム表示かをお選びください。"));
        QCOMPARE(form.fileOrderButton->geometry(), twipsRect(600, 960, 1335, 495));
        QCOMPARE(form.fileOrderButton->text(), QStringLiteral("順表示"));
        QCOMPARE(form.shuffledButton->geometry(), twipsRect(2760, 960, 1335, 495));
        QCOMPARE(form.shuffledButton->text(), QStringLiteral("ランダム表示"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.fileOrderButton->hasFocus());
        QTest::keyClick(&form, Qt::Key_Tab);
        QVERIFY(form.shuffledButton->hasFocus());
        form.resize(form.size() * 2);
        // The buttons keep their design place after the window grows; they do not follow the
        // window's size.
        QCOMPARE(form.shuffledButton->geometry(), twipsRect(2760, 960, 1335, 495));
    }

    void orderButtonsStartTheDrill_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("caption");
        // The captions use full-width spaces: two before 順表示 and one before ランダム表示.
        QTest::addRow("順表示") << "1" << QStringLiteral("Cardeno　　順表示");
        QTest::addRow("ランダム表示") << "2" << QStringLiteral("Cardeno　ランダム表示");
    }

    void orderButtonsStartTheDrill()
    {
        QFETCH(QString, order);
        QFETCH(QString, caption);
        writeSet(inProgramDirectory("set.cdq"), {{"q1", false, true}});
        // The drill opens the set from this directory under the padded name.
        state().directory = m_dir->path();
        state().setFileName("set.cdq");
        OrderChooser form(state());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Seen seen;
        bool missed = false;
        // Registered before the click, since the order button opens the drill.
        whenShown<DrillWindow>(
            [&seen](DrillWindow* drill) {
                seen.drill = true;
                seen.orderChooserVisibleWithDrill = visibleWindow<OrderChooser>() != nullptr;
                seen.drillCaption = drill->windowTitle();
                drill->close();
            },
            &missed);
        QTest::mouseClick(order == "1" ? form.fileOrderButton : form.shuffledButton, Qt::LeftButton);
        QVERIFY(!missed && seen.drill);
        QVERIFY(!seen.orderChooserVisibleWithDrill);
        QCOMPARE(seen.drillCaption, caption);
        // The button pressed decides the stored order: "1" for in file order, "2" for shuffled.
        QCOMPARE(state().order, orderFromText(order.toStdString()));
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
        // The set sits in the program directory under the name of the first option, so the
        // chooser's OK finds it there.
        writeSet(set, {{"q1"}, {"q2", true}, {"q3", false, true}});
        MainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        Seen seen;
        bool missed = false;
        // Each callback registers the next window's callback before clicking the button that opens
        // that window.
        whenShown<SetChooser>(
            [&seen, &missed, order](SetChooser* dialog) {
                QTest::mouseClick(dialog->setButtons[0], Qt::LeftButton);
                driveOrderAndDrill(order, seen, missed);
                QTest::mouseClick(dialog->okButton, Qt::LeftButton);
            },
            &missed);
        // Returns only after the whole chain has run.
        main.chooseSetAction->trigger();

        // The chain has unwound: no chooser or drill window is left.
        QVERIFY(!missed);
        QVERIFY(seen.drill);
        QVERIFY(!seen.orderChooserVisibleWithDrill);
        QVERIFY(!visibleWindow<SetChooser>() && !visibleWindow<OrderChooser>() && !visibleWindow<DrillWindow>());
        // No modal dialog may remain after the chain ends.
        QVERIFY(!QApplication::activeModalWidget());
        // Polled, because activation returns to the main window asynchronously.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QCOMPARE(seen.drillCaption,
                 order == "1" ? QStringLiteral("Cardeno　　順表示") : QStringLiteral("Cardeno　ランダム表示"));

        // One mark at offset 252 of the question answered, and the score beside the program.
        const std::string marks = marksOf(set);
        QCOMPARE(std::count(marks.begin(), marks.end(), '1'), 2);
        QCOMPARE(marks[1], '1');
        // The drill shows question text such as "q1", so mid(1) gives its one-based number and
        // marks[0] is checked for "q1".
        const int answered = seen.drillQuestion.mid(1).toInt();
        QCOMPARE(marks[answered - 1], '1');
        const std::string table = readBytes(inProgramDirectory("seisekihyo.txt"));
        // The score table holds exactly one record.
        QCOMPARE(table.size(), ScoreRecord::Size);
        // The first 50 bytes are the set name in CP932, padded to a fixed width.
        QCOMPARE(table.substr(0, 50), Cp932::fixedWidth("Level 1 Part 01.cdq", 50));
        // The length is given explicitly because the expected bytes contain zero bytes, which
        // would otherwise end the literal.
        QCOMPARE(table.substr(50), std::string("\x03\x00\x02\x00", 4));
    }
};

// Creates the application and runs every private slot as a test; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ChoosersTest)
#include "ChoosersTest.moc"
