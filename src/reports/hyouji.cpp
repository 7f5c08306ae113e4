#include "reports/hyouji.h"

#include "app/Module1.h"
#include "data/FailureMessage.h"
#include "data/SetFile.h"
#include "drill/DrillState.h"
#include "platform/CentreOnScreen.h"
#include "platform/FlexGrid.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"


namespace {

enum class Listed { No, Correct, Incorrect };

// Whether the filter lists the record, and under which mark.
Listed listed(const std::string& filter, const QuestionRecord& record)
{
    const bool correct = record.isMarked();
    if (filter == "1")
        return correct ? Listed::Correct : Listed::No;
    if (filter == "2")
        return record.Correct() == "0" ? Listed::Incorrect : Listed::No;
    if (filter == "3")
        return correct ? Listed::Correct : Listed::Incorrect;
    return Listed::No;
}

void report(const FileFailure& failure, const QString& more = QString())
{
    MsgBox(QString::fromStdString(failureMessage(failure, FileSubject::SetFile)) + more, 48);
}

} // namespace

hyouji::hyouji(QWidget* parent) : QDialog(parent)
{
    setObjectName("hyouji");
    setWindowTitle(QStringLiteral("一覧表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(twipsSize(8655, 5955));

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MSFlexGrid1->setGeometry(twipsRect(120, 240, 8415, 5415));
    MSFlexGrid1->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    MSFlexGrid1->setCols(4);
    MSFlexGrid1->setRows(2);

    Form_Load();

    centreOnScreen(this);
}

void hyouji::Form_Load()
{
    FlexGrid& grid = *MSFlexGrid1;
    grid.setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    grid.setAllowUserResizing(FlexGrid::flexResizeBoth);
    grid.setColWidth(0, 500);
    grid.setColWidth(1, 2800);
    grid.setColWidth(2, 3890);
    const QString headers[] = {QStringLiteral("番号"), QStringLiteral("問題"), QStringLiteral("解答"),
                               QStringLiteral("正誤")};
    for (int c = 0; c < 4; ++c) {
        grid.setFixedAlignment(c, FlexGrid::flexAlignCenterCenter);
        grid.setTextMatrix(0, c, headers[c]);
    }

    const DrillState& state = Module1::drillState();
    if (!state.hasSetName()) {
        report(FileFailure::of(FileFailure::Kind::NoSetName, std::string()));
        return;
    }
    const std::string path = state.currentSetPath();
    SetFile file;
    // A vanished set is created empty, as every opening of a set does; a set
    // the user may only read is still listed.
    if (!file.open(path) && !file.open(path, RecordFile::Mode::ReadOnly)) {
        report(file.failure(FileFailure::Kind::Open));
        return;
    }

    const std::string& filter = state.ListFilter;
    std::int32_t r = 0;
    bool endMarked = false;
    QuestionRecord record;
    // A set holds at most MaxQuestions records; a longer file is listed that far.
    for (std::int32_t a = 1; !endMarked; ++a) {
        // One row before every read: the rows below the last listed one stay empty.
        grid.AddItem(QString());
        if (a > MaxQuestions)
            break;
        const auto result = file.read(a, record);
        if (result == RecordFile::ReadResult::NoRecord)
            break;
        if (result == RecordFile::ReadResult::Failed) {
            const auto f = file.failure(FileFailure::Kind::Read);
            file.close();
            report(f, r > 0 ? QStringLiteral("\n\n読み込めたところまでを表示しています。") : QString());
            return;
        }
        endMarked = record.isEndMarked();
        const Listed mark = listed(filter, record);
        if (mark == Listed::No)
            continue;
        ++r;
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 1, QString::fromStdString(record.Question()));
        grid.setTextMatrix(r, 2, QString::fromStdString(record.Answer()));
        grid.setTextMatrix(r, 3, mark == Listed::Correct ? QStringLiteral("正解") : QStringLiteral("不正解"));
    }
    file.close();
}
