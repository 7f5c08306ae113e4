/*
 * Shows every record of the score table with its counts and correct percentage. The constructor
 * lays out a five-column grid, and Form_Load reads the whole table through readScoreTable and then
 * reports any failure or truncation.
 */
#include "reports/seiseki.h"

#include "data/FailureMessage.h"
#include "data/ScoreTable.h"
#include "platform/CentreOnScreen.h"
#include "platform/FlexGrid.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "reports/CorrectPercent.h"


namespace {

void report(const FileFailure& failure, const QString& more = QString())
{
    MsgBox(QString::fromStdString(failureMessage(failure, FileSubject::ScoreTable)) + more, vbExclamation);
}

} // namespace

seiseki::seiseki(QWidget* parent) : QDialog(parent)
{
    setObjectName("seiseki");
    setWindowTitle(QStringLiteral("成績一覧表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsSize(8175, 3690));

    // Built here rather than through reportGrid. Column 4 is given no width and keeps the grid's
    // own.
    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MSFlexGrid1->setGeometry(twipsRect(120, 240, 7935, 3255));
    MSFlexGrid1->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    MSFlexGrid1->setCols(5);
    MSFlexGrid1->setRows(2);

    FlexGrid& grid = *MSFlexGrid1;
    grid.setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    grid.setAllowUserResizing(FlexGrid::flexResizeBoth);
    grid.setColWidth(0, 500);
    grid.setColWidth(1, 4855);
    grid.setColWidth(2, 800);
    grid.setColWidth(3, 800);
    const QString headers[] = {QStringLiteral("番号"), QStringLiteral("ファイル名"), QStringLiteral("問題数"),
                               QStringLiteral("正解数"), QStringLiteral("正解率(%)")};
    for (int c = 0; c < 5; ++c) {
        grid.setFixedAlignment(c, FlexGrid::flexAlignCenterCenter);
        grid.setTextMatrix(0, c, headers[c]);
    }

    centreOnScreen(this);
}

void seiseki::Form_Load()
{
    FlexGrid& grid = *MSFlexGrid1;
    // Opening creates the table when absent. The table is read whole and
    // closed before any message; it holds at most MaxScores records.
    const std::string path = scoreTablePath();
    const ScoreTable table = readScoreTable(path);
    // Only a failure to open stops before the grid is filled. Any other failure still lets the
    // records read so far be shown.
    if (table.failure.kind == FileFailure::Kind::Open) {
        report(table.failure);
        return;
    }

    std::int32_t r = 0;
    for (const ScoreRecord& record : table.records) {
        // Adding a row before writing keeps row r in range. The grid starts with rows 0 and 1, so
        // after 3 records it has rows 0 to 4, with records in rows 1 to 3.
        grid.AddItem(QString());
        ++r;
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 1, QString::fromStdString(record.FileName()));
        grid.setTextMatrix(r, 2, QString::number(record.QuestionCount()));
        grid.setTextMatrix(r, 3, QString::number(record.CorrectCount()));
        // The percentage text comes from correctPercent applied to the record's question and
        // correct counts.
        grid.setTextMatrix(r, 4, QString::fromStdString(correctPercent(record.QuestionCount(), record.CorrectCount())));
    }
    // The read that ended the table also gave a row, which stays empty.
    grid.AddItem(QString());

    // A failure message takes precedence, and the truncation message is not shown alongside it.
    // The partial-display note is added only when at least one record was listed.
    if (table.failure) {
        report(table.failure, r > 0 ? QStringLiteral("\n\n読み込めたところまでを表示しています。") : QString());
    } else if (table.truncated) {
        // %1 appears twice and both take MaxScores; %2 is the table's path, so the user can find
        // the file.
        MsgBox(QStringLiteral("成績表ファイルには %1 件を超える成績があります。最初の %1 件だけを表示しています。\n\n%2")
                   .arg(MaxScores)
                   .arg(QString::fromStdString(path)),
               vbExclamation);
    }
}
