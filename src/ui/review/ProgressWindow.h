#pragma once

#include <QDialog>

class QLabel;

// 学習の記録: four charts drawn from the answer history: cards known per
// level over 90 days, answers per day over 30 days, reviews falling due over
// the next 30 days, and the share of reviews answered 知っている per week
// next to the 0.9 aimed at. With no history yet, a sentence says so.
// `ProgressWindow progress(parent); if (progress.start()) progress.exec();`
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Reads the history and draws. False when it cannot be read: the
    // learner has been told, and the window is not to be shown.
    bool start();

    // The charts (QChartView), made by the charts module.
    QWidget* knownChart = nullptr;
    QWidget* answersChart = nullptr;
    QWidget* dueChart = nullptr;
    QWidget* retentionChart = nullptr;
    QLabel* emptyLabel = nullptr;
};
