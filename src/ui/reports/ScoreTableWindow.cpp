/*
 * Shows the stored score table in a modal five-column grid. The constructor only lays out the
 * window; load reads the whole table with readScoreTable and adds one numbered row per record.
 * Problems go through report, which starts each warning with the score-table wording of
 * failureMessage. An open failure leaves the grid empty. Any other failure, or a table cut short
 * at MaxScores, is told after the rows that were read are on screen.
 */
#include "ui/reports/ScoreTableWindow.h"

#include "core/scores/CorrectPercent.h"
#include "core/scores/ScoreTable.h"
#include "core/system/FailureMessage.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"

namespace {

// The text in more is appended as it stands, so it must bring its own line breaks to stand apart
// from the failure text.
void report(const FileFailure& failure, const QString& more = QString())
{
    warn(QString::fromStdString(failureMessage(failure, FileSubject::ScoreTable)) + more);
}

} // namespace

ScoreTableWindow::ScoreTableWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("ScoreTableWindow");
    setWindowTitle(QStringLiteral("成績一覧表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsSize(8175, 3690));

    const QStringList headers{QStringLiteral("番号"), QStringLiteral("ファイル名"), QStringLiteral("問題数"),
                              QStringLiteral("正解数"), QStringLiteral("正解率(%)")};
    // Only four widths are passed for the five headers, so the last column gets no width of its
    // own here.
    grid = reportGrid(this, twipsRect(120, 240, 7935, 3255), headers, {500, 4855, 800, 800});

    centreOnScreen(this);
}

void ScoreTableWindow::load()
{
    // Opening creates the table when absent. The table is read whole and
    // closed before any message; it holds at most MaxScores records.
    const std::string path = scoreTablePath();
    const ScoreTable table = readScoreTable(path);
    // An open failure is the only case that stops before any row is added; other failures still
    // show the records read before them.
    if (table.failure.kind == FileFailure::Kind::Open) {
        report(table.failure);
        return;
    }

    // r counts the records shown and is also the grid row, starting at 1 for the first record.
    // After the loop it holds the number of records read.
    std::int32_t r = 0;
    for (const ScoreRecord& record : table.records) {
        grid->addRow(QString());
        ++r;
        grid->setCellText(r, 0, QString::number(r));
        grid->setCellText(r, 1, QString::fromStdString(record.FileName()));
        grid->setCellText(r, 2, QString::number(record.QuestionCount()));
        grid->setCellText(r, 3, QString::number(record.CorrectCount()));
        grid->setCellText(r, 4, QString::fromStdString(correctPercent(record.QuestionCount(), record.CorrectCount())));
    }
    // The read that ended the table also gave a row, which stays empty.
    grid->addRow(QString());

    if (table.failure) {
        // The line saying that only the part read is shown is added only when at least one record
        // came through (r > 0).
        report(table.failure, r > 0 ? QStringLiteral("\n\n読み込めたところまでを表示しています。") : QString());
    } else if (table.truncated) {
        warn(QStringLiteral("成績表ファイルには %1 件を超える成績があります。最初の %1 件だけを表示しています。\n\n%2")
                 .arg(MaxScores)
                 .arg(QString::fromStdString(path)));
    }
}
