/*
 * Tests the result list window and the filter chooser that opens it. Each test gets a fresh
 * temporary folder and a DrillState aimed at one set file there, writes raw record bytes into that
 * file, and then either loads a ResultListWindow and checks its grid row by row, or runs the
 * chooser modally and drives it from whenShown callbacks. Expected rows give only the question
 * text and the mark caption; the number, question and answer columns are derived from them.
 * Cleanup fails any test that left a message box it did not take.
 */
#include "ui/reports/ResultFilterChooser.h"
#include "ui/reports/ResultListWindow.h"

#include "core/drill/DrillState.h"
#include "core/sets/Cp932Text.h"
#include "ui/app/Startup.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"

#include "ModalWindow.h"
#include "ReportChecks.h"
#include "SetBuilder.h"
#include "TempDir.h"
#include "TestProgramPlaces.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// A test record whose Correct and EndMark bytes are given as they are stored.
struct Rec
{
    std::string question;
    std::string correct = "0";
    std::string endMark = "   ";
};

// Records are numbered from 1 and laid end to end, QuestionRecord::Size bytes each, so the file
// holds just these records in this order.
std::string setOf(const std::vector<Rec>& recs)
{
    std::string bytes;
    int no = 1;
    for (const auto& rec : recs) {
        QuestionRecord r = makeRecord(no++, {rec.question});
        r.setCorrect(rec.correct);
        r.setEndMark(rec.endMark);
        bytes.append(reinterpret_cast<const char*>(r.data()), QuestionRecord::Size);
    }
    return bytes;
}

// Text as a 50-byte field reads back: padded with spaces.
} // namespace

using Rows = QList<QStringList>; // {question, mark} per listed row

class ResultListWindowTest : public QObject
{
    Q_OBJECT

private:
    // Optional, so that init can build a new folder for each test and cleanup can delete it with
    // reset.
    std::optional<ScriptedTempDir> m_dir;
    DrillState m_state;

    // Same name as the one init gives m_state, so the window reads the file the test wrote.
    std::string setFile() const { return m_dir->file("Level 1 Part 01.cdq"); }

    // The list window's grid must hold exactly these rows, then `empty` empty ones.
    static void verifyGrid(const DataGrid& grid, const Rows& listed, int empty)
    {
        // One header row, then the listed rows, then the empty ones; "correct only" on the mixed
        // set gives 1 + 3 + 3 = 7.
        QCOMPARE(grid.rowCount(), 1 + listed.size() + empty);
        QCOMPARE(grid.columnCount(), 4);
        for (int r = 1; r <= listed.size(); ++r) {
            const std::string q = listed[r - 1][0].toStdString();
            // The number column counts listed rows rather than records: under "incorrect only", b
            // and d are numbered 1 and 2.
            QCOMPARE(grid.cellText(r, 0), QString::number(r));
            QCOMPARE(grid.cellText(r, 1), field(q));
            QCOMPARE(grid.cellText(r, 2), field("answer " + q));
            QCOMPARE(grid.cellText(r, 3), listed[r - 1][1]);
        }
        verifyEmptyRows(grid, listed.size() + 1, 4);
    }

private slots:
    void initTestCase() { app::initApplication(); }

    void init()
    {
        m_dir.emplace();
        // A new DrillState, so a filter or file name set by an earlier test cannot carry over.
        m_state = DrillState();
        m_state.directory = m_dir->path();
        m_state.setFileName("Level 1 Part 01.cdq");
        m_state.listFilter = Filter::All;
    }

    void cleanup()
    {
        // Every test that expects a message must take it itself, or this count fails.
        QCOMPARE(MessageBoxTesting::takeShown().size(), 0);
        m_dir.reset();
    }

    void windowAsDesigned()
    {
        // Built, not loaded: no set needed.
        ResultListWindow list(m_state);
        QCOMPARE(list.objectName(), QStringLiteral("ResultListWindow"));
        QCOMPARE(list.windowTitle(), QStringLiteral("一覧表"));
        QCOMPARE(list.size(), twipsSize(8655, 5955));
        DataGrid* grid = list.grid;
        verifyGridAsDesigned(list, grid, twipsRect(120, 240, 8415, 5415), {"番号", "問題", "解答", "正誤"});
        QCOMPARE(grid->columnWidth(0), 500);
        QCOMPARE(grid->columnWidth(1), 2800);
        QCOMPARE(grid->columnWidth(2), 3890);
        QCOMPARE(grid->userResizing(), int(DataGrid::ResizeBoth));
        QCOMPARE(grid->font().pointSizeF(), 9.0);
        // Whatever stands in for the designed face can write Japanese.
        const QString face = QFontInfo(grid->font()).family();
        QVERIFY2(QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese), qPrintable(face));

        // The grid keeps its place when the window is resized.
        list.show();
        // Wait until the window is really on screen, so that the resize below acts on a live
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.resize(list.size() + QSize(100, 80));
        QCOMPARE(grid->geometry(), twipsRect(120, 240, 8415, 5415));
    }

    void listsTheSetThroughTheFilter_data()
    {
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<Rows>("listed");
        QTest::addColumn<int>("empty");

        const auto bytes = [](const std::vector<Rec>& recs) { return QByteArray::fromStdString(setOf(recs)); };
        // In each mixed row, listed plus empty is 6, one more than the five records read, whatever
        // the filter.
        const std::vector<Rec> mixed{{"a", "1"}, {"b", "0"}, {"c", "1"}, {"d", "0"}, {"e", "1", "end"}};
        const std::vector<Rec> noneMarked{{"a"}, {"b"}, {"c", "0", "end"}};
        // Every read first appends a row; the end-marked record is the last read.
        QTest::addRow("correct only, none marked") << bytes(noneMarked) << "1" << Rows{} << 4;
        // The end-marked record is still listed when its mark fits the filter.
        QTest::addRow("correct only") << bytes(mixed) << "1" << Rows{{"a", "正解"}, {"c", "正解"}, {"e", "正解"}} << 3;
        QTest::addRow("incorrect only") << bytes(mixed) << "2" << Rows{{"b", "不正解"}, {"d", "不正解"}} << 4;
        QTest::addRow("all") << bytes(mixed) << "3"
                             << Rows{{"a", "正解"}, {"b", "不正解"}, {"c", "正解"}, {"d", "不正解"}, {"e", "正解"}}
                             << 1;

        // A mark that is neither "1" nor "0" shows only under "all".
        const std::vector<Rec> odd{{"a", " "}, {"b", "1"}, {"c", "x", "end"}};
        QTest::addRow("space mark, correct") << bytes(odd) << "1" << Rows{{"b", "正解"}} << 3;
        // A space mark counts as neither correct nor incorrect, yet under "all" it shows as 不正解.
        QTest::addRow("space mark, incorrect") << bytes(odd) << "2" << Rows{} << 4;
        QTest::addRow("space mark, all") << bytes(odd) << "3" << Rows{{"a", "不正解"}, {"b", "正解"}, {"c", "不正解"}}
                                         << 1;

        // Records behind the first end mark are never read.
        std::vector<Rec> ten;
        for (int i = 1; i <= 10; ++i)
            ten.push_back({"q" + std::to_string(i), "0", i == 3 || i == 7 ? "end" : "   "});
        QTest::addRow("end mark on 3 of 10")
            << bytes(ten) << "3" << Rows{{"q1", "不正解"}, {"q2", "不正解"}, {"q3", "不正解"}} << 1;

        // Without an end mark the final read finds nothing and leaves one more empty row.
        const std::vector<Rec> open{{"a", "1"}, {"b", "0"}, {"c", "0", "END"}, {"d", "1", "en"}};
        QTest::addRow("no end mark") << bytes(open) << "3"
                                     << Rows{{"a", "正解"}, {"b", "不正解"}, {"c", "不正解"}, {"d", "正解"}} << 2;
        // The 100 bytes after the last record add no listed row.
        QTest::addRow("no end mark, trailing piece")
            << bytes(open) + QByteArray(100, 'z') << "2" << Rows{{"b", "不正解"}, {"c", "不正解"}} << 4;
        // An empty file still gives two empty rows below the header.
        QTest::addRow("empty set") << QByteArray() << "3" << Rows{} << 2;

        // Double-byte text keeps its padding: fewer characters than bytes.
        const std::vector<Rec> japanese{{"猫", "1"}, {"ｶﾀｶﾅ　語", "0", "end"}};
        // The field is padded to 50 CP932 bytes, so the decoded text has fewer than 50 characters.
        QTest::addRow("Japanese text") << bytes(japanese) << "3" << Rows{{"猫", "正解"}, {"ｶﾀｶﾅ　語", "不正解"}} << 1;
    }

    void listsTheSetThroughTheFilter()
    {
        QFETCH(QByteArray, set);
        QFETCH(QString, filter);
        QFETCH(Rows, listed);
        QFETCH(int, empty);
        writeBytes(setFile(), set.toStdString());
        // The filter comes from its text form, "1", "2" or "3", as the rows above give it.
        m_state.listFilter = filterFromText(filter.toStdString());

        ResultListWindow list(m_state);
        list.load();
        verifyGrid(*list.grid, listed, empty);
        // Listing changes nothing in the file.
        QCOMPARE(QByteArray::fromStdString(readBytes(setFile())), set);
    }

    void textsKeepTheirTrailingSpaces()
    {
        writeSet(setFile(), {{"dog", false, true}});
        ResultListWindow list(m_state);
        list.load();
        // "dog" takes 3 of the 50 bytes, so 47 spaces follow it; "answer dog" takes 10, leaving
        // 40.
        QCOMPARE(list.grid->cellText(1, 1), QStringLiteral("dog") + QString(47, QLatin1Char(' ')));
        QCOMPARE(list.grid->cellText(1, 2), QStringLiteral("answer dog") + QString(40, QLatin1Char(' ')));
    }

    void vanishedSetListsEmptyAndIsNotCreated()
    {
        // A missing file reads as an empty set: two empty rows, no warning, and load must not
        // create the file.
        QVERIFY(!std::filesystem::exists(setFile()));
        ResultListWindow list(m_state);
        list.load();
        verifyGrid(*list.grid, {}, 2);
        QVERIFY(!std::filesystem::exists(setFile()));
    }

    void unreadableSetIsReported()
    {
        // A folder stands where the set file should be.
        std::filesystem::create_directory(setFile());
        ResultListWindow list(m_state);
        list.load();
        verifyOneWarning(QString::fromStdString(setFile()));
        // The header row is left in place after the failed read.
        QCOMPARE(list.grid->cellText(0, 1), QStringLiteral("問題"));
        verifyEmptyRows(*list.grid, 1, 4);
    }

    void noSetChosenIsReported()
    {
        m_state.setFileName("");
        ResultListWindow list(m_state);
        list.load();
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("選択されていません")), qPrintable(shown[0].text));
        QCOMPARE(list.grid->rowCount(), 2);
        // The folder stays empty, so nothing was written under a blank name.
        QVERIFY(std::filesystem::is_empty(m_dir->path()));
    }

    void longestSetIsListedWhole()
    {
        // The most a set can hold, without an end mark, and one record more.
        std::vector<Rec> recs(32768, Rec{"w"});
        // Index 32766 is the 32767th record, which the grid shows in row 32767; row 32768 stays
        // empty, so the 32768th record is not listed.
        recs[32766].question = "last";
        writeBytes(setFile(), setOf(recs));
        ResultListWindow list(m_state);
        list.load();
        const DataGrid& grid = *list.grid;
        // One header row, 32767 listed rows and two empty ones.
        QCOMPARE(grid.rowCount(), 1 + 32767 + 2);
        QCOMPARE(grid.cellText(32767, 0), QStringLiteral("32767"));
        QCOMPARE(grid.cellText(32767, 1), field("last"));
        QCOMPARE(grid.cellText(32768, 1), QString());
    }

    void chooserAsDesigned()
    {
        ResultFilterChooser form(m_state);
        QCOMPARE(form.objectName(), QStringLiteral("ResultFilterChooser"));
        QCOMPARE(form.windowTitle(), QStringLiteral("一覧表表示方法"));
        QCOMPARE(form.size(), twipsSize(3210, 3495));
        const std::tuple<QPushButton*, const char*, QString, QRect> buttons[]
            = {{form.knownOnlyButton, "knownOnlyButton", "正解のみ表示", twipsRect(840, 360, 1455, 735)},
               {form.unknownOnlyButton, "unknownOnlyButton", "不正解のみ表示", twipsRect(840, 1440, 1455, 735)},
               {form.allButton, "allButton", "すべて表示", twipsRect(840, 2520, 1455, 735)}};
        for (const auto& [button, name, caption, rect] : buttons) {
            QCOMPARE(form.findChild<QPushButton*>(name), button);
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->geometry(), rect);
        }
        // Tab order: the three buttons from top to bottom.
        QCOMPARE(form.knownOnlyButton->nextInFocusChain(), form.unknownOnlyButton);
        QCOMPARE(form.unknownOnlyButton->nextInFocusChain(), form.allButton);
    }

    void chooserButtonOpensTheList_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<Rows>("listed");
        QTest::addRow("correct only") << 1 << "1" << Rows{{"a", "正解"}};
        QTest::addRow("incorrect only") << 2 << "2" << Rows{{"b", "不正解"}};
        QTest::addRow("all") << 3 << "3" << Rows{{"a", "正解"}, {"b", "不正解"}};
    }

    void chooserButtonOpensTheList()
    {
        QFETCH(int, button);
        QFETCH(QString, filter);
        QFETCH(Rows, listed);
        writeSet(setFile(), {{"a", true}, {"b", false, true}});
        // Starting from Filter::None, the filter seen in the list can only come from the button
        // that was clicked.
        m_state.listFilter = Filter::None;

        // A separate owner lets the test check that the list is parented to the chooser's owner.
        QWidget owner;
        ResultFilterChooser form(m_state, &owner);
        QPushButton* buttons[] = {form.knownOnlyButton, form.unknownOnlyButton, form.allButton};
        bool listShown = false;
        bool missed = false;
        // The chooser's callback registers the list's callback first and only then clicks, so the
        // list is caught as soon as it appears inside the chooser's modal loop.
        whenShown<ResultFilterChooser>(
            [&](ResultFilterChooser*) {
                whenShown<ResultListWindow>(
                    [&](ResultListWindow* list) {
                        listShown = true;
                        // The chooser is gone before the list is up.
                        const bool chooserGone = !form.isVisible();
                        const bool modal = list->isModal();
                        const bool owned = list->parentWidget() == &owner;
                        const QString shownFilter = QString::fromStdString(filterText(m_state.listFilter));
                        // Closed before the checks, so a failing QVERIFY, which returns from the
                        // lambda, does not leave the modal list open.
                        list->close();
                        QVERIFY(chooserGone && modal && owned);
                        QCOMPARE(shownFilter, filter);
                        // The set has two records and the second is end-marked, so there are three
                        // data rows: "all" lists both and leaves one empty row, the other filters
                        // list one and leave two.
                        verifyGrid(*list->grid, listed, listed.size() == 2 ? 1 : 2);
                    },
                    &missed);
                buttons[button - 1]->click();
            },
            &missed);
        // exec blocks until the chooser closes; both callbacks run inside its loop.
        const int result = form.exec();
        QVERIFY(!missed);
        QVERIFY(listShown);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(filterText(m_state.listFilter)), filter);
    }

    void chooserCloseBoxShowsNothingAndKeepsTheFilter()
    {
        writeSet(setFile(), {{"a", true, true}});
        m_state.listFilter = Filter::Unknown;
        ResultFilterChooser form(m_state);
        bool missed = false;
        // Closing the chooser without a button makes exec return Rejected; no list window should
        // open and the filter stays as it was.
        whenShown<ResultFilterChooser>([](ResultFilterChooser* chooser) { chooser->close(); }, &missed);
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        QVERIFY(!missed);
        QVERIFY(!visibleWindow<ResultListWindow>());
        QCOMPARE(m_state.listFilter, Filter::Unknown);
    }
};

// The moc include is needed because Q_OBJECT is used in this source file.
QTEST_MAIN(ResultListWindowTest)
#include "ResultListWindowTest.moc"
