// The program's modules as the program finds them: beside it in place, under
// the prefix when installed (see the installed-layout test), and a clear
// failure when one is missing or is not the module looked for.
#include "core/system/ProgramDirectory.h"
#include "ui/widgets/Module.h"
#include "TempDir.h"

#include <QtTest>

#include <fstream>

namespace {

const QString BuildRoot = QStringLiteral(CARDENO_BUILD_ROOT);

} // namespace

class ModuleTest : public QObject
{
    Q_OBJECT

private slots:
    void eachModuleLoadsFromBesideTheProgramWithItsOwnEntry()
    {
        ProgramDirectoryForTesting place(CARDENO_BUILD_ROOT);
        for (const auto& [name, entry] :
             {std::pair{"speech", "cardenoSpeechEngine"}, std::pair{"charts", "cardenoProgressCharts"}}) {
            const ModuleEntry found = loadModuleEntry(name, entry);
            QVERIFY2(found.function, qPrintable(found.error));
            QCOMPARE(found.file, BuildRoot + "/libcardeno-" + name + ".so");
        }
        // Another module's entry is not there.
        const ModuleEntry foreign = loadModuleEntry("charts", "cardenoSpeechEngine");
        QVERIFY(!foreign.function);
        QVERIFY(!foreign.error.isEmpty());
    }

    void aMissingOrDamagedModuleGivesNoEntryAndSaysWhy()
    {
        for (const bool fileThere : {false, true}) {
            TempDir dir;
            if (fileThere)
                std::ofstream(dir.file("libcardeno-speech.so")) << "not a shared object";
            ProgramDirectoryForTesting place(dir.path());
            const ModuleEntry found = loadModuleEntry("speech", "cardenoSpeechEngine");
            QVERIFY(!found.function);
            QVERIFY(!found.error.isEmpty());
            QCOMPARE(found.file, QString::fromStdString(dir.file("libcardeno-speech.so")));
        }
    }
};

QTEST_GUILESS_MAIN(ModuleTest)
#include "ModuleTest.moc"
