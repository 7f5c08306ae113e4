#include "ui/app/Startup.h"

#include "core/system/AppInfo.h"
#include "core/system/DataDirectoryMessage.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/MessageBox.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {
MainWindow* g_mainWindow = nullptr;
}

namespace app {

MainWindow* mainWindow() { return g_mainWindow; }

namespace {

// Everything but the window icon.
void setUpApplication()
{
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    QApplication::setOrganizationName(QString::fromUtf8(ApplicationTitle));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision));
    // Lets the desktop match the windows to the installed menu entry.
    QApplication::setDesktopFileName(QStringLiteral("org.cardeno.Cardeno"));
    // The windows were laid out for a Japanese desktop's default font: a
    // proportional Gothic at 9 points, whose Latin letters are narrow too.
    // The desktop's font setting does not change it (see keepApplicationFont).
    keepApplicationFont(designFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

// Reading an SVG icon loads Qt's icon engine plugin, which the splash does
// not need: start() sets it once the main window is up.
void setWindowIcon() { QApplication::setWindowIcon(QIcon(QStringLiteral(":/cardeno.svg"))); }

} // namespace

void initApplication()
{
    setUpApplication();
    setWindowIcon();
}

void start()
{
    setUpApplication();
    auto* splash = new SplashWindow;
    splash->show();
    // Drawn now, before the main window is created: nothing else gets a chance to paint it.
    splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    g_mainWindow = new MainWindow;
    g_mainWindow->restorePlacement(splash);
    g_mainWindow->show();
    QTimer::singleShot(0, g_mainWindow, setWindowIcon);

    // Installed, the learner's sets and scores get a directory of their own;
    // the program opens all the same when it cannot be made ready.
    if (const auto failure = prepareDataDirectory())
        warn(QString::fromStdString(dataDirectoryMessage(failure)));
}

} // namespace app
