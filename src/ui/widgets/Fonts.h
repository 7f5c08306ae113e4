#pragma once

#include <QFont>
#include <QString>

// A font as a window was designed with it. Where the family is not
// installed, a face of the same kind stands in (a Japanese Gothic for the
// Japanese families), so Japanese text never shows as boxes.
QFont designFont(const QString& family, double pointSize, bool bold = false);

// Makes font the application's font and keeps it so: the windows are laid
// out in fixed places, so a desktop font setting must not reach them. A
// platform theme hands its fonts over when the application starts (one per
// class of control) and again once it runs; each time the design font is put
// back. A learner who wants larger text sets the desktop's display scale.
void keepApplicationFont(const QFont& font);
