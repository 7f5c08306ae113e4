#pragma once

#include <QFont>
#include <QString>

// A font as a window was designed with it. Where the family is not
// installed, a face of the same kind stands in (a Japanese Gothic for the
// Japanese families), so Japanese text never shows as boxes.
QFont designFont(const QString& family, double pointSize, bool bold = false);
