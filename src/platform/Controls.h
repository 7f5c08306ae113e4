#pragma once

#include <QLabel>
#include <QRect>
#include <QWidget>

// An ordinary sizable top-level window with the usual title-bar buttons,
// for the windows that are shown modally yet are not fixed dialogs.
inline constexpr Qt::WindowFlags SizableWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                      | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// Names a control as the window's design does and puts it at its place.
template <class W>
W* place(W* widget, const char* name, const QRect& rect)
{
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

// A label as designed: its caption hangs from the top of its box.
inline QLabel* designLabel(QWidget* parent, const char* name, const QRect& rect, const QString& caption)
{
    auto* l = place(new QLabel(caption, parent), name, rect);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}
