#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Every window of the program, in the states a learner sees, for the checks
// that look at them all (contrast, captions, pixel-identical grabs). Each is
// built, loaded from a small fixture and shown in turn; visit(name, window)
// runs while it is on screen, and the window goes before the next one comes.
// fixtureDirectory must exist; the fixture files are written into it, so a
// fixed directory gives the same windows run after run.
void visitEveryWindow(const QString& fixtureDirectory, const std::function<void(const QString&, QWidget*)>& visit);
