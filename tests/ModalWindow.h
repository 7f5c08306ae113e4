#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// The visible top-level window of type W, or null.
template <class W>
W* visibleWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// Drives a modal window that a call about to be made will open (and wait
// for): once a visible top-level window of type W shows up, act(window) runs
// inside that window's event loop. If none shows up within a few seconds,
// every modal window is closed so that the waiting call returns, and
// *missed (if given) is set.
template <class W>
void whenShown(std::function<void(W*)> act, bool* missed = nullptr, int triesLeft = 500)
{
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act = std::move(act), missed, triesLeft]() mutable {
        if (W* window = visibleWindow<W>()) {
            act(window);
            return;
        }
        if (triesLeft > 0) {
            whenShown<W>(std::move(act), missed, triesLeft - 1);
            return;
        }
        if (missed)
            *missed = true;
        for (int i = 0; i < 10; ++i)
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
    });
}
