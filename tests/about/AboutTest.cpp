/*
 * Checks the About box: its fixed look, that Enter and Esc close it when it is opened from the
 * main menu, how GetKeyValue reads one stored value, and which system information program the
 * button starts. Each test runs against a fresh temporary directory, from which the registry layer
 * reads its machine-wide store, and message boxes are recorded instead of shown. Cleanup checks
 * that no key was left open before tearing these down. The programs are small shell scripts whose
 * only effect is to create a marker file, so a test knows which one ran by which marker exists.
 */
#include "about/frmAbout.h"
#include "app/Module1.h"
#include "app/frmMain.h"
#include "platform/MsgBox.h"
#include "platform/Registry.h"
#include "platform/Twips.h"
#include "ModalWindow.h"
#include "TempDir.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Registry;

class AboutTest : public QObject
{
    Q_OBJECT

private:
    // Created anew in init and destroyed last in cleanup, after the store redirection and
    // message-box script that were set up from it.
    std::unique_ptr<TempDir> m_dir;
    std::optional<Registry::StoreDirectoryForTesting> m_storeDirectory;
    std::optional<MsgBoxTesting::Script> m_boxes;

    QString dir() const { return QString::fromStdString(m_dir->path()); }

    // Every %D becomes the test directory, so store text can name programs placed there. For
    // example, "PATH=%D/sysinfo" turns into the full path of the sysinfo script.
    void writeStore(QString text)
    {
        text.replace(QStringLiteral("%D"), dir());
        writeBytes(m_dir->file("registry-HKEY_LOCAL_MACHINE.ini"), text.toStdString());
    }

    // A program that leaves a marker file behind when it runs.
    void writeProgram(const QString& path, const QString& marker)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The shell's null command creates or truncates the marker. The marker path is
        // single-quoted, so a directory holding a space still works.
        f.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toUtf8());
        f.close();
        // Execute permission is what lets the script be started directly as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }

    // Expects exactly one message box since the last take, with the unavailable-information text,
    // code 0 and the program's name as title, and the About box still on screen behind it.
    static void expectMessage(const frmAbout& about)
    {
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].prompt, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(shown[0].code, 0);
        QCOMPARE(shown[0].title, QStringLiteral("Cardeno"));
        QVERIFY2(about.isVisible(), "the About box stays open");
    }

private slots:
    void initTestCase() { Module1::initApplication(); }

    void init()
    {
        // The directory must exist before the store redirection is given its path.
        m_dir = std::make_unique<TempDir>();
        m_storeDirectory.emplace(m_dir->path());
        m_boxes.emplace();
    }

    void cleanup()
    {
        // Any test that leaves a registry key open fails here.
        QCOMPARE(openKeyCount(), std::size_t{0});
        // Undone in the reverse order of init, so nothing still refers to the directory when it is
        // removed.
        m_storeDirectory.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    void showsTitleAndFixedVersion()
    {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Cardenoのﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(about.lblTitle->text(), QStringLiteral("Cardeno"));
        QCOMPARE(about.Label4->text(), QStringLiteral("v1.1"));
        QCOMPARE(about.cmdSysInfo->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
        QVERIFY(about.cmdOK->isDefault());
        // Minimum and maximum both equal the designed size, so the box cannot be resized.
        QCOMPARE(about.minimumSize(), twipsSize(5865, 3600));
        QCOMPARE(about.maximumSize(), twipsSize(5865, 3600));
        QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The etched rule: grey above, white below.
        QCOMPARE(about.Line1[1]->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
        QCOMPARE(about.Line1[0]->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(about.Line1[0]->y(), about.Line1[1]->y() + 1);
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
        frmMain main;
        main.setGeometry(200, 150, 600, 500);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QPointer<frmAbout> seen;
        QWidget* owner = nullptr;
        bool modal = false;
        int offCentre = -1;
        bool missed = false;
        // The handler runs when the modal box appears, since trigger below does not return until
        // it closes. It records owner, modality and distance from the owner's centre before
        // pressing the key. missed is the flag checked afterwards.
        whenShown<frmAbout>(
            [&](frmAbout* box) {
                seen = box;
                owner = box->parentWidget();
                modal = box->isModal();
                // Manhattan distance between the two centres. A result of 0 to 2 pixels is
                // accepted as centred, which allows for rounding.
                offCentre = (box->geometry().center() - main.geometry().center()).manhattanLength();
                QTest::keyClick(box, Qt::Key(key));
            },
            &missed);
        main.mnuHelpAbout->trigger(); // returns when the box has closed
        QVERIFY(!missed);
        QCOMPARE(owner, &main);
        QVERIFY(modal);
        QVERIFY2(offCentre >= 0 && offCentre <= 2, "centred on its owner");
        // A QPointer goes null once its widget is deleted, so a null seen means the box was
        // destroyed, not just hidden.
        QVERIFY2(!seen, "the box is destroyed when it closes");
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());
    }

    // Each row gives the stored value, what keyVal holds before the call, the expected return and
    // keyVal afterwards. "dword:00010000" is a number and comes back as decimal text, 65536. A hex
    // value leaves the passed text as it was. 1,023 characters plus the NUL fill a 1,024-byte
    // buffer exactly, while 1,024 do not, so the call fails and keyVal comes back empty.
    void getKeyValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("passed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("received");

        QTest::addRow("text") << "/usr/bin/hardinfo"
                              << "" << true << "/usr/bin/hardinfo";
        QTest::addRow("Japanese text") << "/opt/情報/sysinfo"
                                       << "" << true << "/opt/情報/sysinfo";
        QTest::addRow("number zero") << "dword:00000000"
                                     << "x" << true << "0";
        QTest::addRow("number with zero bytes") << "dword:00010000"
                                                << "" << true << "65536";
        QTest::addRow("largest number") << "dword:ffffffff"
                                        << "" << true << "4294967295";
        QTest::addRow("other type keeps the text passed") << "hex:41,42"
                                                          << "kept" << true << "kept";
        QTest::addRow("1,023 bytes fit") << QString(1023, 'a') << "" << true << QString(1023, 'a');
        QTest::addRow("1,024 bytes and the NUL do not") << QString(1024, 'a') << "x" << false << "";
        QTest::addRow("far over 1,024 bytes") << QString(5000, 'a') << "x" << false << "";
    }

    void getKeyValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, passed);
        QFETCH(bool, found);
        QFETCH(QString, received);
        writeStore("[SOFTWARE\\Tools]\nV=" + value + "\n");
        frmAbout about;
        QString keyVal = passed;
        QCOMPARE(about.GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tools", "V", keyVal), found);
        QCOMPARE(keyVal, received);
        // The key is closed again whether the read succeeded or not.
        QCOMPARE(openKeyCount(), std::size_t{0});
    }

    void getKeyValueMissing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addRow("no such key") << "SOFTWARE\\Nothing"
                                     << "V";
        QTest::addRow("no such value") << "SOFTWARE\\Tools"
                                       << "W";
    }

    // A missing key and a missing value both give false and empty keyVal, whatever it held before.
    void getKeyValueMissing()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        writeStore("[SOFTWARE\\Tools]\nV=x\n");
        frmAbout about;
        QString keyVal = "left over";
        QVERIFY(!about.GetKeyValue(HKEY_LOCAL_MACHINE, key, name, keyVal));
        QCOMPARE(keyVal, QString());
        QCOMPARE(openKeyCount(), std::size_t{0});
    }

    // Each row gives the store text and the marker that should appear; an empty marker means the
    // message is expected instead. The first key's PATH names the program itself. The second key's
    // MSINFO names a directory in which MSINFO32.EXE is looked for, with or without a trailing
    // slash. The rows expect that a first key which is present but unusable (no such file, a
    // directory, a number) gives the message rather than falling through. A first value too long
    // for the 1,024-byte buffer counts as absent, so the second key is used.
    void systemInformation_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("started"); // marker expected, empty: the message instead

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
        // A null string means no store file is written at all; see the isNull check below.
        QTest::addRow("no store at all") << QString() << "";
        QTest::addRow("first key names no program, second not tried")
            << first + "%D/missing\n" + second + "%D/withexe\n"
            << "";
        QTest::addRow("first key names a directory") << first + "%D/withexe\n"
                                                     << "";
        QTest::addRow("first value over 1,024 bytes counts as absent")
            << first + "%D/" + QString(1100, 'x') + "\n" + second + "%D/withexe\n"
            << "second";
        QTest::addRow("path with a space is one program") << first + "%D/sys info\n"
                                                          << "first";
        // The whole text is taken as a single path, so the semicolon separates no commands and
        // neither marker appears.
        QTest::addRow("no shell: the whole text is the path") << first + "%D/sysinfo; : > %D/second\n"
                                                              << "";
        QTest::addRow("first key with a number") << first + "dword:00000001\n"
                                                 << "";
    }

    // Sets up two scripts that write "first" (sysinfo and "sys info"), a withexe directory whose
    // MSINFO32.EXE writes "second", and an empty withoutexe directory.
    void systemInformation()
    {
        QFETCH(QString, store);
        QFETCH(QString, started);
        writeProgram(dir() + "/sysinfo", dir() + "/first");
        writeProgram(dir() + "/sys info", dir() + "/first");
        QVERIFY(QDir(dir()).mkdir("withexe"));
        QVERIFY(QDir(dir()).mkdir("withoutexe"));
        writeProgram(dir() + "/withexe/MSINFO32.EXE", dir() + "/second");
        if (!store.isNull())
            writeStore(store);

        frmAbout about;
        about.show();
        QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);

        if (started.isEmpty()) {
            expectMessage(about);
            QVERIFY(!QFile::exists(dir() + "/first"));
            QVERIFY(!QFile::exists(dir() + "/second"));
        } else {
            // Polls, since the marker appears only once the started script has run.
            QTRY_VERIFY(QFile::exists(dir() + "/" + started));
            QVERIFY(MsgBoxTesting::takeShown().isEmpty());
            // Only one of the two programs may run, so the other marker must be absent.
            const QString other = started == "first" ? "second" : "first";
            QVERIFY2(!QFile::exists(dir() + "/" + other), "only one program is started");
        }
    }

    // Set-up's script writes the store the button reads.
    void setUpRegistersTheSystemInformationProgram()
    {
        // The bin directory is put first on the script's PATH below, so the register script finds
        // this marker-writing program before any other of the same name.
        QVERIFY(QDir(dir()).mkdir("bin"));
        writeProgram(dir() + "/bin/hardinfo", dir() + "/first");
        writeStore("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=/old/path\nKeep=yes\n[Other]\nX=1\n");

        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir() + "/bin:/usr/bin:/bin");
        script.setProcessEnvironment(env);
        // The register script is given the store file to rewrite.
        script.start(QStringLiteral(CARDENO_SOURCE_ROOT "/scripts/register-sysinfo"),
                     {QString::fromStdString(m_dir->file("registry-HKEY_LOCAL_MACHINE.ini"))});
        QVERIFY(script.waitForFinished());
        QCOMPARE(script.exitCode(), 0);

        frmAbout about;
        QString keep, other;
        QVERIFY(about.GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "Keep", keep));
        QVERIFY(about.GetKeyValue(HKEY_LOCAL_MACHINE, "Other", "X", other));
        // Joining the two values checks in one comparison that both the sibling value and the
        // unrelated section survived the rewrite.
        QCOMPARE(keep + other, QStringLiteral("yes1"));

        about.show();
        QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
        // The button now starts the program the script registered, which writes the "first"
        // marker.
        QTRY_VERIFY(QFile::exists(dir() + "/first"));
        QVERIFY(MsgBoxTesting::takeShown().isEmpty());
    }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
