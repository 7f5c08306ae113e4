#include "ui/widgets/Fonts.h"

#include <QStringList>

namespace {

QStringList standIns(const QString& family)
{
    static const QStringList gothic{"Noto Sans CJK JP", "Noto Sans JP", "IPAPGothic",         "IPAGothic",
                                    "VL PGothic",       "TakaoPGothic", "Droid Sans Fallback"};
    static const QStringList serif{"Liberation Serif", "Tinos", "DejaVu Serif", "Noto Serif", "FreeSerif"};
    if (family.contains(QStringLiteral("ゴシック")) || family.contains(QStringLiteral("Gothic")))
        return gothic;
    if (family == QStringLiteral("Times New Roman"))
        return serif + gothic;
    return gothic;
}

} // namespace

QFont designFont(const QString& family, double pointSize, bool bold)
{
    QFont font;
    QStringList families{family};
    families += standIns(family);
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    if (family == QStringLiteral("Times New Roman"))
        font.setStyleHint(QFont::Serif);
    return font;
}
