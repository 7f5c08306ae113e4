/*
 * Tests the help viewer, one shared non-modal window reached from the main window's contents
 * action or from HelpWindow::showPage. Each test runs with a message-box script in place. It ends
 * by quitting the viewer and waiting until its instance is gone, so the next test opens a fresh
 * one. ProgramDirectoryForTesting sets the directory in which the help folder is looked up. The
 * last test reads the help files directly to check titles and links.
 */
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/widgets/HelpWindow.h"
#include "ui/widgets/MessageBox.h"
#include "TempDir.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include <optional>

// The help as the build puts it beside the program.
static const QString ProgramDir = QStringLiteral(CARDENO_BUILD_ROOT);
// The document title of the contents page, which the window title also starts with.
static const QString ContentsTitle = QStringLiteral("Cardeno ヘルプ 目次");

class HelpWindowTest : public QObject
{
    Q_OBJECT

private:
    // Emplaced in init and reset in cleanup, so each test has its own script; tests use
    // MessageBoxTesting::takeShown to check that no box came up.
    std::optional<MessageBoxTesting::Script> m_boxes;

private slots:
    void initTestCase() { app::initApplication(); }

    void init() { m_boxes.emplace(); }

    void cleanup()
    {
        m_boxes.reset();
        HelpWindow::quit();
        // The instance may outlive the quit call, so QTRY waits for it to go.
        QTRY_VERIFY(!HelpWindow::instance());
    }

    void contentsOpensFromTheMenu()
    {
        ProgramDirectoryForTesting programDirectory(ProgramDir.toStdString());
        MainWindow main;
        main.helpContentsAction->trigger();

        HelpWindow* viewer = HelpWindow::instance();
        QVERIFY(viewer);
        QVERIFY2(viewer->isVisible() && !viewer->isModal(), "shown without waiting");
        QCOMPARE(viewer->browser->source(), QUrl::fromLocalFile(ProgramDir + "/help/index.html"));
        QCOMPARE(viewer->browser->documentTitle(), ContentsTitle);
        QVERIFY(viewer->windowTitle().startsWith(ContentsTitle));
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());

        // Asking again reuses the one window, back at the contents.
        viewer->browser->setSource(QUrl::fromLocalFile(ProgramDir + "/help/answer.html"));
        main.helpContentsAction->trigger();
        QCOMPARE(HelpWindow::instance(), viewer);
        QCOMPARE(viewer->browser->documentTitle(), ContentsTitle);
    }

    void backForwardAndContents()
    {
        HelpWindow* viewer = HelpWindow::showPage(ProgramDir + "/help/index.html");
        // On the first page there is no history, so Back starts disabled.
        QVERIFY(!viewer->actBack->isEnabled());
        viewer->browser->setSource(QUrl::fromLocalFile(ProgramDir + "/help/import.html"));
        const QString importTitle = viewer->browser->documentTitle();
        QVERIFY(viewer->actBack->isEnabled());

        viewer->actBack->trigger();
        QCOMPARE(viewer->browser->documentTitle(), ContentsTitle);
        QVERIFY(viewer->actForward->isEnabled());
        viewer->actForward->trigger();
        QCOMPARE(viewer->browser->documentTitle(), importTitle);
        viewer->actContents->trigger();
        QCOMPARE(viewer->browser->documentTitle(), ContentsTitle);
    }

    void missingHelpIsSaidInTheHelpWindow()
    {
        TempDir empty;
        // An empty directory has no help folder. The viewer still opens and shows the failure as
        // its own text.
        ProgramDirectoryForTesting programDirectory(empty.path());
        MainWindow main;
        main.helpContentsAction->trigger();
        HelpWindow* viewer = HelpWindow::instance();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->browser->toPlainText().contains(QStringLiteral("ヘルプ ファイルを開けません")));
        QVERIFY2(MessageBoxTesting::takeShown().isEmpty(), "the program itself reports nothing");
    }

    void quitClosesTheHelp()
    {
        HelpWindow::showPage(ProgramDir + "/help/index.html");
        HelpWindow::quit();
        QTRY_VERIFY(!HelpWindow::instance());
    }

    // Every page has a title and every link between pages leads somewhere.
    void everyPageAndLinkResolves()
    {
        const QDir help(ProgramDir + "/help");
        const QStringList pages = help.entryList({"*.html"}, QDir::Files);
        QVERIFY(pages.contains("index.html"));
        const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        QTextBrowser browser;
        for (const QString& page : pages) {
            browser.setSource(QUrl::fromLocalFile(help.filePath(page)));
            QVERIFY2(!browser.documentTitle().isEmpty(), qPrintable(page));
            QFile f(help.filePath(page));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            for (const auto& m : href.globalMatch(html)) {
                // Any fragment is dropped. An empty remainder is a link within the page and a
                // colon marks a scheme, so neither is checked on disk.
                const QString target = m.captured(1).section('#', 0, 0);
                if (target.isEmpty() || target.contains(':'))
                    continue; // same page, or the web
                QVERIFY2(QFileInfo::exists(help.filePath(target)), qPrintable(page + " -> " + target));
            }
        }
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
