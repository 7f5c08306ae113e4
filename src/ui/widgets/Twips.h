#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// Layout units: 15 twips to a device-independent pixel (96 dpi logical);
// Qt scales pixels for high-dpi screens.
constexpr int TwipsPerPixel = 15;

inline int twips(double n) { return static_cast<int>(std::lround(n / TwipsPerPixel)); }
inline double toTwips(int pixels) { return static_cast<double>(pixels) * TwipsPerPixel; }
inline QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}
inline QSize twipsSize(double width, double height) { return QSize(twips(width), twips(height)); }
