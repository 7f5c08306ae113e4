/*
 * Lays out the fixed-size about box with an icon, labels, two one-pixel rules and two buttons. The
 * title label is filled by showTitle. Every way of closing ends in closeBox through the OK button.
 * The system information button starts a program chosen by readSystemInfoSetting, or shows a
 * message when none can be started.
 */
#include "ui/about/AboutDialog.h"

#include "core/system/AppInfo.h"
#include "core/system/SystemInfoProgram.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/FixedColours.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSvgWidget>
#include <algorithm>

namespace {

// Grey and white make the two rules under the labels.
const QColor Grey(0x80, 0x80, 0x80);  // &H00808080&
const QColor White(0xFF, 0xFF, 0xFF); // &H00FFFFFF&

// A horizontal line from x1 to x2 (both included) at y, in twips, width in pixels.
QFrame* line(QWidget* parent, int index, double x1, double x2, double y, int width, const QColor& colour)
{
    // A borderless frame that paints its background gives a solid bar of the palette colour.
    auto* l = new QFrame(parent);
    l->setObjectName("etchedRule");
    l->setProperty("Index", index);
    l->setFrameShape(QFrame::NoFrame);
    // The extra pixel includes both ends: if twips gives 15 and 377, the width is 363 pixels.
    l->setGeometry(twips(x1), twips(y), twips(x2) - twips(x1) + 1, width);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, colour);
    l->setPalette(pal);
    return l;
}

// Started directly, never through a shell: the whole text is the program's
// path, spaces included, and no arguments are passed.
bool startProgram(const QString& path)
{
    // An empty path starts nothing and returns false, so the caller falls through to its message.
    if (path.isEmpty())
        return false;
    // Returns whether the program was launched; the dialog does not wait for it.
    return QProcess::startDetached(path, {});
}

} // namespace

// With CustomizeWindowHint, only the listed title, system menu and close button are shown, so
// there are no minimise or maximise buttons.
AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("AboutDialog");
    setWindowTitle(QStringLiteral("Cardenoのﾊﾞｰｼﾞｮﾝ情報"));
    // A fixed size keeps the design layout from being stretched.
    setFixedSize(twipsSize(5865, 3600));

    // The icon comes from the application's resources, and its accessible name is the application
    // title.
    icon = new QSvgWidget(QStringLiteral(":/cardeno.svg"), this);
    icon->setObjectName("icon");
    icon->setGeometry(twipsRect(120, 360, 1320, 1800));
    icon->setAccessibleName(QString::fromUtf8(ApplicationTitle));

    // Created first among the buttons, so the focus starts on it.
    okButton = designButton(this, "okButton", twipsRect(4200, 2640, 1467, 345), QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter.
    okButton->setDefault(true);

    systemInfoButton
        = designButton(this, "systemInfoButton", twipsRect(4200, 3120, 1452, 345), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));

    // Created without text; showTitle fills it once the dialog is built.
    titleLabel = plainLabel(this, "titleLabel", twipsRect(2040, 480, 2295, 480));
    titleLabel->setFont(designFont(QStringLiteral("Times New Roman"), 21.75, true));
    setDesignWindowText(titleLabel, Qt::black);

    editionLabel = plainLabel(this, "editionLabel", twipsRect(2640, 1080, 1455, 255), QStringLiteral("単語カード版"));
    editionLabel->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));

    // A fixed label, not taken from the version numbers.
    versionLabel = plainLabel(this, "versionLabel", twipsRect(2280, 1440, 855, 255), QStringLiteral("v1.1"));

    copyrightLabel = plainLabel(this, "copyrightLabel", twipsRect(1680, 1920, 3735, 375),
                                QStringLiteral("© 2026 The Cardeno developers"));

    // Grey is created before white. The white rule starts 15 twips lower and 15 twips further
    // right and is two pixels tall, so together they look etched.
    etchedRule[1] = line(this, 1, 225, 5657, 2430, 1, Grey);
    // Created later, the white rule is above the grey in stacking order, so the white shows
    // wherever the two overlap.
    etchedRule[0] = line(this, 0, 240, 5657, 2445, 2, White);

    // Two lines in the label's height, at the tight spacing it was drawn with.
    licenceLabel = plainLabel(this, "licenceLabel", twipsRect(240, 2760, 3615, 375),
                              QStringLiteral("<p style=\"margin:0; line-height:13px; -qt-line-height-type:fixed\">"
                                             "プログラムはMITライセンス、<br>"
                                             "単語はEDICT・FreeDict (CC BY-SA 3.0)</p>"));
    // Rich text is forced so the paragraph markup and line break are rendered rather than shown
    // literally.
    licenceLabel->setTextFormat(Qt::RichText);
    licenceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    licenceLabel->setToolTip(QStringLiteral("このプログラムは MIT ライセンスです。著作権表示と許諾表示を添えれば、"
                                            "誰でも無償で使用・複製・改変・再配布できます。\n"
                                            "付属の問題集の訳語は EDICT 和英辞書ファイル (© Electronic Dictionary "
                                            "Research and Development Group、https://www.edrdg.org/) から採り、"
                                            "FreeDict 英和辞典 (FreeDict+WikDict、© 2000–2022 FreeDict contributors、"
                                            "Wiktionary から作成) で確かめたもので、CC BY-SA 3.0 で配布されています。"
                                            "EDICT は EDRDG のライセンスに従って使用しています。\n"
                                            "英語の説明: WordNet 3.0 Copyright 2006 by Princeton University."));
    // Screen readers get the same text as the label, without the markup or line break.
    licenceLabel->setAccessibleName(QStringLiteral("プログラムはMITライセンス、単語はEDICT・FreeDict (CC BY-SA 3.0)"));

    connect(okButton, &QPushButton::clicked, this, &AboutDialog::closeBox);
    connect(systemInfoButton, &QPushButton::clicked, this, &AboutDialog::startSystemInfo);

    // Called last, once titleLabel exists.
    showTitle();
}

void AboutDialog::showTitle() { titleLabel->setText(QString::fromUtf8(ApplicationTitle)); }

// Closes with Accepted, so exec() returns Accepted however the box was closed.
void AboutDialog::closeBox() { done(Accepted); }

// Escape and the close box press OK, so every closing goes through closeBox.
void AboutDialog::reject() { okButton->click(); }

void AboutDialog::startSystemInfo()
{
    // A configured program takes precedence over the folder. If the program fails to start, the
    // folder is not tried and the message is shown.
    const SystemInfoSetting setting = readSystemInfoSetting();
    if (setting.hasProgram) {
        if (startProgram(QString::fromStdString(setting.program)))
            return;
    } else if (setting.hasFolder) {
        // The folder is joined without looking at how it ends: "a//b" is "a/b".
        const QString program = QString::fromStdString(setting.folder) + QStringLiteral("/MSINFO32.EXE");
        // The file must exist as a regular file before it is started; otherwise the message below
        // is shown.
        if (QFileInfo(program).isFile() && startProgram(program))
            return;
    }
    // Reached whenever nothing was started: no setting, a missing file or a failed launch.
    tell(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
}
