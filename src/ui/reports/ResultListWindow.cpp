/*
 * Lists the current set's records in a four-column grid: number, question, answer and correct or
 * incorrect. The constructor builds only the empty grid. load then reads the list for the state's
 * set path and listFilter, fills the grid and warns of any failure.
 */
#include "ui/reports/ResultListWindow.h"

#include "core/drill/DrillState.h"
#include "core/scores/ResultList.h"
#include "core/system/FailureMessage.h"
#include "ui/reports/ReportGrid.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/DataGrid.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"

namespace {

// more is appended after the standard message, so a caller can add its own note.
void report(const FileFailure& failure, const QString& more = QString())
{
    warn(QString::fromStdString(failureMessage(failure, FileSubject::SetFile)) + more);
}

} // namespace

ResultListWindow::ResultListWindow(const DrillState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName("ResultListWindow");
    setWindowTitle(QStringLiteral("一覧表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsSize(8655, 5955));

    const QStringList headers{QStringLiteral("番号"), QStringLiteral("問題"), QStringLiteral("解答"),
                              QStringLiteral("正誤")};
    grid = reportGrid(this, twipsRect(120, 240, 8415, 5415), headers, {500, 2800, 3890});

    centreOnScreen(this);
}

void ResultListWindow::load()
{
    if (!m_state.hasFileName()) {
        // With no set name there is no path to read, so the grid keeps only its header and one
        // empty row.
        report(FileFailure::of(FileFailure::Kind::NoSetName, std::string()));
        return;
    }
    const ResultList list = readResultList(m_state.currentSetPath(), m_state.listFilter);
    // One row was added before every record looked for, so the rows below
    // the last listed one stay empty.
    for (std::int32_t i = 0; i < list.recordsTried; ++i)
        grid->addRow(QString());
    // r numbers the listed rows from 1, below the header. With three rows listed, grid rows 1 to 3
    // hold numbers 1, 2 and 3.
    std::int32_t r = 0;
    for (const ResultRow& row : list.rows) {
        ++r;
        grid->setCellText(r, 0, QString::number(r));
        grid->setCellText(r, 1, QString::fromStdString(row.question));
        grid->setCellText(r, 2, QString::fromStdString(row.answer));
        grid->setCellText(r, 3, row.known ? QStringLiteral("正解") : QStringLiteral("不正解"));
    }
    // Rows listed before a failure stay on screen. The note saying so is added only for a read
    // failure after at least one row.
    if (list.failure)
        report(list.failure,
               r > 0 && list.failure.kind == FileFailure::Kind::Read
                   ? QStringLiteral("\n\n読み込めたところまでを表示しています。")
                   : QString());
}
