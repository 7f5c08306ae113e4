#pragma once

#include <QWidget>

class QSvgRenderer;

// A picture control showing an SVG: stretched to the control, or at its
// natural size in the top-left corner. Drawn from the vector at paint time,
// so it stays sharp at any screen scale. Its tooltip is its accessible name.
// It reports clicks only while visible and enabled (Qt delivers no mouse
// events to a hidden or disabled widget).
class SvgImage : public QWidget
{
    Q_OBJECT
public:
    SvgImage(const QString& file, bool stretch, QWidget* parent = nullptr);

    bool stretch() const { return m_stretch; }
    // The picture's own size in device-independent pixels.
    QSize naturalSize() const;
    // Tooltip and accessible name together.
    void setPictureToolTip(const QString& text);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer* m_renderer;
    bool m_stretch;
    bool m_pressed = false;
};
