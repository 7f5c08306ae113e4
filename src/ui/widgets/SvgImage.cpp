/*
 * Draws an SVG file through a renderer the widget owns, either stretched to the widget or at its
 * natural size, and turns a left press and release inside it into clicked(). An accessibility
 * factory, installed once per process, presents these widgets as graphics.
 */
#include "ui/widgets/SvgImage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Pictures reach the accessibility tree as graphics named by their tooltip.
QAccessibleInterface* pictureAccessible(const QString& className, QObject* object)
{
    // Only SvgImage is answered; null leaves other classes to the other factories.
    if (className == QLatin1String("SvgImage") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

SvgImage::SvgImage(const QString& file, bool stretch, QWidget* parent)
    : QWidget(parent), m_renderer(new QSvgRenderer(file, this)), m_stretch(stretch)
{
    // A function-local static, so the factory is installed once, on the first construction.
    static const bool factoryInstalled = (QAccessible::installFactory(pictureAccessible), true);
    (void)factoryInstalled;
}

QSize SvgImage::naturalSize() const { return m_renderer->defaultSize(); }

void SvgImage::setPictureToolTip(const QString& text)
{
    setToolTip(text);
    setAccessibleName(text);
}

void SvgImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target = m_stretch ? QRectF(rect()) : QRectF(QPointF(0, 0), QSizeF(naturalSize()));
    m_renderer->render(&painter, target);
}

void SvgImage::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SvgImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs both a left press and a left release, with the release inside the widget;
    // m_pressed is cleared on every release.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && isVisible() && isEnabled())
        emit clicked();
}
