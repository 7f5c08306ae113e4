/*
 * Shows the progress window. The constructor sizes and centres an empty dialog. start reads the
 * answer history and the card memories through AnswerRecorder, works out ProgressFigures for
 * today, and fills a two-by-two grid with views made by the charts module, or shows one sentence
 * when there is no history yet. start must run before exec; when it returns false, the learner has
 * already been warned and the window is not shown.
 */
#include "ui/review/ProgressWindow.h"

#include "core/review/HistoryMessage.h"
#include "core/review/ReviewPlan.h"
#include "core/system/AppInfo.h"
#include "core/system/Clock.h"
#include "core/system/ProgramDirectory.h"
#include "ui/review/AnswerRecorder.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"

#include "ui/review/ProgressCharts.h"
#include "ui/widgets/Module.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

using MakeCharts = ProgressCharts (*)(QWidget*, const ProgressFigures&, std::int32_t);

// Linked in, or the module "charts" loaded on first asking; null when the
// module cannot be loaded.
MakeCharts chartMaker()
{
    // Being static, the lookup or module load happens once per run, on the first call, and a null
    // result is kept as well.
    static const MakeCharts maker
        = moduleFunction<MakeCharts>(&cardenoProgressCharts, "charts", "cardenoProgressCharts");
    return maker;
}

} // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent, SizableWindowFlags)
{
    setObjectName("ProgressWindow");
    setWindowTitle(QString::fromUtf8(ApplicationTitle) + QStringLiteral("　学習の記録"));
    // As designed, or as much of the screen as it can have at a large scale.
    QSize size = twipsSize(15000, 11250);
    // The designed size is capped at nine tenths of the available screen area. The parent's screen
    // is used when there is a parent, otherwise the primary screen.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    centreOnScreen(this);
}

bool ProgressWindow::start()
{
    HistoryContents contents;
    CardMemories memories;
    HistoryProblem problem = AnswerRecorder::history().readAll(contents);
    // Memories are read only when the full read is usable. A problem from this second read
    // replaces the first, so that problem is the one told.
    if (problem.usable()) {
        const HistoryProblem again = AnswerRecorder::history().readMemories(memories);
        if (again)
            problem = again;
    }
    // An unusable problem is always warned directly, not through tellOnce, since the window cannot
    // go on. A usable one is told at most once per run.
    if (!problem.usable()) {
        warn(QString::fromStdString(historyMessage(problem)));
        return false;
    }
    AnswerRecorder::tellOnce(problem);
    const std::int32_t today = Clock::today();
    const ProgressFigures f = progressFigures(contents, memories, dataDirectory(), today);

    auto* grid = new QGridLayout(this);
    // The empty case returns before the charts module is asked for, so it works without the
    // module.
    if (f.empty) {
        emptyLabel = new QLabel(QStringLiteral("まだ学習の記録がありません。\n"
                                               "問題に「知っている」「知らない」と答えると、"
                                               "ここに覚えた問題の数や復習の予定がグラフで表示されます。"),
                                this);
        emptyLabel->setObjectName("emptyLabel");
        emptyLabel->setWordWrap(true);
        emptyLabel->setAlignment(Qt::AlignCenter);
        grid->addWidget(emptyLabel, 0, 0);
        return true;
    }

    const MakeCharts makeCharts = chartMaker();
    if (!makeCharts) {
        warn(QStringLiteral("グラフの部品（libcardeno-charts.so）を読み込めないため、学習の記録を表示できません。"));
        return false;
    }
    // The views are made as children of this window, so they go when it does.
    const ProgressCharts charts = makeCharts(this, f, today);
    knownChart = charts.known;
    answersChart = charts.answers;
    dueChart = charts.due;
    retentionChart = charts.retention;
    grid->addWidget(knownChart, 0, 0);
    grid->addWidget(answersChart, 0, 1);
    grid->addWidget(dueChart, 1, 0);
    grid->addWidget(retentionChart, 1, 1);
    return true;
}
