/*
 * Checks the help: the Contents menu item opening one non-modal viewer on the built help pages,
 * back and forward navigation, the notice shown inside the viewer when the help is absent, closing
 * through the common dialog's quit command, the mapping from a help file name to its contents
 * page, and that every built page has a title and links only to pages that exist. Tests use the
 * help the build places in its root directory. Cleanup closes any viewer and waits until the
 * single instance is gone, so the next test starts without one.
 */
#include "app/Module1.h"
#include "app/frmMain.h"
#include "platform/CommonDialog.h"
#include "platform/HelpViewer.h"
#include "platform/MsgBox.h"
#include "platform/ProgramDirectory.h"
#include "TempDir.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include <optional>

// The help as the build puts it beside the program.
static const QString ProgramDir = QStringLiteral(CARDENO_BUILD_ROOT);
// Title of index.html, used to tell when the viewer is back at the contents page.
static const QString ContentsTitle = QStringLiteral("Cardeno ヘルプ 目次");

class HelpTest : public QObject
{
    Q_OBJECT

private:
    std::optional<MsgBoxTesting::Script> m_boxes;

private slots:
    void initTestCase() { Module1::initApplication(); }

    void init() { m_boxes.emplace(); }

    void cleanup()
    {
        m_boxes.reset();
        HelpViewer::quit();
        // Closing may finish later, so the test polls until no viewer instance remains.
        QTRY_VERIFY(!HelpViewer::instance());
    }

    void contentsOpensFromTheMenu()
    {
        // The program directory becomes the build root, so the menu item finds the help file
        // there.
        ProgramDirectoryForTesting programDirectory(ProgramDir.toStdString());
        frmMain main;
        main.mnuHelpContents->trigger();

        QCOMPARE(main.CommonDialog1->HelpFile, ProgramDir + "/Cardeno.hlp");
        QCOMPARE(main.CommonDialog1->HelpCommand, 3);
        HelpViewer* viewer = HelpViewer::instance();
        QVERIFY(viewer);
        QVERIFY2(viewer->isVisible() && !viewer->isModal(), "shown without waiting");
        // The .hlp name is mapped to help/index.html in the same directory.
        QCOMPARE(viewer->browser->source(), QUrl::fromLocalFile(ProgramDir + "/help/index.html"));
        QCOMPARE(viewer->browser->documentTitle(), ContentsTitle);
        QVERIFY(viewer->windowTitle().startsWith(ContentsTitle));
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());

        // Asking again reuses the one window, back at the contents.
        viewer->browser->setSource(QUrl::fromLocalFile(ProgramDir + "/help/answer.html"));
        main.mnuHelpContents->trigger();
        // The same viewer object is reused rather than a second window being opened.
        QCOMPARE(HelpViewer::instance(), viewer);
        QCOMPARE(viewer->browser->documentTitle(), ContentsTitle);
    }

    void backForwardAndContents()
    {
        HelpViewer* viewer = HelpViewer::showPage(ProgramDir + "/help/index.html");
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
        // An empty directory holds no help at all.
        ProgramDirectoryForTesting programDirectory(empty.path());
        frmMain main;
        main.mnuHelpContents->trigger();
        HelpViewer* viewer = HelpViewer::instance();
        QVERIFY(viewer && viewer->isVisible());
        // The viewer itself shows that the help cannot be opened, in place of a message box.
        QVERIFY(viewer->browser->toPlainText().contains(QStringLiteral("ヘルプ ファイルを開けません")));
        QVERIFY2(MsgBoxTesting::takeShown().isEmpty(), "the program itself reports nothing");
    }

    void quitClosesTheHelp()
    {
        HelpViewer::showPage(ProgramDir + "/help/index.html");
        CommonDialog dialog;
        dialog.HelpFile = ProgramDir + "/Cardeno.hlp";
        dialog.HelpCommand = CommonDialog::cdlHelpQuit;
        // The quit command closes the open viewer; the test polls because this may happen after
        // ShowHelp returns.
        dialog.ShowHelp();
        QTRY_VERIFY(!HelpViewer::instance());
    }

    void helpFileNameMapsToTheContentsPage_data()
    {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<QString>("page");
        // The contents page is help/index.html beside the .hlp file, and the file name matches
        // regardless of case. A name that is not a help file is returned unchanged. cleanPath
        // folds the doubled slash, so "//Cardeno.hlp" gives "/help/index.html".
        QTest::addRow("program directory") << "/opt/cardeno/Cardeno.hlp"
                                           << "/opt/cardeno/help/index.html";
        QTest::addRow("capitals") << "/opt/cardeno/CARDENO.HLP"
                                  << "/opt/cardeno/help/index.html";
        QTest::addRow("root directory") << "//Cardeno.hlp"
                                        << "/help/index.html";
        QTest::addRow("a page given as is") << "/opt/cardeno/help/list.html"
                                            << "/opt/cardeno/help/list.html";
    }

    void helpFileNameMapsToTheContentsPage()
    {
        QFETCH(QString, helpFile);
        QFETCH(QString, page);
        QCOMPARE(QDir::cleanPath(CommonDialog::contentsPage(helpFile)), page);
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
            // Loading through a QTextBrowser yields the parsed page title.
            browser.setSource(QUrl::fromLocalFile(help.filePath(page)));
            QVERIFY2(!browser.documentTitle().isEmpty(), qPrintable(page));
            QFile f(help.filePath(page));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(f.readAll());
            for (const auto& m : href.globalMatch(html)) {
                // The fragment is dropped: "list.html#top" becomes "list.html", and a bare "#top"
                // becomes empty.
                const QString target = m.captured(1).section('#', 0, 0);
                if (target.isEmpty() || target.contains(':'))
                    continue; // same page, or the web
                QVERIFY2(QFileInfo::exists(help.filePath(target)), qPrintable(page + " -> " + target));
            }
        }
    }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
