/*
 * Builds the frameless start-up window that stays on top of other windows: a light-blue boxed
 * frame holding the program's icon, its name, the version and fixed captions. Form_Load fills the
 * name and version from the application constants once every label exists, and the window is
 * centred only after that, at its fixed size. Module1::Main shows the window, and
 * frmMain::Form_Load closes it; because it deletes itself on close, nothing else has to free it.
 */
#include "app/frmSplash.h"

#include "platform/AppInfo.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QSvgWidget>

namespace {
const QColor LightBlue(0x80, 0x80, 0xFF); // &H00FF8080&

// A label that sizes itself to its text keeps its left and top, whatever its alignment.
void autoSize(QLabel* l) { l->resize(l->sizeHint()); }

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmSplash");
    // Freed on close, so the caller that closes it must not touch the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window is 15 twips taller than the frame below, which leaves a thin strip at the bottom
    // edge.
    setFixedSize(twipsSize(7455, 4710));

    fraMainFrame = new QFrame(this);
    fraMainFrame->setObjectName("fraMainFrame");
    fraMainFrame->setGeometry(twipsRect(0, 0, 7455, 4695));
    fraMainFrame->setFrameShape(QFrame::Box);
    fraMainFrame->setFrameShadow(QFrame::Sunken);
    fraMainFrame->setAutoFillBackground(true);
    QPalette pal = fraMainFrame->palette();
    pal.setColor(QPalette::Window, LightBlue);
    pal.setColor(QPalette::WindowText, Qt::black);
    fraMainFrame->setPalette(pal);
    // The window takes the same palette, so the strip the frame leaves uncovered matches the
    // frame's colour.
    setPalette(pal);

    Image1 = new QSvgWidget(QStringLiteral(":/cardeno.svg"), fraMainFrame);
    Image1->setObjectName("Image1");
    Image1->setGeometry(twipsRect(360, 720, 2040, 3105));

    lblProductName = plainLabel(fraMainFrame, "lblProductName", twipsRect(2670, 1200, 2820, 735));
    lblProductName->setFont(designFont("Times New Roman", 32.25, true));

    Label3 = plainLabel(fraMainFrame, "Label3", twipsRect(3480, 2040, 1695, 375), QStringLiteral("単語カード版"));
    Label3->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));

    lblVersion = plainLabel(fraMainFrame, "lblVersion", twipsRect(3480, 2640, 615, 315));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 15.75, true));

    // Right-aligned here, but the autoSize call below shrinks the label to its text from its left
    // edge at 4800 twips, so longer text grows rightward.
    lblPlatform
        = plainLabel(fraMainFrame, "lblPlatform", twipsRect(4800, 3120, 2265, 315), QStringLiteral("Windows 95, 98"));
    lblPlatform->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPlatform->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 15.75, true));
    autoSize(lblPlatform);

    Label1 = plainLabel(fraMainFrame, "Label1", twipsRect(6120, 240, 1095, 375), QStringLiteral("Cardeno"));
    Label1->setFont(designFont("Times New Roman", 14.25, true));

    Label2 = plainLabel(fraMainFrame, "Label2", twipsRect(840, 4320, 5895, 255),
                        QStringLiteral("Copyright © 2026 The Cardeno developers. MIT License."));

    // Run after all labels exist, since it writes into lblVersion and lblProductName.
    Form_Load();

    // Centred last, once the fixed size is set, so the centring uses the final size.
    centreOnScreen(this);
}

void frmSplash::Form_Load()
{
    // With the constants 1, 1 and 0, this reads "Version 1.1.0".
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    // Sized after its text is set; the left edge stays at 3480 twips despite the right alignment.
    autoSize(lblVersion);
    lblProductName->setText(QString::fromUtf8(ApplicationTitle));
    autoSize(lblProductName);
}
