#pragma once

#include <QWidget>

#include <initializer_list>

// Sets the tab order along the controls, first to last (Qt 6.4's
// QWidget::setTabOrder takes only a pair).
inline void chainTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
