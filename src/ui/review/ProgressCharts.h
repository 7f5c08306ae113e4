#pragma once

#include <cstdint>

class QWidget;
struct ProgressFigures;

// The four charts of the progress window, children of its window. Qt Charts
// and its libraries are the module "charts", loaded when the window first has
// figures to draw.
struct ProgressCharts
{
    QWidget* known;     // cards known per level over 90 days
    QWidget* answers;   // answers per day over 30 days
    QWidget* due;       // reviews falling due over the next 30 days
    QWidget* retention; // share of reviews known per week, next to the aim
};

// Defined by the module. Weak, so that a program without it linked in sees
// null here and loads the module instead.
extern "C" __attribute__((weak)) ProgressCharts cardenoProgressCharts(QWidget* parent, const ProgressFigures& figures,
                                                                      std::int32_t today);
