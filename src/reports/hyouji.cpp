/*
 * Fills the result list for the current set. The records are read through readResultList with the
 * stored filter, and each file failure is reported against the set file.
 */
#include "reports/hyouji.h"

#include "data/FailureMessage.h"
#include "data/ResultList.h"
#include "drill/DrillState.h"
#include "platform/CentreOnScreen.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "reports/ReportGrid.h"

namespace {

// Appends more, if given, after the standard failure text for the set file.
void report(const FileFailure& failure, const QString& more = QString())
{
    MsgBox(QString::fromStdString(failureMessage(failure, FileSubject::SetFile)) + more, vbExclamation);
}

} // namespace

hyouji::hyouji(const DrillState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName("hyouji");
    setWindowTitle(QStringLiteral("一覧表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsSize(8655, 5955));

    const QStringList headers{QStringLiteral("番号"), QStringLiteral("問題"), QStringLiteral("解答"),
                              QStringLiteral("正誤")};
    MSFlexGrid1 = reportGrid(this, twipsRect(120, 240, 8415, 5415), headers, {500, 2800, 3890});

    centreOnScreen(this);
}

void hyouji::Form_Load()
{
    // With no set chosen, nothing is read and the grid keeps only its header and one empty row.
    if (!m_state.hasSetName()) {
        report(FileFailure::of(FileFailure::Kind::NoSetName, std::string()));
        return;
    }
    const ResultList list = readResultList(m_state.currentSetPath(), m_state.ListFilter);
    FlexGrid& grid = *MSFlexGrid1;
    // One row was added before every record looked for, so the rows below
    // the last listed one stay empty.
    for (std::int32_t i = 0; i < list.lookedFor; ++i)
        grid.AddItem(QString());
    // r numbers rows from 1 by their place in the filtered list, not by record position, and it
    // also counts how many rows were shown.
    std::int32_t r = 0;
    for (const ResultRow& row : list.rows) {
        ++r;
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 1, QString::fromStdString(row.question));
        grid.setTextMatrix(r, 2, QString::fromStdString(row.answer));
        grid.setTextMatrix(r, 3, row.correct ? QStringLiteral("正解") : QStringLiteral("不正解"));
    }
    // The note that the list shows what could be read is added only for a read failure after at
    // least one row was filled.
    if (list.failure)
        report(list.failure,
               r > 0 && list.failure.kind == FileFailure::Kind::Read
                   ? QStringLiteral("\n\n読み込めたところまでを表示しています。")
                   : QString());
}
