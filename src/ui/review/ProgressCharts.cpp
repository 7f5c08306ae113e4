/*
 * Builds the four Qt Charts views of the progress window from a ProgressFigures and today's day
 * number, and returns them as plain widgets, so callers need no Qt Charts headers. chartView makes
 * each titled view, and countAxis and dayAxis add the shared count and date axes.
 * cardenoProgressCharts then fills the views: one line per level for cards known, stacked known
 * and unknown answers per day, reviews due per day from today, and the weekly known share against
 * a dashed 90 % line. The entry point has C linkage and default visibility, so it can be found by
 * name in a loaded module.
 */
#include "ui/review/ProgressCharts.h"

#include "core/review/ReviewPlan.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QLineSeries>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// Day numbers count calendar days from the date built here: day 0 is that date and day 1 the day
// after.
QDate dateOf(std::int32_t day) { return QDate(1970, 1, 1).addDays(day); }

QChartView* chartView(QWidget* parent, const char* name, const QString& title)
{
    // The chart is made without a parent; the view built below takes it over.
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(11);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The view is a child of parent, so deleting parent frees the view and its chart.
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(title);
    view->setMinimumSize(240, 180);
    return view;
}

QValueAxis* countAxis(QChart* chart, const QString& title, int largest)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setMin(0);
    // Whole numbers on the ticks.
    const int top = std::max(4, largest + (4 - largest % 4) % 4);
    axis->setMax(top);
    axis->setTickCount(5);
    chart->addAxis(axis, Qt::AlignLeft);
    return axis;
}

// A day axis under a bar chart: the bars stand at 0 … count - 1, and the
// date is written under the last one and every fifth (or so) before it, so
// thirty days stay legible at any width.
QCategoryAxis* dayAxis(QChart* chart, std::int32_t first, int count, int every, const QString& title,
                       const QString& suffix = QString())
{
    auto* axis = new QCategoryAxis;
    // With the range -0.5 to count - 0.5, bar i stands centred on value i, with half a bar of room
    // at each end.
    axis->setRange(-0.5, count - 0.5);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < count; ++i) {
        // Labels are counted back from the last bar, so the rightmost bar always has one. With
        // count 30 and every 5, bars 29, 24, 19, 14, 9 and 4 are labelled.
        if ((count - 1 - i) % every != 0)
            continue;
        // A non-empty suffix marks a weekly axis: bar i is then the week starting 7·i days after
        // first. Otherwise bar i is day first + i.
        const QDate d = dateOf(first + i * (suffix.isEmpty() ? 1 : 7));
        axis->append(QStringLiteral("%1/%2%3").arg(d.month()).arg(d.day()).arg(suffix), i);
    }
    axis->setTitleText(title);
    chart->addAxis(axis, Qt::AlignBottom);
    return axis;
}

} // namespace

// Makes the four views as children of parent. f gives the series, and today anchors the date axes:
// answers end at today, reviews due start at today, and the weeks end at today.
extern "C" __attribute__((visibility("default"))) ProgressCharts
cardenoProgressCharts(QWidget* parent, const ProgressFigures& f, std::int32_t today)
{
    // QChartView inside, QWidget outside: the window needs no chart header.
    struct
    {
        QChartView *known, *answers, *due, *retention;
    } charts{};

    // Cards known per level, a line each.
    charts.known = chartView(parent, "knownChart", QStringLiteral("覚えた問題の数（レベル別・90 日間）"));
    {
        QChart* chart = charts.known->chart();
        const QString names[] = {QStringLiteral("レベル 1"), QStringLiteral("レベル 2"), QStringLiteral("レベル 3"),
                                 QStringLiteral("その他")};
        auto* days = new QValueAxis;
        days->setTitleText(QStringLiteral("日（0 が今日）"));
        // The x axis runs from -(KnownDays - 1) to 0, so today sits at 0 and the oldest day is at
        // the far left.
        days->setRange(-(ProgressFigures::KnownDays - 1), 0);
        days->setLabelFormat(QStringLiteral("%d"));
        days->setTickCount(7);
        chart->addAxis(days, Qt::AlignBottom);
        int largest = 0;
        // The largest value is taken over every level, including one left out below, so all lines
        // share one count axis.
        for (const auto& level : f.knownPerLevel)
            largest = std::max(largest, *std::max_element(level.begin(), level.end()));
        QValueAxis* counts = countAxis(chart, QStringLiteral("問題数"), largest);
        for (int level = 0; level < ProgressFigures::Levels; ++level) {
            const auto& values = f.knownPerLevel[static_cast<std::size_t>(level)];
            // Only the fourth line (index 3, その他) is ever left out, and only when all its values
            // are zero. Lines for levels 1 to 3 are drawn even when they stay flat at zero. names
            // has four entries, so Levels must not exceed four.
            if (*std::max_element(values.begin(), values.end()) == 0 && level == 3)
                continue;
            auto* line = new QLineSeries;
            line->setName(names[level]);
            for (int d = 0; d < ProgressFigures::KnownDays; ++d)
                line->append(d - (ProgressFigures::KnownDays - 1), values[static_cast<std::size_t>(d)]);
            chart->addSeries(line);
            line->attachAxis(days);
            line->attachAxis(counts);
        }
    }

    // Answers per day, known and not known stacked.
    charts.answers = chartView(parent, "answersChart", QStringLiteral("1 日の解答数（30 日間）"));
    {
        QChart* chart = charts.answers->chart();
        auto* known = new QBarSet(QStringLiteral("知っている"));
        auto* unknown = new QBarSet(QStringLiteral("知らない"));
        known->setColor(QColor(0x2E, 0x9D, 0x4A));
        unknown->setColor(QColor(0xD9, 0x48, 0x3B));
        int largest = 0;
        for (int d = 0; d < ProgressFigures::AnswerDays; ++d) {
            *known << f.knownAnswers[static_cast<std::size_t>(d)];
            *unknown << f.unknownAnswers[static_cast<std::size_t>(d)];
            // The count axis must reach the stacked height, so largest is the sum of both answers
            // for a day, not either one alone.
            largest = std::max(
                largest, f.knownAnswers[static_cast<std::size_t>(d)] + f.unknownAnswers[static_cast<std::size_t>(d)]);
        }
        auto* series = new QStackedBarSeries;
        series->append(known);
        series->append(unknown);
        chart->addSeries(series);
        // The first bar is AnswerDays - 1 days before today, so the last bar is today.
        series->attachAxis(dayAxis(chart, today - ProgressFigures::AnswerDays + 1, ProgressFigures::AnswerDays, 5,
                                   QStringLiteral("日付")));
        series->attachAxis(countAxis(chart, QStringLiteral("解答数"), largest));
    }

    // Reviews falling due.
    charts.due = chartView(parent, "dueChart", QStringLiteral("今後 30 日の復習予定"));
    {
        QChart* chart = charts.due->chart();
        auto* due = new QBarSet(QStringLiteral("復習する問題（今日の分は期限切れを含む）"));
        due->setColor(QColor(0x3B, 0x6E, 0xC4));
        int largest = 0;
        for (int n : f.duePerDay) {
            *due << n;
            largest = std::max(largest, n);
        }
        auto* series = new QBarSeries;
        series->append(due);
        chart->addSeries(series);
        // With no suffix, this axis is daily, starting with today as bar 0.
        series->attachAxis(dayAxis(chart, today, ProgressFigures::DueDays, 5, QStringLiteral("日付（今日から）")));
        series->attachAxis(countAxis(chart, QStringLiteral("問題数"), largest));
    }

    // The true retention per week next to the retention aimed at.
    charts.retention
        = chartView(parent, "retentionChart", QStringLiteral("復習で「知っている」と答えた割合（週ごと）"));
    {
        QChart* chart = charts.retention->chart();
        auto* share = new QBarSet(QStringLiteral("知っていた割合（%）"));
        share->setColor(QColor(0x2E, 0x9D, 0x4A));
        for (int w = 0; w < ProgressFigures::Weeks; ++w) {
            const auto i = static_cast<std::size_t>(w);
            *share << (f.reviewAnswers[i] > 0 ? 100.0 * f.reviewsKnown[i] / f.reviewAnswers[i] : 0.0);
        }
        auto* bars = new QBarSeries;
        bars->append(share);
        chart->addSeries(bars);
        // The first week starts Weeks·7 - 1 days before today, so the last week ends today. Every
        // second week is labelled, counted back from the last, and each label ends in 〜.
        QCategoryAxis* axis = dayAxis(chart, today - ProgressFigures::Weeks * 7 + 1, ProgressFigures::Weeks, 2,
                                      QStringLiteral("週（初日から 7 日間）"), QStringLiteral("〜"));
        auto* percent = new QValueAxis;
        percent->setRange(0, 100);
        percent->setTickCount(6);
        percent->setLabelFormat(QStringLiteral("%d"));
        percent->setTitleText(QStringLiteral("%"));
        chart->addAxis(percent, Qt::AlignLeft);
        bars->attachAxis(axis);
        bars->attachAxis(percent);
        auto* aim = new QLineSeries;
        aim->setName(QStringLiteral("目標 90%"));
        // The aim line spans -0.5 to Weeks - 0.5, the whole category range, so it runs from edge
        // to edge across the bars.
        aim->append(-0.5, 90);
        aim->append(ProgressFigures::Weeks - 0.5, 90);
        QPen pen(QColor(0xC0, 0x50, 0x20));
        pen.setStyle(Qt::DashLine);
        pen.setWidthF(2);
        aim->setPen(pen);
        chart->addSeries(aim);
        aim->attachAxis(axis);
        aim->attachAxis(percent);
    }

    // Ownership stays with parent; the struct only carries the pointers.
    return {charts.known, charts.answers, charts.due, charts.retention};
}
