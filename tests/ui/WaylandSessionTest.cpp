// Runs on a Wayland session only (tests/ui/run-under-weston starts one):
// the program starts without a warning, keeps its stored placement, opens
// every window, and a drill runs with its chooser and messages over the
// window they belong to.
#include "core/scores/ScoreTable.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/choose/OrderChooser.h"
#include "ui/choose/SetChooser.h"
#include "ui/drill/DrillWindow.h"
#include "ui/widgets/Settings.h"
#include "ModalWindow.h"
#include "SetBuilder.h"
#include "WindowGallery.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Collects every message above debug and info level. init clears it before each test, and the
// tests require it to be empty at their end.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Records the message if it is a warning or worse. Every message, recorded or not, is then passed
// on to the handler that was installed before this one. g_previousHandler must already be set,
// which initTestCase does.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    g_previousHandler(type, context, message);
}

// The window a window is shown over: what the compositor is told.
QWindow* shownOver(const QWidget* window)
{
    // A widget that has not been shown may have no native window yet. It then counts as shown over
    // nothing, and the result is null.
    return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

} // namespace

class WaylandSessionTest : public QObject
{
    Q_OBJECT

private:
    // Holds the settings home and the marked set for the whole test case. init points the program
    // directory at this same directory before each test.
    std::unique_ptr<TempDir> m_dir;
    // Re-created in init, so each test starts with its own program-directory override.
    std::optional<ProgramDirectoryForTesting> m_programDirectory;

    // Clears the settings store first and then writes the given keys, so store({}) leaves no
    // stored placement.
    static void store(const QMap<QString, QString>& values)
    {
        // The settings object is destroyed at the end of the call, which writes the values out
        // before the program opens its own settings.
        std::unique_ptr<QSettings> s(openSettings());
        s->remove(QString());
        for (auto it = values.begin(); it != values.end(); ++it)
            s->setValue(it.key(), it.value());
    }
    // Reads through a new settings object, so it sees what the program wrote when its own object
    // went away.
    static QString stored(const char* key)
    {
        std::unique_ptr<QSettings> s(openSettings());
        return s->value(key).toString();
    }

private slots:
    void initTestCase()
    {
        // This check must come first: every other step of the set-up needs a Wayland session.
        if (QGuiApplication::platformName() != QStringLiteral("wayland"))
            QSKIP("needs a Wayland session: run through tests/ui/run-under-weston");
        m_dir = std::make_unique<TempDir>();
        // The settings home is set before initApplication, so the program's settings are kept in
        // the temporary directory.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir->file("config")));
        // The set starts with the marks "000". After one known answer the drill test expects
        // "100".
        writeMarkedSet(m_dir->file("Level 1 Part 01.cdq"), "000");
        app::initApplication();
        // The handler is installed after initApplication, so only messages from later steps are
        // collected.
        g_previousHandler = qInstallMessageHandler(collectWarnings);
    }

    void init()
    {
        // The window gallery points the program's directory at its own fixture.
        m_programDirectory.reset();
        m_programDirectory.emplace(m_dir->path());
        g_warnings.clear();
    }

    void everyWindowOpens()
    {
        // The gallery writes its own fixture into a separate temporary directory, which is removed
        // when the test ends.
        const TempDir fixture;
        QStringList notShown;
        visitEveryWindow(QString::fromStdString(fixture.path()), [&](const QString& name, QWidget* window) {
            if (!window->windowHandle() || !window->windowHandle()->isExposed())
                notShown << name;
        });
        // Every window that was not exposed is reported in one failure, with the names separated
        // by spaces.
        QVERIFY2(notShown.isEmpty(), qPrintable(notShown.join(QLatin1Char(' '))));
    }

    void drillRunsOverItsWindows()
    {
        // Empty settings let the main window use its default placement.
        store({});
        MainWindow main;
        main.restorePlacement();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        bool answered = false;
        bool asked = false;
        QWindow* chooserOver = nullptr;
        QWindow* orderOver = nullptr;
        QWindow* drillOver = nullptr;
        QWindow* questionOver = nullptr;
        QWindow* drillWindow = nullptr;
        QString answerShown;
        bool missed = false;
        // The hooks are nested: each one sets up the next hook before it clicks the button that
        // opens that window, so the hook is in place when the window appears. Every hook reports a
        // window that did not appear through missed.
        whenShown<SetChooser>(
            [&](SetChooser* chooser) {
                chooserOver = shownOver(chooser);
                whenShown<OrderChooser>(
                    [&](OrderChooser* order) {
                        orderOver = shownOver(order);
                        whenShown<DrillWindow>(
                            [&](DrillWindow* drill) {
                                drillOver = shownOver(drill);
                                drillWindow = drill->windowHandle();
                                // If the drill is never exposed, it is closed at once and answered
                                // stays false, so the test fails below.
                                if (!QTest::qWaitForWindowExposed(drill))
                                    return drill->closeButton->click();
                                // One known answer changes the marks from "000" to "100" and
                                // records one correct answer in the score table. Both results are
                                // checked below.
                                drill->knownButton->click(); // 知っている
                                answered = true;
                                answerShown = drill->answerBox->toPlainText().trimmed();
                                // "リフレッシュ" asks first; the question comes up over the drill.
                                whenShown<QMessageBox>(
                                    [&](QMessageBox* box) {
                                        asked = true;
                                        questionOver = shownOver(box);
                                        box->reject(); // いいえ
                                    },
                                    &missed);
                                // The question's hook is set up before this click. Rejecting the
                                // question keeps the marks, so the file still reads "100".
                                drill->clearMarksButton->click();
                                drill->closeButton->click(); // 閉じる
                            },
                            &missed);
                        order->fileOrderButton->click(); // 順表示
                    },
                    &missed);
                // Selects the first set in the list before confirming.
                chooser->setButtons[0]->setChecked(true);
                chooser->okButton->click();
            },
            &missed);
        // Starts the whole chain of windows; every check below runs after it has finished.
        main.chooseSetAction->trigger();

        QVERIFY(!missed);
        QVERIFY(answered);
        QCOMPARE(answerShown, QStringLiteral("answer q1"));
        QVERIFY(asked);
        // The choosers and the drill are shown over the main window, but the question is shown
        // over the drill window.
        QCOMPARE(chooserOver, main.windowHandle());
        QCOMPARE(orderOver, main.windowHandle());
        QCOMPARE(drillOver, main.windowHandle());
        QVERIFY(questionOver);
        QCOMPARE(questionOver, drillWindow);
        QCOMPARE(marksOf(m_dir->file("Level 1 Part 01.cdq")), std::string("100"));
        const ScoreTable table = readScoreTable(m_dir->file("seisekihyo.txt"));
        // One record with one correct answer, from the single known click.
        QCOMPARE(table.records.size(), std::size_t(1));
        QCOMPARE(table.records[0].CorrectCount(), std::int16_t(1));
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    // Last: closing the main window ends the program's event loop.
    void startKeepsThePlacementWithoutAWarning()
    {
        // Stored by an X11 session; Wayland places the window itself.
        store({{"MainLeft", "3000"}, {"MainTop", "2000"}, {"MainWidth", "9000"}, {"MainHeight", "7000"}});
        {
            MainWindow main;
            main.restorePlacement();
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            // QTRY is needed because the compositor sets the size some time after the window is
            // exposed. The stored 9000×7000 at 15 per pixel gives 600×467, since 7000/15 = 466.7
            // rounds to 467.
            QTRY_COMPARE(main.frameGeometry().size(), QSize(600, 467));
            main.resize(main.size() + QSize(30, 15));
            QTRY_COMPARE(main.frameGeometry().size(), QSize(630, 482));
            // Closing the window stores its placement. The block then destroys the window before
            // the stored values are read.
            main.close();
        }
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
        // The size as the learner left it; the place as the X11 session stored it.
        QCOMPARE(stored("MainWidth"), QStringLiteral("9450"));
        QCOMPARE(stored("MainHeight"), QStringLiteral("7230"));
        QCOMPARE(stored("MainLeft"), QStringLiteral("3000"));
        QCOMPARE(stored("MainTop"), QStringLiteral("2000"));
    }
};

QTEST_MAIN(WaylandSessionTest)
#include "WaylandSessionTest.moc"
