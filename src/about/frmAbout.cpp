#include "about/frmAbout.h"

#include "platform/AppInfo.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSvgWidget>
#include <algorithm>

namespace {

// Where the system information program is registered, tried in this order:
// the program itself, then the directory that holds MSINFO32.EXE.
const char* const gREGKEYSYSINFO = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char* const gREGVALSYSINFO = "PATH";
const char* const gREGKEYSYSINFOLOC = "SOFTWARE\\Microsoft\\Shared Tools Location";
const char* const gREGVALSYSINFOLOC = "MSINFO";

const QColor Grey(0x80, 0x80, 0x80);  // &H00808080&
const QColor White(0xFF, 0xFF, 0xFF); // &H00FFFFFF&

// A horizontal line from x1 to x2 (both included) at y, in twips, width in pixels.
QFrame* line(QWidget* parent, int index, double x1, double x2, double y, int width, const QColor& colour)
{
    auto* l = new QFrame(parent);
    l->setObjectName("Line1");
    l->setProperty("Index", index);
    l->setFrameShape(QFrame::NoFrame);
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
    if (path.isEmpty())
        return false;
    return QProcess::startDetached(path, {});
}

} // namespace

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("Cardenoのﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(twipsSize(5865, 3600));

    Image1 = new QSvgWidget(QStringLiteral(":/cardeno.svg"), this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(twipsRect(120, 360, 1320, 1800));
    Image1->setAccessibleName(QString::fromUtf8(ApplicationTitle));

    // Created first among the buttons, so the focus starts on it.
    cmdOK = designButton(this, "cmdOK", twipsRect(4200, 2640, 1467, 345), QStringLiteral("OK"));
    cmdOK->setDefault(true);

    cmdSysInfo = designButton(this, "cmdSysInfo", twipsRect(4200, 3120, 1452, 345), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));

    lblTitle = plainLabel(this, "lblTitle", twipsRect(2040, 480, 2295, 480));
    lblTitle->setFont(designFont(QStringLiteral("Times New Roman"), 21.75, true));
    QPalette black = lblTitle->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblTitle->setPalette(black);

    Label3 = plainLabel(this, "Label3", twipsRect(2640, 1080, 1455, 255), QStringLiteral("単語カード版"));
    Label3->setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9.75, true));

    // A fixed label, not taken from the version numbers.
    Label4 = plainLabel(this, "Label4", twipsRect(2280, 1440, 855, 255), QStringLiteral("v1.1"));

    Label1
        = plainLabel(this, "Label1", twipsRect(1680, 1920, 3735, 375), QStringLiteral("© 2026 The Cardeno developers"));

    Line1[1] = line(this, 1, 225, 5657, 2430, 1, Grey);
    Line1[0] = line(this, 0, 240, 5657, 2445, 2, White);

    // Two lines in the label's height, at the tight spacing it was drawn with.
    Label2 = plainLabel(this, "Label2", twipsRect(240, 2760, 3615, 375),
                        QStringLiteral("<p style=\"margin:0; line-height:13px; -qt-line-height-type:fixed\">"
                                       "プログラムはMITライセンス、<br>"
                                       "単語はEDICT・FreeDict (CC BY-SA 3.0)</p>"));
    Label2->setTextFormat(Qt::RichText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setToolTip(QStringLiteral("このプログラムは MIT ライセンスです。著作権表示と許諾表示を添えれば、"
                                      "誰でも無償で使用・複製・改変・再配布できます。\n"
                                      "付属の問題集の訳語は EDICT 和英辞書ファイル (© Electronic Dictionary "
                                      "Research and Development Group、https://www.edrdg.org/) から採り、"
                                      "FreeDict 英和辞典 (FreeDict+WikDict、© 2000–2022 FreeDict contributors、"
                                      "Wiktionary から作成) で確かめたもので、CC BY-SA 3.0 で配布されています。"
                                      "EDICT は EDRDG のライセンスに従って使用しています。\n"
                                      "英語の説明: WordNet 3.0 Copyright 2006 by Princeton University."));
    Label2->setAccessibleName(QStringLiteral("プログラムはMITライセンス、単語はEDICT・FreeDict (CC BY-SA 3.0)"));

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    Form_Load();
}

void frmAbout::Form_Load() { lblTitle->setText(QString::fromUtf8(ApplicationTitle)); }

void frmAbout::cmdOK_Click() { done(Accepted); }

void frmAbout::reject() { cmdOK->click(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo()
{
    using namespace Registry;
    QString SysInfoPath;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(gREGKEYSYSINFO), QString::fromLatin1(gREGVALSYSINFO),
                    SysInfoPath)) {
        if (startProgram(SysInfoPath))
            return;
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(gREGKEYSYSINFOLOC),
                           QString::fromLatin1(gREGVALSYSINFOLOC), SysInfoPath)) {
        // The directory is joined without looking at how it ends: "a//b" is "a/b".
        const QString program = SysInfoPath + QStringLiteral("/MSINFO32.EXE");
        if (QFileInfo(program).isFile() && startProgram(program))
            return;
    }
    MsgBox(QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), vbOKOnly, QString::fromUtf8(ApplicationTitle));
}

bool frmAbout::GetKeyValue(Registry::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    using namespace Registry;
    HKEY hKey = 0;
    // Read access only: asking for more would fail on a key the user may only read.
    long rc = RegOpenKeyEx(KeyRoot, KeyName.toStdString(), 0, KEY_READ, &hKey);
    if (rc != ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }

    std::array<std::uint8_t, 1024> tmpVal{};
    std::uint32_t KeyValSize = static_cast<std::uint32_t>(tmpVal.size());
    std::uint32_t KeyValType = REG_NONE;
    rc = RegQueryValueEx(hKey, SubKeyRef.toStdString(), &KeyValType, tmpVal.data(), &KeyValSize);
    if (rc != ERROR_SUCCESS) {
        KeyVal.clear();
        RegCloseKey(hKey);
        return false;
    }

    const auto* begin = tmpVal.data();
    const auto* end = std::find(begin, begin + KeyValSize, std::uint8_t{0});
    if (KeyValType == REG_SZ) {
        KeyVal = QString::fromUtf8(reinterpret_cast<const char*>(begin), end - begin);
    } else if (KeyValType == REG_DWORD && KeyValSize >= 4) {
        // The number comes from its four bytes, not from the text cut at the
        // first NUL, which would lose every number with a zero byte.
        const std::uint32_t n = tmpVal[0] | (tmpVal[1] << 8) | (tmpVal[2] << 16) | (std::uint32_t{tmpVal[3]} << 24);
        KeyVal = QString::number(n);
    }
    RegCloseKey(hKey);
    return true;
}
