#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include <utility>

// Keys that answer in a window whatever control has the focus. With a
// Japanese input method on, letters, digits and punctuation go into the
// composition and never reach the window; function keys (and Space when
// nothing is being composed) pass through. A window shortcut comes before the
// focused control, so the keys work from the text boxes too; with a modifier
// (Alt+F4) the key is not ours. A held key acts once, not once per repeat.
template <class Act>
void addWindowKey(QWidget* window, Qt::Key key, Act&& act)
{
    auto* shortcut = new QShortcut(QKeySequence(key), window, std::forward<Act>(act), Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
}

// Through the button, synchronously, and only when it would take a click:
// the very click, and the next key pressed already sees the window it left.
inline void pressIfEnabled(QPushButton* button)
{
    if (button->isEnabled())
        button->click();
}

// For a window with no default button: Enter from a text box would press the
// button that last had the focus (Qt's auto-default), answering without the
// user meaning to. True when the key was Enter and has been taken.
inline bool swallowEnter(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    event->accept();
    return true;
}
