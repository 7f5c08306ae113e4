/*
 * Builds the startup splash: a fixed-size, frameless, always-on-top window whose light-blue sunken
 * frame holds the icon and labels at fixed twip positions. The constructor lays out the controls,
 * lets showVersion fill and size the version and product-name labels, and only then centres the
 * window, which deletes itself once closed.
 */
#include "ui/app/SplashWindow.h"

#include "core/system/AppInfo.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QSvgWidget>

namespace {
const QColor LightBlue(0x80, 0x80, 0xFF); // &H00FF8080&

// A label that sizes itself to its text keeps its left and top, whatever its alignment.
void autoSize(QLabel* l) { l->resize(l->sizeHint()); }

} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("SplashWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is 15 twips taller than the frame (4710 against 4695), leaving a strip along the
    // bottom that the frame does not cover.
    setFixedSize(twipsSize(7455, 4710));

    frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setGeometry(twipsRect(0, 0, 7455, 4695));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, LightBlue);
    pal.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(pal);
    // The window gets the frame's palette so that the bottom strip shows the same blue.
    setPalette(pal);

    icon = new QSvgWidget(QStringLiteral(":/cardeno.svg"), frame);
    icon->setObjectName("icon");
    icon->setGeometry(twipsRect(360, 720, 2040, 3105));

    // Left empty here; showVersion writes the product name and sizes the label to it.
    productNameLabel = plainLabel(frame, "productNameLabel", twipsRect(2670, 1200, 2820, 735));
    productNameLabel->setFont(designFont("Times New Roman", 32.25, true));

    editionLabel = plainLabel(frame, "editionLabel", twipsRect(3480, 2040, 1695, 375), QStringLiteral("単語カード版"));
    editionLabel->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));

    versionLabel = plainLabel(frame, "versionLabel", twipsRect(3480, 2640, 615, 315));
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 15.75, true));

    platformLabel
        = plainLabel(frame, "platformLabel", twipsRect(4800, 3120, 2265, 315), QStringLiteral("Windows 95, 98"));
    platformLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    platformLabel->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 15.75, true));
    // Sized to its text, the label keeps its left edge, so where the text ends depends on that
    // width, not on its right alignment.
    autoSize(platformLabel);

    brandLabel = plainLabel(frame, "brandLabel", twipsRect(6120, 240, 1095, 375), QStringLiteral("Cardeno"));
    brandLabel->setFont(designFont("Times New Roman", 14.25, true));

    copyrightLabel = plainLabel(frame, "copyrightLabel", twipsRect(840, 4320, 5895, 255),
                                QStringLiteral("Copyright © 2026 The Cardeno developers. MIT License."));

    showVersion();

    // Centred last, once the fixed size is set.
    centreOnScreen(this);
}

void SplashWindow::showVersion()
{
    // With version numbers 1, 2 and 3 this reads "Version 1.2.3"; autoSize then widens or narrows
    // the label from its laid-out 615 twips, keeping its left edge.
    versionLabel->setText(QStringLiteral("Version %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    autoSize(versionLabel);
    productNameLabel->setText(QString::fromUtf8(ApplicationTitle));
    autoSize(productNameLabel);
}
