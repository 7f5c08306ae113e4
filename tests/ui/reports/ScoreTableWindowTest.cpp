/*
 * Tests for the score table window. Each test gets a fresh program directory, writes a raw score
 * file built from ScoreRecord bytes, then loads the window and checks its DataGrid cell by cell.
 * The grid's row 0 is the header, each record fills one numbered row, and two empty rows always
 * follow. The tests also check the edge cases: no file, a broken trailing piece, the record limit,
 * and a folder standing in the file's place. cleanup fails any test that leaves a shown message
 * box untaken, so every warning a test provokes must be consumed inside that test.
 */
#include "ui/reports/ScoreTableWindow.h"

#include "core/scores/ScoreRecord.h"
#include "core/scores/ScoreTable.h"
#include "core/sets/Cp932Text.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"

#include "ModalWindow.h"
#include "ReportChecks.h"
#include "TempDir.h"
#include "TestProgramPlaces.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// One record to write: file name and the two counts. The counts stay plain ints here and are
// narrowed only when the bytes are built.
struct Score
{
    std::string name;
    int questions;
    int correct;
};

// Builds the raw file contents by appending each record's ScoreRecord::Size bytes in vector order.
// An empty vector gives an empty string. The int16 casts keep the test values exact only because
// every count used lies in -32768..32767.
std::string tableOf(const std::vector<Score>& scores)
{
    std::string bytes;
    for (const auto& s : scores) {
        ScoreRecord r;
        r.setFileName(s.name);
        r.setQuestionCount(static_cast<std::int16_t>(s.questions));
        r.setCorrectCount(static_cast<std::int16_t>(s.correct));
        bytes.append(reinterpret_cast<const char*>(r.data()), ScoreRecord::Size);
    }
    return bytes;
}

} // namespace

using Rows = QList<QStringList>; // {name, questions, correct, percent} per filled row

class ScoreTableWindowTest : public QObject
{
    Q_OBJECT

private:
    // Optional so that init can build a fresh directory before each test and cleanup can destroy
    // it after, keeping files from one test away from the next.
    std::optional<TestProgramPlaces> m_dir;

    std::string table() const { return m_dir->file("seisekihyo.txt"); }

    // Filled rows in record order, then exactly two empty rows.
    static void verifyGrid(const DataGrid& grid, const Rows& rows)
    {
        // Five columns: the row number, then four values that come from the Rows entry.
        QCOMPARE(grid.columnCount(), 5);
        // Header row, one row per record, and the two empty rows. With no records this is 3.
        QCOMPARE(grid.rowCount(), 1 + rows.size() + 2);
        for (int r = 1; r <= rows.size(); ++r) {
            QCOMPARE(grid.cellText(r, 0), QString::number(r));
            // The name cell is compared with field() of the name, not the bare name, because the
            // grid keeps the stored field's trailing spaces.
            QCOMPARE(grid.cellText(r, 1), field(rows[r - 1][0].toStdString()));
            for (int c = 2; c <= 4; ++c)
                QCOMPARE(grid.cellText(r, c), rows[r - 1][c - 1]);
        }
        // Empty rows start right after the last filled row, which is row 1 when there are no
        // records.
        verifyEmptyRows(grid, rows.size() + 1, 5);
    }

    // The window loaded over a table of these scores.
    std::unique_ptr<ScoreTableWindow> loadedOver(const std::vector<Score>& scores) const
    {
        // The file must exist before load(), since load() is what reads it.
        writeBytes(table(), tableOf(scores));
        auto window = std::make_unique<ScoreTableWindow>();
        window->load();
        return window;
    }
    // As many rows as the table can hold (the last one record 32767,
    // lastName) and the two empty ones.
    static void verifyLargestShown(const DataGrid& grid, const std::string& lastName)
    {
        // Extra records beyond the limit add no rows, so the count is the same whether or not the
        // file holds more.
        QCOMPARE(grid.rowCount(), 1 + MaxScores + 2);
        QCOMPARE(grid.cellText(MaxScores, 0), QStringLiteral("32767"));
        QCOMPARE(grid.cellText(MaxScores, 1), field(lastName));
    }

private slots:
    // Application setup is done once for the whole test class, not per test.
    void initTestCase() { app::initApplication(); }

    void init() { m_dir.emplace(); }

    void cleanup()
    {
        // Any message a test shows must have been taken by the test itself.
        QCOMPARE(MessageBoxTesting::takeShown().size(), 0);
        m_dir.reset();
    }

    void windowAsDesigned()
    {
        // Built, not loaded: the table is not read.
        ScoreTableWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("ScoreTableWindow"));
        QCOMPARE(window.windowTitle(), QStringLiteral("成績一覧表"));
        // Sizes and rectangles are given in twips and converted through twipsSize/twipsRect, so
        // the check follows the screen's conversion rather than fixed pixels.
        QCOMPARE(window.size(), twipsSize(8175, 3690));
        DataGrid* grid = window.grid;
        verifyGridAsDesigned(window, grid, twipsRect(120, 240, 7935, 3255),
                             {"番号", "ファイル名", "問題数", "正解数", "正解率(%)"});
        // Only the first four column widths are pinned; the last column is not checked.
        const int widths[] = {500, 4855, 800, 800};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid->columnWidth(c), widths[c]);
        QCOMPARE(grid->userResizing(), int(DataGrid::ResizeBoth));
        QCOMPARE(grid->font().pointSizeF(), 9.0);
        // Building the window alone must not create the table file; only load() does that.
        QVERIFY(!std::filesystem::exists(table()));
    }

    void absentTableIsCreatedAndShownEmpty()
    {
        QVERIFY(!std::filesystem::exists(table()));
        ScoreTableWindow window;
        window.load();
        verifyGrid(*window.grid, {});
        QVERIFY(std::filesystem::exists(table()));
        // The created file is empty, so zero records means zero bytes.
        QCOMPARE(std::filesystem::file_size(table()), 0u);
    }

    void showsEveryRecordInFileOrder()
    {
        writeBytes(table(),
                   tableOf({{"Level 1 Part 01.cdq", 20, 3},
                            {"Level 2 Part 13.cdq", 3, 2},
                            {"zero correct.cdq", 20, 0},
                            {"zero questions.cdq", 0, 5},
                            {"negative questions.cdq", -3, 2},
                            {"negative correct.cdq", 3, -2},
                            {"Level 1 Part 01.cdq", 4, 1},
                            {"単語帳.cdq", 7, 1},
                            {"all.cdq", 10, 10},
                            {"seven.cdq", 100, 7},
                            {"most.cdq", 32767, 32767},
                            {"least.cdq", -32768, -32768}}));
        ScoreTableWindow window;
        window.load();
        // A blank percent is expected whenever either count is zero or negative, even with 20
        // questions and 0 correct. Otherwise it is correct/questions*100 printed to 15 significant
        // digits, e.g. 2/3 gives 66.6666666666667 and 1/7 gives 14.2857142857143.
        verifyGrid(*window.grid,
                   {{"Level 1 Part 01.cdq", "20", "3", "15"},
                    {"Level 2 Part 13.cdq", "3", "2", "66.6666666666667"},
                    {"zero correct.cdq", "20", "0", ""},
                    {"zero questions.cdq", "0", "5", ""},
                    {"negative questions.cdq", "-3", "2", ""},
                    {"negative correct.cdq", "3", "-2", ""},
                    {"Level 1 Part 01.cdq", "4", "1", "25"},
                    {"単語帳.cdq", "7", "1", "14.2857142857143"},
                    {"all.cdq", "10", "10", "100"},
                    {"seven.cdq", "100", "7", "7"},
                    {"most.cdq", "32767", "32767", "100"},
                    {"least.cdq", "-32768", "-32768", ""}});
        // The name keeps its trailing spaces.
        QCOMPARE(window.grid->cellText(1, 1), QStringLiteral("Level 1 Part 01.cdq") + QString(31, QLatin1Char(' ')));
    }

    void trailingPieceEndsTheTable()
    {
        // Three whole records followed by 20 bytes, fewer than one record's worth.
        writeBytes(table(), tableOf({{"a.cdq", 1, 1}, {"b.cdq", 2, 1}, {"c.cdq", 3, 1}}) + std::string(20, 'x'));
        ScoreTableWindow window;
        window.load();
        verifyGrid(*window.grid,
                   {{"a.cdq", "1", "1", "100"}, {"b.cdq", "2", "1", "50"}, {"c.cdq", "3", "1", "33.3333333333333"}});
        // The leftover piece is ignored, not trimmed: the file keeps its 3 * 54 + 20 bytes.
        QCOMPARE(std::filesystem::file_size(table()), 3u * 54 + 20);
    }

    void largestTableIsShownWhole()
    {
        std::vector<Score> scores(MaxScores, Score{"s.cdq", 3, 1});
        scores.back() = {"last.cdq", 4, 3};
        const auto window = loadedOver(scores);
        const DataGrid& grid = *window->grid;
        verifyLargestShown(grid, "last.cdq");
        // 3 of 4 gives 75, so the last row is the "last.cdq" record and not one of the "s.cdq"
        // copies.
        QCOMPARE(grid.cellText(MaxScores, 4), QStringLiteral("75"));
        // The first row after the records is empty.
        QCOMPARE(grid.cellText(MaxScores + 1, 0), QString());
    }

    void recordsPastTheLimitAreReported()
    {
        // Only a change made outside the program can grow the table this far.
        std::vector<Score> scores(MaxScores + 2, Score{"s.cdq", 3, 1});
        scores[MaxScores - 1] = {"last shown.cdq", 2, 1};
        const auto window = loadedOver(scores);
        const DataGrid& grid = *window->grid;
        verifyLargestShown(grid, "last shown.cdq");
        QCOMPARE(grid.cellText(MaxScores + 1, 1), QString());
        // The warning names the limit, and verifyOneWarning consumes it before cleanup checks.
        verifyOneWarning(QStringLiteral("32767"));
    }

    void unreadableTableIsReported()
    {
        // A folder stands where the table should be.
        std::filesystem::create_directory(table());
        ScoreTableWindow window;
        window.load();
        verifyOneWarning(QString::fromStdString(table()));
        // The header survives a failed read, and the rows below it are the empty ones.
        QCOMPARE(window.grid->cellText(0, 4), QStringLiteral("正解率(%)"));
        verifyEmptyRows(*window.grid, 1, 5);
        // The failed load leaves the folder as it was; it does not replace it with a file.
        QVERIFY(std::filesystem::is_directory(table()));
    }

    void mainMenuShowsTheTableModally()
    {
        writeBytes(table(), tableOf({{"Level 1 Part 01.cdq", 20, 3}}));
        MainWindow main;
        main.show();
        bool seen = false;
        bool missed = false;
        // The callback runs while the modal window is up. missed is handed over so the test can
        // tell whether the callback never ran.
        whenShown<ScoreTableWindow>(
            [&](ScoreTableWindow* window) {
                seen = true;
                // The checks run in a nested lambda because QVERIFY/QCOMPARE return from the
                // function they are in. Without it, a failure would skip close() and leave the
                // modal window open.
                [&] {
                    QVERIFY(window->isModal());
                    QCOMPARE(window->parentWidget(), &main);
                    verifyGrid(*window->grid, {{"Level 1 Part 01.cdq", "20", "3", "15"}});
                }();
                window->close();
            },
            &missed);
        // trigger() returns only once the modal window has been closed by the callback.
        main.scoreTableAction->trigger();
        QVERIFY(!missed);
        QVERIFY(seen);
        // After closing, no ScoreTableWindow child is left under the main window.
        QVERIFY(!main.findChild<ScoreTableWindow*>());
    }
};

QTEST_MAIN(ScoreTableWindowTest)
#include "ScoreTableWindowTest.moc"
