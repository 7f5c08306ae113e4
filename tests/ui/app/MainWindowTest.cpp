/*
 * Tests the main window's menus, how its placement is stored and restored in twips, the stored
 * speech setting, the splash window and the startup sequence. Before each test, init points
 * XDG_CONFIG_HOME at a fresh temporary directory and empties the settings store, so every test
 * starts as a first run. The helpers store and stored write and read keys through their own
 * QSettings objects, so they see exactly what the window saved. The expected values use 15 twips
 * per pixel: a frame at (200, 150) sized 500 x 400 is stored as 3000, 2250, 7500 and 6000.
 */
#include "ui/app/MainWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/app/Startup.h"
#include "ui/widgets/Settings.h"
#include "TempDir.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QtTest>

#include <memory>

class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    // Replaced in each init, so every test writes its Cardeno/Cardeno.conf into a directory of its
    // own.
    std::unique_ptr<TempDir> m_config;

    // Opens a new settings object on each call, so the value reflects what the window has already
    // written; a missing key gives an empty string.
    static QString stored(const char* key)
    {
        std::unique_ptr<QSettings> s(openSettings());
        return s->value(key).toString();
    }
    // The settings object is owned here and destroyed on return, so the values are saved before
    // the window under test reads them.
    static void store(const QMap<QString, QString>& values)
    {
        std::unique_ptr<QSettings> s(openSettings());
        for (auto it = values.begin(); it != values.end(); ++it)
            s->setValue(it.key(), it.value());
    }
    // Moves and sizes the window so that its outer frame is r.
    static void placeOuter(QWidget& w, const QRect& r)
    {
        w.move(r.topLeft());
        // Subtracts the decoration, the difference between the frame and client sizes, from the
        // wanted outer size, because resize sets only the client area.
        w.resize(r.size() - (w.frameGeometry().size() - w.geometry().size()));
        // Polls, because the platform applies the move and resize asynchronously.
        QTRY_COMPARE(w.frameGeometry(), r);
    }
    // Restores the placement before showing, so the first frame shown is already the restored one;
    // the window is deleted when the returned pointer goes out of scope.
    static std::unique_ptr<MainWindow> loadedMain()
    {
        auto w = std::make_unique<MainWindow>();
        w->restorePlacement();
        w->show();
        return w;
    }

private slots:
    void init()
    {
        // A settings store of this test's own.
        m_config = std::make_unique<TempDir>();
        // Must be set before initApplication and openSettings, so that the INI store resolves
        // under the temporary directory.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_config->path()));
        app::initApplication();
        std::unique_ptr<QSettings> s(openSettings());
        // An empty key removes every entry in the current group, clearing whatever an earlier test
        // left.
        s->remove(QString());
    }

    void menuMatchesTheDesign()
    {
        MainWindow w;
        QCOMPARE(w.windowTitle(), QString("Cardeno"));
        QStringList titles;
        for (QAction* a : w.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"ﾌｧｲﾙ(&F)", "表示(&V)", "ﾍﾙﾌﾟ(&H)"}));

        struct Entry
        {
            QString text;
            bool separator, visible, enabled;
        };
        auto entries = [](QMenu* m) {
            QList<Entry> list;
            for (QAction* a : m->actions())
                list.append({a->text(), a->isSeparator(), a->isVisible(), a->isEnabled()});
            return list;
        };
        const auto file = entries(w.fileMenu);
        // Each row is the text, whether it is a separator, whether it is visible, and whether it
        // is enabled; the sixth row is a hidden separator.
        const QList<Entry> expectedFile{{"開く(&O)...", false, true, false},
                                        {"インポート", false, true, false},
                                        {"", true, true, true},
                                        {"印刷(&P)...", false, true, false},
                                        {"", true, true, true},
                                        {"", true, false, true},
                                        {"終了(&X)", false, true, true}};
        QCOMPARE(file.size(), expectedFile.size());
        for (int i = 0; i < file.size(); ++i) {
            QCOMPARE(file[i].text, expectedFile[i].text);
            QCOMPARE(file[i].separator, expectedFile[i].separator);
            QCOMPARE(file[i].visible, expectedFile[i].visible);
            // Separators are skipped here, so their enabled flag is not part of the design.
            if (!file[i].separator)
                QCOMPARE(file[i].enabled, expectedFile[i].enabled);
        }
        // The shortcut is attached even though the entry is disabled; disabledEntriesDoNothing
        // checks that pressing it opens nothing.
        QCOMPARE(w.openSetAction->shortcut(), QKeySequence("Ctrl+O"));

        QStringList view, help;
        for (QAction* a : w.viewMenu->actions())
            view << (a->isSeparator() ? QString("-") : a->text());
        for (QAction* a : w.helpMenu->actions())
            help << (a->isSeparator() ? QString("-") : a->text());
        // The review's entries, then the speech setting, come after the ones that were there.
        QCOMPARE(view,
                 (QStringList{"問題選択", "成績一覧表", "-", "今日の復習", "学習の記録", "-", "問題を自動で発音"}));
        QVERIFY(w.speakEachQuestionAction->isCheckable());
        QCOMPARE(help, (QStringList{"目次(&C)", "-", "ﾊﾞｰｼﾞｮﾝ情報(&A)"}));
        QVERIFY(w.chooseSetAction->isEnabled() && w.scoreTableAction->isEnabled());
    }

    void disabledEntriesDoNothing()
    {
        auto w = loadedMain();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Any dialog or window opened by the key press or the triggers would raise this count.
        const int before = QApplication::topLevelWidgets().size();
        QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
        w->openSetAction->trigger();
        w->importAction->trigger();
        w->printAction->trigger();
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
        QVERIFY(w->isVisible());
    }

    void firstStartUsesTheDefaults()
    {
        auto w = loadedMain();
        // 1000 and 6500 twips at 15 twips a pixel; the size is the outer frame's.
        QTRY_COMPARE(w->frameGeometry(), QRect(67, 67, 433, 433));
    }

    void placementIsStoredAtCloseAndRestored_data()
    {
        QTest::addColumn<QString>("how");
        // Both ways of closing must save the placement.
        QTest::newRow("close box") << "close";
        QTest::newRow("exit menu") << "exit";
    }
    void placementIsStoredAtCloseAndRestored()
    {
        QFETCH(QString, how);
        {
            auto w = loadedMain();
            // Waits for the default 433-pixel frame, so the later move starts from a shown window.
            QTRY_COMPARE(w->frameGeometry().size(), QSize(433, 433));
            placeOuter(*w, QRect(200, 150, 500, 400));
            if (how == "exit")
                w->exitAction->trigger();
            else
                w->close();
            // The window is destroyed at the end of this block, before the store is read back.
            QVERIFY(!w->isVisible());
        }
        QCOMPARE(stored("MainLeft"), QString("3000"));
        QCOMPARE(stored("MainTop"), QString("2250"));
        QCOMPARE(stored("MainWidth"), QString("7500"));
        QCOMPARE(stored("MainHeight"), QString("6000"));
        // The store is a plain INI file where the desktop keeps settings.
        QFile file(QString::fromStdString(m_config->file("Cardeno/Cardeno.conf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ini = file.readAll();
        // On failure, the file contents are printed as the message.
        QVERIFY2(ini.contains("[Settings]") && ini.contains("MainLeft=3000"), ini.constData());

        auto again = loadedMain();
        // A new window opened from the stored twips reproduces the exact frame.
        QTRY_COMPARE(again->frameGeometry(), QRect(200, 150, 500, 400));
    }

    void untouchedWindowKeepsTheStoredTwipsExactly()
    {
        // 6500 twips is 433.3 pixels: the window shows 433, yet 6500 is kept.
        store({{"MainLeft", "1000"}, {"MainTop", "1007.5"}});
        {
            auto w = loadedMain();
            QTRY_COMPARE(w->frameGeometry().size(), QSize(433, 433));
            w->close();
        }
        QCOMPARE(stored("MainLeft"), QString("1000"));
        QCOMPARE(stored("MainTop"), QString("1007.5"));
        // Width and height were absent and are written as their defaults; 433 pixels converted
        // back would give 6495, not 6500.
        QCOMPARE(stored("MainWidth"), QString("6500"));
        QCOMPARE(stored("MainHeight"), QString("6500"));
    }

    // The window is moved and then minimised; closing in that state leaves the earlier values 1500
    // and 9000 in place.
    void minimisedWindowStoresNothing()
    {
        store({{"MainLeft", "1500"}, {"MainTop", "1500"}, {"MainWidth", "9000"}, {"MainHeight", "9000"}});
        auto w = loadedMain();
        w->move(10, 10);
        w->showMinimized();
        QVERIFY(w->isMinimized());
        w->close();
        QCOMPARE(stored("MainLeft"), QString("1500"));
        QCOMPARE(stored("MainWidth"), QString("9000"));
    }

    void placementOffEveryScreenOpensOnThePrimaryScreen_data()
    {
        // The offscreen test screen is 800 x 600 pixels.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QRect>("frame");
        // -60000 twips is -4000 pixels, wholly off the 800-pixel screen, so the default frame is
        // used.
        QTest::addRow("far to the left") << "-60000"
                                         << "1500"
                                         << "6500"
                                         << "6500" << QRect(67, 67, 433, 433);
        // A top of 90000 twips is 6000 pixels, below the screen, so the window goes to the default
        // corner; 30000 twips (2000 pixels) is cut to 800 - 67 so the frame ends at the screen
        // edge, while 7500 twips (500 pixels) fits and is kept.
        QTest::addRow("below, larger than the screen") << "3000"
                                                       << "90000"
                                                       << "30000"
                                                       << "7500" << QRect(67, 67, 800 - 67, 500);
        // -6480 twips is -432 pixels; with a width of 433 one pixel column and row reach the
        // screen, which is enough to keep the stored place.
        QTest::addRow("just touching the screen stays") << "-6480"
                                                        << "-6480"
                                                        << "6500"
                                                        << "6500" << QRect(-432, -432, 433, 433);
    }

    void placementOffEveryScreenOpensOnThePrimaryScreen()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QRect, frame);
        store({{"MainLeft", left}, {"MainTop", top}, {"MainWidth", width}, {"MainHeight", height}});
        {
            auto w = loadedMain();
            QTRY_COMPARE(w->frameGeometry(), frame);
            w->close();
        }
        // Not moved: the store keeps what it held.
        QCOMPARE(stored("MainLeft"), left);
        QCOMPARE(stored("MainTop"), top);
        QCOMPARE(stored("MainWidth"), width);
        QCOMPARE(stored("MainHeight"), height);

        // Moved by the learner: the new place is stored.
        {
            auto w = loadedMain();
            QTRY_COMPARE(w->frameGeometry(), frame);
            // Moving to (150, 120) pixels must store 2250 and 1800 twips.
            placeOuter(*w, QRect(150, 120, frame.width(), frame.height()));
            w->close();
        }
        QCOMPARE(stored("MainLeft"), QString("2250"));
        QCOMPARE(stored("MainTop"), QString("1800"));
    }

    void speakingEachQuestionIsStoredWithTheOtherSettings_data()
    {
        QTest::addColumn<QString>("stored"); // before the start; "-": nothing
        QTest::addColumn<bool>("checked");
        QTest::addRow("first start") << "-" << false;
        QTest::addRow("on") << "1" << true;
        QTest::addRow("off") << "0" << false;
        // Any stored text other than "1" leaves the entry unchecked.
        QTest::addRow("not a value of ours") << "yes" << false;
    }

    void speakingEachQuestionIsStoredWithTheOtherSettings()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        if (stored != "-")
            store({{"SpeakEachQuestion", stored}});
        // Built, not loaded: nothing read yet.
        MainWindow built;
        QVERIFY(!built.speakEachQuestionAction->isChecked());
        auto w = loadedMain();
        QCOMPARE(w->speakEachQuestionAction->isChecked(), checked);
        // Loading writes nothing back.
        QCOMPARE(MainWindowTest::stored("SpeakEachQuestion"), stored == "-" ? QString() : stored);

        // Toggled from the menu: stored at once, beside the placement.
        w->speakEachQuestionAction->trigger();
        // Each trigger flips the check and writes it at once; starting unchecked, the first
        // trigger stores "1" and the second stores "0".
        QCOMPARE(MainWindowTest::stored("SpeakEachQuestion"), checked ? QString("0") : QString("1"));
        w->speakEachQuestionAction->trigger();
        QCOMPARE(MainWindowTest::stored("SpeakEachQuestion"), checked ? QString("1") : QString("0"));
        QFile conf(m_config->file("Cardeno/Cardeno.conf").c_str());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray text = conf.readAll();
        // The speech key must be in the same [Settings] group as the placement, which is the first
        // section of the file.
        QVERIFY2(text.startsWith("[Settings]") && text.contains("SpeakEachQuestion="), text.constData());
    }

    void storedTextThatIsNotANumberFallsBackToItsDefault()
    {
        // "abc", "1e20" and the empty height are rejected and fall back to 1000 and 6500 twips (67
        // and 433 pixels), while "7500.0" is read as 7500, giving a width of 500.
        store({{"MainLeft", "abc"}, {"MainTop", "1e20"}, {"MainWidth", "7500.0"}, {"MainHeight", ""}});
        auto w = loadedMain();
        QTRY_COMPARE(w->frameGeometry(), QRect(67, 67, 500, 433));
    }

    void splashShowsVersionAndTitleWithoutATitleBar()
    {
        SplashWindow splash;
        QCOMPARE(splash.versionLabel->text(), QString("Version 1.1.0"));
        QCOMPARE(splash.productNameLabel->text(), QString("Cardeno"));
        QCOMPARE(splash.platformLabel->text(), QString("Windows 95, 98"));
        // The splash has a fixed pixel size and no frame, so its size is compared directly.
        QCOMPARE(splash.size(), QSize(497, 314));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash.frame->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    }

    void mainClosesTheSplashBeforeShowingTheMainWindow()
    {
        // After start returns, the main window must be visible and any splash window must already
        // be hidden.
        app::start();
        MainWindow* w = app::mainWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<SplashWindow*>(top) || !top->isVisible());
        // Polled, because the application icon may be set after start returns.
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        w->close();
    }
};

// Creates the application and runs every private slot as a test; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
