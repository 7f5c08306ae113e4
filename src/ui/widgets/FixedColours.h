#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Windows that fix a colour of their own must not leave its partner to the
// desktop: a fixed background under a dark colour scheme would otherwise get
// the scheme's light text. These helpers set both colours of a pair.

// The text colour of a default desktop, on which the fixed backgrounds were
// chosen.
inline const QColor DesignTextColour(0x00, 0x00, 0x00);

// Relative luminance and contrast ratio as the accessibility guidelines
// (WCAG 2) define them; text wants at least 4.5 to 1.
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);
inline constexpr double ReadableContrast = 4.5;

// A text box (line or multi-line) on a background the window fixes, with the
// default desktop's text colour on it.
void setFixedBoxColours(QWidget* box, const QColor& background, const QColor& text = DesignTextColour);

// A text box back on the desktop's own button face, with the text colour the
// desktop pairs with it.
void setButtonFaceBoxColours(QWidget* box);

// A caption or line the design draws in a fixed colour on the window's own
// background: the design's colour where it reads on the desktop's
// background, else the desktop's text colour (a dark colour scheme).
void setDesignWindowText(QWidget* widget, const QColor& colour);
