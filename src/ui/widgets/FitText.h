#pragma once

#include <QFont>
#include <QWidget>

// The stand-in fonts draw Japanese wider than the designed ones (full-width
// kana where the design had proportional ones), so a caption made to fit its
// control can overrun it. This first sets the letters closer, by up to 2
// pixels, and only then shrinks the font, until the caption fits the
// designed width; place and size stay as designed, and a caption that fits
// is not touched.
inline void fitCaption(QWidget* control)
{
    QFont font = control->font();
    const auto tooWide = [control] { return control->sizeHint().width() > control->width(); };
    for (double spacing = -0.25; tooWide() && spacing >= -2.0; spacing -= 0.25) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        control->setFont(font);
    }
    while (tooWide() && font.pointSizeF() > 7) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        control->setFont(font);
    }
}
