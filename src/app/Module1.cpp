#include "app/Module1.h"

#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "data/DataDirectoryMessage.h"
#include "platform/AppInfo.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/ProgramDirectory.h"

#include <QApplication>
#include <QIcon>

namespace {
frmMain* g_mainWindow = nullptr;
}

namespace Module1 {

frmMain* mainWindow() { return g_mainWindow; }

void initApplication()
{
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    QApplication::setOrganizationName(QString::fromUtf8(ApplicationTitle));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/cardeno.svg")));
    // Lets the desktop match the windows to the installed menu entry.
    QApplication::setDesktopFileName(QStringLiteral("org.cardeno.Cardeno"));
    // The windows were laid out for a Japanese desktop's default font: a
    // proportional Gothic at 9 points, whose Latin letters are narrow too.
    QApplication::setFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

void Main()
{
    initApplication();
    auto* splash = new frmSplash;
    splash->show();
    // Drawn now, before the main window is created: nothing else gets a chance to paint it.
    splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    g_mainWindow = new frmMain;
    g_mainWindow->Form_Load(splash);
    g_mainWindow->show();

    // Installed, the learner's sets and scores get a directory of their own;
    // the program opens all the same when it cannot be made ready.
    if (const auto failure = prepareDataDirectory())
        MsgBox(QString::fromStdString(dataDirectoryMessage(failure)), 48);
}

} // namespace Module1
