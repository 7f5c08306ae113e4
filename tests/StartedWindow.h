#pragma once

#include <QtTest>

#include <memory>

// How far a started window must have come before the test goes on.
enum class ShownAs { Exposed, Active };

// The window after its load step (start()), shown, once the desktop has
// exposed it or made it active; null when the load step refused or the window
// never came that far.
template <class W>
std::unique_ptr<W> started(std::unique_ptr<W> window, ShownAs until = ShownAs::Active)
{
    if (!window->start())
        return nullptr;
    window->show();
    const bool shown = until == ShownAs::Active ? QTest::qWaitForWindowActive(window.get())
                                                : QTest::qWaitForWindowExposed(window.get());
    if (!shown)
        return nullptr;
    return window;
}
