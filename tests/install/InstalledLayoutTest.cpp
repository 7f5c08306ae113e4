// The installed program as a learner meets it: run by install_as_learner.sh
// as an unprivileged user against a fresh install under CARDENO_TEST_PREFIX,
// with HOME in a folder of that user's own. The program file's directory is
// pointed at <prefix>/bin; everything after that is the program's own
// start-up and directory logic.
#include "core/sets/Cp932Text.h"
#include "core/system/ProgramDirectory.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/choose/OrderChooser.h"
#include "ui/choose/SetChooser.h"
#include "ui/drill/DrillWindow.h"
#include "ui/widgets/HelpWindow.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Module.h"
#include "ModalWindow.h"
#include "TempDir.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

class InstalledLayoutTest : public QObject
{
    Q_OBJECT

private:
    QString m_prefix = qEnvironmentVariable("CARDENO_TEST_PREFIX");
    QString m_home = QDir::homePath();

    std::string share() const { return (m_prefix + "/share/cardeno").toStdString(); }
    std::string data() const { return (m_home + "/.local/share/Cardeno").toStdString(); }

    // Closing the main window ends the program's event loops for good, so
    // only the last start of the run is closed; earlier ones are hidden.
    static void hideMainWindow() { app::mainWindow()->hide(); }
    static void closeMainWindow() { app::mainWindow()->exitAction->trigger(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!m_prefix.isEmpty(), "CARDENO_TEST_PREFIX names the install to try");
        QVERIFY2(::geteuid() != 0, "run as an ordinary user");
        QVERIFY(qEnvironmentVariableIsEmpty("XDG_DATA_HOME"));
        setProgramDirectory((m_prefix + "/bin").toStdString());
        MessageBoxTesting::start();
    }

    void cleanup() { MessageBoxTesting::takeShown(); }

    // Speech and charts are modules the program loads from <prefix>/lib/cardeno/modules.
    void modulesLoadFromTheInstalledPlace()
    {
        for (const auto& [name, entry] :
             {std::pair{"speech", "cardenoSpeechEngine"}, std::pair{"charts", "cardenoProgressCharts"}}) {
            const ModuleEntry found = loadModuleEntry(name, entry);
            QVERIFY2(found.function, qPrintable(found.error));
            QCOMPARE(found.file, m_prefix + "/lib/cardeno/modules/libcardeno-" + name + ".so");
        }
    }

    // Installed files are read-only to the learner: a data directory placed
    // among them cannot be made, which start-up says, and the program opens.
    void unwritableDataDirectoryIsReportedAndTheProgramOpens()
    {
        const QString blocked = m_prefix + "/share";
        qputenv("XDG_DATA_HOME", blocked.toUtf8());
        app::start();
        qunsetenv("XDG_DATA_HOME");

        QVERIFY(app::mainWindow() && app::mainWindow()->isVisible());
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageKind::Warn);
        QCOMPARE(shown[0].title, QStringLiteral("Cardeno"));
        QCOMPARE(shown[0].text,
                 QStringLiteral("データを保存するフォルダーを作成できません。正解の印と成績は保存されません。\n\n")
                     + blocked + QStringLiteral("/Cardeno\nアクセスが拒否されました。"));
        QVERIFY(!fs::exists((blocked + "/Cardeno").toStdString()));
        hideMainWindow();
    }

    void firstStartCopiesTheSetsAndADrillMarksAndScoresThere()
    {
        QVERIFY(!fs::exists(data()));
        app::start();
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
        QCOMPARE(QString::fromStdString(dataDirectory()), QString::fromStdString(data()));

        // Every pristine set, byte for byte, owned and writable by the learner.
        int sets = 0;
        for (const auto& pristine : fs::directory_iterator(share() + "/sets")) {
            const fs::path copy = fs::path(data()) / pristine.path().filename();
            QVERIFY2(fs::exists(copy), copy.c_str());
            QVERIFY(readBytes(copy) == readBytes(pristine.path()));
            QVERIFY(::access(copy.c_str(), W_OK) == 0);
            ++sets;
        }
        QCOMPARE(sets, 24);

        // 問題選択 → Level 1 Part 01 → 順表示 → 知っている → 閉じる.
        bool missed = false;
        QString question;
        whenShown<SetChooser>(
            [&](SetChooser* dialog) {
                whenShown<OrderChooser>(
                    [&](OrderChooser* order) {
                        whenShown<DrillWindow>(
                            [&](DrillWindow* drill) {
                                question = drill->questionBox->toPlainText().trimmed();
                                QTest::mouseClick(drill->knownButton, Qt::LeftButton);
                                QTest::mouseClick(drill->closeButton, Qt::LeftButton);
                            },
                            &missed);
                        QTest::mouseClick(order->fileOrderButton, Qt::LeftButton);
                    },
                    &missed);
                dialog->setButtons[0]->setChecked(true);
                QTest::mouseClick(dialog->okButton, Qt::LeftButton);
            },
            &missed);
        app::mainWindow()->chooseSetAction->trigger();
        QVERIFY(!missed);
        QVERIFY(!question.isEmpty());
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());

        // The mark: byte 252 of the first record, in the learner's copy only.
        const std::string pristine = readBytes(share() + "/sets/Level 1 Part 01.cdq");
        const std::string marked = readBytes(data() + "/Level 1 Part 01.cdq");
        QCOMPARE(marked.size(), pristine.size());
        QCOMPARE(pristine[252], '0');
        QCOMPARE(marked[252], '1');
        QVERIFY(marked.substr(0, 252) == pristine.substr(0, 252));
        QVERIFY(marked.substr(253) == pristine.substr(253));

        // The score: one 54-byte record, 50 questions, 1 correct.
        const std::string table = readBytes(data() + "/seisekihyo.txt");
        QCOMPARE(table.size(), std::size_t(54));
        QVERIFY(table.substr(0, 50) == Cp932::fixedWidth("Level 1 Part 01.cdq", 50));
        QCOMPARE(int(static_cast<unsigned char>(table[50])), 50);
        QCOMPARE(int(static_cast<unsigned char>(table[52])), 1);
        QCOMPARE(table[51] | table[53], 0);

        // The help comes from the installed share folder.
        app::mainWindow()->helpContentsAction->trigger();
        QVERIFY(HelpWindow::instance());
        QCOMPARE(HelpWindow::instance()->browser->source(),
                 QUrl::fromLocalFile(QString::fromStdString(share()) + "/help/index.html"));
        HelpWindow::quit();
        hideMainWindow();

        // The next start leaves the learner's marked copy as it is.
        app::start();
        QVERIFY(MessageBoxTesting::takeShown().isEmpty());
        QVERIFY(readBytes(data() + "/Level 1 Part 01.cdq") == marked);
        closeMainWindow();
    }
};

QTEST_MAIN(InstalledLayoutTest)
#include "InstalledLayoutTest.moc"
