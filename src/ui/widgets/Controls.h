#pragma once

#include "ui/widgets/FitText.h"

#include <QLabel>
#include <QPushButton>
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

// A label placed as designed with Qt's own alignment (left, centred
// vertically), for the windows whose captions fill their boxes or that align
// them themselves.
inline QLabel* plainLabel(QWidget* parent, const char* name, const QRect& rect, const QString& text = QString())
{
    return place(new QLabel(text, parent), name, rect);
}

// A label as designed whose caption is fitted to its box (see fitCaption).
inline QLabel* fittedLabel(QWidget* parent, const char* name, const QRect& rect, const QString& caption)
{
    QLabel* l = designLabel(parent, name, rect, caption);
    fitCaption(l);
    return l;
}

// A push button as designed, with its tooltip if it has one.
inline QPushButton* designButton(QWidget* parent, const char* name, const QRect& rect, const QString& caption,
                                 const QString& tip = QString())
{
    auto* b = place(new QPushButton(caption, parent), name, rect);
    b->setToolTip(tip);
    return b;
}
