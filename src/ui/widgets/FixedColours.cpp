/*
 * Computes WCAG relative luminance and contrast, and sets text and background palette pairs on
 * widgets. setDesignWindowText uses the contrast check to decide whether a design colour replaces
 * the window text colour.
 */
#include "ui/widgets/FixedColours.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel)
{
    // Converts an sRGB channel in 0..1 to linear light: a straight line below the threshold, a 2.4
    // power curve above it.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter luminance goes over the darker, each plus 0.05, so the ratio runs from 1 for
    // equal colours to 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void setFixedBoxColours(QWidget* box, const QColor& background, const QColor& text)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, text);
    box->setPalette(pal);
}

void setButtonFaceBoxColours(QWidget* box)
{
    const QPalette desktop = box->window()->palette();
    setFixedBoxColours(box, desktop.color(QPalette::Button), desktop.color(QPalette::ButtonText));
}

void setDesignWindowText(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    const QColor background = pal.color(QPalette::Window);
    if (contrastRatio(colour, background) < ReadableContrast)
        return; // the desktop's own text colour stays
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}
