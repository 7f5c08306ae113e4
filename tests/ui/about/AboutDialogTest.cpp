/*
 * Tests the About box: its fixed texts and size, its etched rule, closing it from the main
 * window's menu with Enter or Esc, and the system information button. The button reads a program
 * path from an INI-style store file in a temporary directory, which SystemInfoStoreForTesting
 * points at. In each data row, the test writes a store and small shell scripts that leave a marker
 * file when run. It then checks which marker appeared, or that the expected message was shown and
 * nothing was started. The last test runs the set-up script that writes the store, then checks
 * that the button starts the program the script registered.
 */
#include "core/system/SystemInfoProgram.h"
#include "ui/about/AboutDialog.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"
#include "ModalWindow.h"
#include "TempDir.h"
#include "TestProgramPlaces.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>

class AboutDialogTest : public QObject
{
    Q_OBJECT

private:
    std::optional<ScriptedTempDir> m_dir;
    // Built from m_dir's path, so it is created after m_dir in init and removed before it in
    // cleanup.
    std::optional<SystemInfoStoreForTesting> m_storeDirectory;

    // Valid only between init and cleanup, while m_dir holds a directory.
    QString dir() const { return QString::fromStdString(m_dir->path()); }

    void writeStore(QString text)
    {
        // %D lets the data rows name paths inside a directory that only exists once the test runs.
        text.replace(QStringLiteral("%D"), dir());
        // The store is the file the button reads its program path from.
        writeBytes(m_dir->file("registry-HKEY_LOCAL_MACHINE.ini"), text.toStdString());
    }

    // A program that leaves a marker file behind when it runs.
    void writeProgram(const QString& path, const QString& marker)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The marker path is quoted, so a path with a space is written as one file. `: >` creates
        // the marker as an empty file.
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toUtf8());
        f.close();
        // Made executable, so the button can start the script directly.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }

    // Requires exactly one message, of the Tell kind and with the program's title, with the About
    // box still open afterwards.
    static void expectMessage(const AboutDialog& about)
    {
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(shown[0].kind, MessageKind::Tell);
        QCOMPARE(shown[0].title, QStringLiteral("Cardeno"));
        QVERIFY2(about.isVisible(), "the About box stays open");
    }

private slots:
    void initTestCase() { app::initApplication(); }

    void init()
    {
        m_dir.emplace();
        m_storeDirectory.emplace(m_dir->path());
    }

    void cleanup()
    {
        m_storeDirectory.reset();
        m_dir.reset();
    }

    void showsTitleAndFixedVersion()
    {
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Cardenoのﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(about.titleLabel->text(), QStringLiteral("Cardeno"));
        QCOMPARE(about.versionLabel->text(), QStringLiteral("v1.1"));
        QCOMPARE(about.systemInfoButton->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
        QVERIFY(about.okButton->isDefault());
        // The minimum and maximum sizes are equal, so the box cannot be resized.
        QCOMPARE(about.minimumSize(), twipsSize(5865, 3600));
        QCOMPARE(about.maximumSize(), twipsSize(5865, 3600));
        QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The etched rule: grey above, white below.
        QCOMPARE(about.etchedRule[1]->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
        QCOMPARE(about.etchedRule[0]->palette().color(QPalette::Window), QColor(Qt::white));
        // etchedRule[0] sits exactly one pixel below etchedRule[1].
        QCOMPARE(about.etchedRule[0]->y(), about.etchedRule[1]->y() + 1);
    }

    void keysCloseTheBoxFromTheMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Enter") << int(Qt::Key_Return);
        QTest::addRow("Esc") << int(Qt::Key_Escape);
    }

    void keysCloseTheBoxFromTheMenu()
    {
        QFETCH(int, key);
        MainWindow main;
        main.setGeometry(200, 150, 600, 500);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QPointer<AboutDialog> seen;
        QWidget* owner = nullptr;
        bool modal = false;
        int offCentre = -1;
        bool missed = false;
        // The hook records the box's owner, its modality and its distance from the main window's
        // centre, then sends the key that closes it.
        whenShown<AboutDialog>(
            [&](AboutDialog* box) {
                seen = box;
                owner = box->parentWidget();
                modal = box->isModal();
                // The Manhattan distance between the two centres. Up to 2 is accepted, which
                // leaves room for rounding when the sizes differ by an odd number of pixels.
                offCentre = (box->geometry().center() - main.geometry().center()).manhattanLength();
                QTest::keyClick(box, Qt::Key(key));
            },
            &missed);
        main.aboutAction->trigger(); // returns when the box has closed
        QVERIFY(!missed);
        QCOMPARE(owner, &main);
        QVERIFY(modal);
        QVERIFY2(offCentre >= 0 && offCentre <= 2, "centred on its owner");
        // The QPointer becomes null once the box is deleted, so a null value shows that the box
        // was destroyed.
        QVERIFY2(!seen, "the box is destroyed when it closes");
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    }

    void systemInformation_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("started"); // marker expected, empty: the message instead

        // The first key gives the program path itself. The second gives a directory, which must
        // hold MSINFO32.EXE.
        const QString first = "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=";
        const QString second = "[SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=";
        QTest::addRow("first key wins over a second that would work")
            << first + "%D/sysinfo\n" + second + "%D/withexe\n"
            << "first";
        QTest::addRow("second key, program file there") << second + "%D/withexe\n"
                                                        << "second";
        QTest::addRow("second key, directory with a trailing slash") << second + "%D/withexe/\n"
                                                                     << "second";
        QTest::addRow("second key, no program file") << second + "%D/withoutexe\n"
                                                     << "";
        QTest::addRow("neither key") << "[SOFTWARE\\Other]\nPATH=%D/sysinfo\n"
                                     << "";
        QTest::addRow("no store at all") << QString() << "";
        QTest::addRow("first key names no program, second not tried")
            << first + "%D/missing\n" + second + "%D/withexe\n"
            << "";
        QTest::addRow("first key names a directory") << first + "%D/withexe\n"
                                                     << "";
        // 1100 'x' characters plus the directory path go over 1024 bytes, so the first value is
        // ignored and the second key's program runs.
        QTest::addRow("first value over 1,024 bytes counts as absent")
            << first + "%D/" + QString(1100, 'x') + "\n" + second + "%D/withexe\n"
            << "second";
        QTest::addRow("path with a space is one program") << first + "%D/sys info\n"
                                                          << "first";
        // The whole text is not the path of an existing file, so nothing runs. If a shell read it,
        // the text after ; would create the second marker.
        QTest::addRow("no shell: the whole text is the path") << first + "%D/sysinfo; : > %D/second\n"
                                                              << "";
        QTest::addRow("first key with a number") << first + "dword:00000001\n"
                                                 << "";
    }

    void systemInformation()
    {
        QFETCH(QString, store);
        QFETCH(QString, started);
        // The scripts "sysinfo" and "sys info" both leave the "first" marker. withexe/MSINFO32.EXE
        // leaves "second", and withoutexe stays empty.
        writeProgram(dir() + "/sysinfo", dir() + "/first");
        writeProgram(dir() + "/sys info", dir() + "/first");
        QVERIFY(QDir(dir()).mkdir("withexe"));
        QVERIFY(QDir(dir()).mkdir("withoutexe"));
        writeProgram(dir() + "/withexe/MSINFO32.EXE", dir() + "/second");
        // The "no store at all" row passes a null string, so no store file is written.
        if (!store.isNull())
            writeStore(store);

        AboutDialog about;
        about.show();
        QTest::mouseClick(about.systemInfoButton, Qt::LeftButton);

        if (started.isEmpty()) {
            expectMessage(about);
            QVERIFY(!QFile::exists(dir() + "/first"));
            QVERIFY(!QFile::exists(dir() + "/second"));
        } else {
            // QTRY is needed because the started program runs on its own, and its marker may
            // appear only a little later.
            QTRY_VERIFY(QFile::exists(dir() + "/" + started));
            QVERIFY(MessageBoxTesting::takeShown().isEmpty());
            const QString other = started == "first" ? "second" : "first";
            // Whichever marker was not expected must be missing, which shows that only one of the
            // two keys was used.
            QVERIFY2(!QFile::exists(dir() + "/" + other), "only one program is started");
        }
    }

    // Set-up's script writes the store the button reads.
    void setUpRegistersTheSystemInformationProgram()
    {
        QVERIFY(QDir(dir()).mkdir("bin"));
        writeProgram(dir() + "/bin/hardinfo", dir() + "/first");
        // The existing Keep value and the [Other] section must survive while the script writes the
        // new path.
        writeStore("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/old/path\nKeep=yes\n[Other]\nX=1\n");

        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // bin comes first on PATH, so the script finds the hardinfo written above.
        env.insert("PATH", dir() + "/bin:/usr/bin:/bin");
        script.setProcessEnvironment(env);
        script.start(QStringLiteral(CARDENO_SOURCE_ROOT "/scripts/register-sysinfo"),
                     {QString::fromStdString(m_dir->file("registry-HKEY_LOCAL_MACHINE.ini"))});
        QVERIFY(script.waitForFinished());
        QCOMPARE(script.exitCode(), 0);

        const std::string store = readBytes(systemInfoStorePath());
        // Checks both kept values in one comparison: "yes" followed by "1".
        QCOMPARE(iniValue(store, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "Keep") + iniValue(store, "Other", "X"),
                 std::string("yes1"));
        // The registered program is the full path of the hardinfo found on PATH.
        QCOMPARE(readSystemInfoSetting().program, (dir() + "/bin/hardinfo").toStdString());

        AboutDialog about;

        about.show();
        QTest::mouseClick(about.systemInfoButton, Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(dir() + "/first"));
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    }
};

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
