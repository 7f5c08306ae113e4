/*
 * Builds design fonts with fallback family lists and keeps one font as the application's font. A
 * single FontKeeper, made on the first keepApplicationFont call and parented to the application,
 * watches for application font changes. It sets the design font back whenever that font or the
 * QLabel class font differs from it.
 */
#include "ui/widgets/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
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

// Puts the design font back whenever the application's font changes.
class FontKeeper : public QObject
{
public:
    explicit FontKeeper(const QFont& font) : QObject(qApp), m_font(font) {}

    void setFont(const QFont& font)
    {
        m_font = font;
        restore();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
            restore();
        return false;
    }

private:
    void restore()
    {
        // Setting the application's font also drops the fonts a theme gave
        // single classes (menus, labels, message boxes), so they follow it.
        if (m_restoring)
            return;
        m_restoring = true;
        if (QApplication::font() != m_font || QApplication::font("QLabel") != m_font)
            QApplication::setFont(m_font);
        m_restoring = false;
    }

    QFont m_font;
    bool m_restoring = false;
};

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

void keepApplicationFont(const QFont& font)
{
    // The QPointer turns null if the keeper is destroyed with the application, so a later call
    // makes and installs a new one.
    static QPointer<FontKeeper> keeper;
    if (!keeper) {
        keeper = new FontKeeper(font);
        qApp->installEventFilter(keeper);
    }
    keeper->setFont(font);
}
