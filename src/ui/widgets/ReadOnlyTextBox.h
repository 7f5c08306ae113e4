#pragma once

#include "ui/widgets/Controls.h"
#include "ui/widgets/FixedColours.h"

#include <QPlainTextEdit>

// The light grey of the drill and review windows' text boxes.
inline const QColor TextBoxGrey(0xC0, 0xC0, 0xC0); // &H00C0C0C0&

// A multi-line, read-only box on that grey, placed as designed, that still
// takes the focus, as its text can be selected.
inline QPlainTextEdit* readOnlyTextBox(QWidget* parent, const char* name, const QRect& rect,
                                       const QString& accessibleName)
{
    auto* t = place(new QPlainTextEdit(parent), name, rect);
    t->setReadOnly(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setTabChangesFocus(true);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setAccessibleName(accessibleName);
    setFixedBoxColours(t, TextBoxGrey);
    return t;
}
