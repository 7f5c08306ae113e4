// The program's modules as the program finds them: beside it in place, under
// the prefix when installed (see the installed-layout test), and a clear
// failure when one is missing or is not the module looked for.
#include "core/system/ProgramDirectory.h"
#include "ui/widgets/Module.h"
#include "TempDir.h"

#include <QtTest>

#include <fstream>

class ModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void modulesLoadFromBesideTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::newRow("speech") << "speech"
                                << "cardenoSpeechEngine";
        QTest::newRow("charts") << "charts"
                                << "cardenoProgressCharts";
    }

    void modulesLoadFromBesideTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        ProgramDirectoryForTesting place(CARDENO_BUILD_ROOT);
        const ModuleEntry found = loadModuleEntry(qPrintable(name), qPrintable(entry));
        QVERIFY2(found.function, qPrintable(found.error));
        QCOMPARE(found.file, QStringLiteral(CARDENO_BUILD_ROOT "/libcardeno-") + name + ".so");
    }

    void aMissingOrForeignModuleGivesNoEntryAndSaysWhy_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("entry");
        QTest::newRow("no such file") << false << "cardenoSpeechEngine";
        QTest::newRow("not a library") << true << "cardenoSpeechEngine";
    }

    void aMissingOrForeignModuleGivesNoEntryAndSaysWhy()
    {
        QFETCH(bool, fileThere);
        QFETCH(QString, entry);
        TempDir dir;
        if (fileThere)
            std::ofstream(dir.file("libcardeno-speech.so")) << "not a shared object";
        ProgramDirectoryForTesting place(dir.path());
        const ModuleEntry found = loadModuleEntry("speech", qPrintable(entry));
        QVERIFY(!found.function);
        QVERIFY(!found.error.isEmpty());
        QCOMPARE(found.file, QString::fromStdString(dir.file("libcardeno-speech.so")));
    }

    void aModuleWithoutTheEntryGivesNone()
    {
        ProgramDirectoryForTesting place(CARDENO_BUILD_ROOT);
        const ModuleEntry found = loadModuleEntry("charts", "cardenoSpeechEngine");
        QVERIFY(!found.function);
        QVERIFY(!found.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ModuleTest)
#include "ModuleTest.moc"
