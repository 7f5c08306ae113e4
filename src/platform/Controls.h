#pragma once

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
