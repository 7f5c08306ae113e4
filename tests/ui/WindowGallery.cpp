/*
 * Builds each of the program's windows against a fixture directory and hands it to a visitor while
 * it is on screen. visitEveryWindow first prepares the fixture: a settings home with no stored
 * settings, copied help pages, a five-question set and a three-record score table. It then fixes
 * the program directory, the volume list and the random seed until it returns. The helpers run in
 * a fixed order and share one DrillState, so the choosers, the drill and the result windows all
 * work on the same set. Message boxes are scripted away while the windows are driven, and one real
 * yes/no box is shown and visited last.
 */
#include "WindowGallery.h"

#include "core/drill/DrillState.h"
#include "core/scores/ScoreTable.h"
#include "core/system/ProgramDirectory.h"
#include "core/system/Random.h"
#include "ui/about/AboutDialog.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/choose/ImportWindow.h"
#include "ui/choose/OpenSetDialog.h"
#include "ui/choose/OrderChooser.h"
#include "ui/choose/SetChooser.h"
#include "ui/drill/DrillWindow.h"
#include "ui/reports/ResultFilterChooser.h"
#include "ui/reports/ResultListWindow.h"
#include "ui/reports/ScoreTableWindow.h"
#include "ui/widgets/HelpWindow.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Volumes.h"
#include "ModalWindow.h"
#include "SetBuilder.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>
#include <tuple>

namespace {

using Visit = std::function<void(const QString&, QWidget*)>;

// Shows the window, waits until it is drawn and visits it.
void showAndVisit(const Visit& visit, const QString& name, QWidget* window)
{
    // If the window is not exposed, this only warns and the visitor still runs, so callers that
    // need exposure must check for it themselves, as everyWindowOpens does.
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s was not exposed", qPrintable(name));
    visit(name, window);
}

void visitMain(const Visit& visit)
{
    MainWindow main;
    main.restorePlacement();
    showAndVisit(visit, QStringLiteral("main"), &main);
    // menus and names are matched by index, so the two lists must stay the same length and in the
    // same order.
    const QList<QMenu*> menus{main.fileMenu, main.viewMenu, main.helpMenu};
    const QStringList names{QStringLiteral("menu-file"), QStringLiteral("menu-view"), QStringLiteral("menu-help")};
    for (qsizetype i = 0; i < menus.size(); ++i) {
        // Each menu pops up at the main window's top-left corner and is hidden again before the
        // next one opens, so only one menu is on screen at a time.
        menus[i]->popup(main.mapToGlobal(QPoint(0, 0)));
        showAndVisit(visit, names[i], menus[i]);
        menus[i]->hide();
    }
}

void visitChoosers(const Visit& visit, DrillState& state)
{
    {
        // Each chooser is built in its own block, so it is destroyed before the next one is shown.
        SetChooser chooser(state);
        showAndVisit(visit, QStringLiteral("set-chooser"), &chooser);
    }
    {
        OrderChooser order(state);
        showAndVisit(visit, QStringLiteral("order-chooser"), &order);
    }
    {
        OpenSetDialog open(state);
        showAndVisit(visit, QStringLiteral("open-set"), &open);
    }
    {
        ImportWindow import;
        import.setAttribute(Qt::WA_DeleteOnClose, false);
        showAndVisit(visit, QStringLiteral("import"), &import);
    }
}

void visitDrill(const Visit& visit, DrillState& state)
{
    // File order makes the questions come in the order they were written, so the drill shows the
    // same questions every run.
    state.order = Order::FileOrder;
    DrillWindow drill(state);
    // If the drill cannot start, the drill states and both result windows are skipped, and only a
    // warning is left.
    if (!drill.start()) {
        qWarning("the drill did not start");
        return;
    }
    showAndVisit(visit, QStringLiteral("drill-question"), &drill);
    // The drill is shown once and then visited in three more states: after a known answer, after
    // moving to the next question and after an unknown answer.
    drill.knownButton->click();
    visit(QStringLiteral("drill-known"), &drill);
    drill.nextButton->click();
    visit(QStringLiteral("drill-next"), &drill);
    drill.unknownButton->click();
    visit(QStringLiteral("drill-unknown"), &drill);

    // The filter chooser and the result list both take the drill as their parent. The filter is
    // hidden before the list is shown, so only one of them is on screen at a time.
    ResultFilterChooser filter(state, &drill);
    showAndVisit(visit, QStringLiteral("result-filter"), &filter);
    filter.hide();
    state.listFilter = Filter::All;
    ResultListWindow list(state, &drill);
    list.load();
    showAndVisit(visit, QStringLiteral("result-list"), &list);
}

void visitReports(const Visit& visit)
{
    ScoreTableWindow scores;
    scores.load();
    showAndVisit(visit, QStringLiteral("score-table"), &scores);
}

void visitAbout(const Visit& visit, const QString& fixture)
{
    {
        AboutDialog about;
        showAndVisit(visit, QStringLiteral("about"), &about);
    }
    // The help page is loaded from the copy in the fixture. The help window is not a local, so it
    // is ended with HelpWindow::quit after its visit.
    HelpWindow* help = HelpWindow::showPage(fixture + QStringLiteral("/help/index.html"));
    help->resize(720, 620);
    showAndVisit(visit, QStringLiteral("help"), help);
    HelpWindow::quit();
}

void visitMessageBox(const Visit& visit)
{
    // The hook runs once askYesNo shows its box. It visits the box and then rejects it, which lets
    // askYesNo return; the answer is discarded.
    whenShown<QMessageBox>([&visit](QMessageBox* box) {
        if (!QTest::qWaitForWindowExposed(box))
            qWarning("message-box was not exposed");
        visit(QStringLiteral("message-box"), box);
        box->reject();
    });
    (void)askYesNo(QStringLiteral("ほんとうにリフレッシュしますか？"));
}

void copyHelp(const QString& fixture)
{
    const QDir source(QStringLiteral(CARDENO_HELP_SOURCE));
    QDir().mkpath(fixture + QStringLiteral("/help"));
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString target = fixture + QStringLiteral("/help/") + name;
        // The existing target is removed first because QFile::copy does not overwrite a file, so a
        // rerun on the same fixture would keep stale pages.
        QFile::remove(target);
        QFile::copy(source.filePath(name), target);
    }
}

} // namespace

void visitEveryWindow(const QString& fixtureDirectory, const Visit& visit)
{
    // The path is made absolute before the current directory is changed below, so every path built
    // from it stays valid.
    const QString fixture = QDir(fixtureDirectory).absolutePath();
    const std::string dir = fixture.toStdString();
    qputenv("XDG_CONFIG_HOME", (fixture + QStringLiteral("/config")).toLocal8Bit());
    QDir().mkpath(fixture + QStringLiteral("/config"));
    // Removing the stored settings file makes each run start with no stored placement or options,
    // whatever an earlier run wrote.
    QFile::remove(fixture + QStringLiteral("/config/Cardeno/Cardeno.conf"));
    QDir::setCurrent(fixture);
    copyHelp(fixture);

    // These three overrides are locals, so they hold for every visit below and end when the
    // function returns.
    ProgramDirectoryForTesting programDirectory(dir);
    Volumes::FakeForTesting volumes({{fixture, QStringLiteral("fixture")}});
    Random::FixedSeedForTesting seed(1);

    std::vector<Q> questions;
    const char* words[] = {"abandon", "ability", "absence", "absolute", "absorb"};
    for (const char* word : words)
        questions.push_back({word});
    // Only the last of the five questions is marked as the end of the set.
    questions.back().end = true;
    writeSet(dir + "/Sample.cdq", questions);
    // The old score table is removed, so the three records written below are the only ones in it:
    // 12 of 50, 50 of 50 and 0 of 5.
    QFile::remove(fixture + QStringLiteral("/seisekihyo.txt"));
    for (const auto& [name, questionCount, correctCount] :
         {std::tuple{"Level 1 Part 01.cdq", 50, 12}, {"Level 2 Part 13.cdq", 50, 50}, {"Sample.cdq", 5, 0}})
        if (recordScore(name, static_cast<std::int16_t>(questionCount), static_cast<std::int16_t>(correctCount)))
            qWarning("cannot write the score table");

    DrillState state;
    state.directory = dir;
    // The shared state points at the fixture directory and at the sample set written above.
    state.setFileName("Sample.cdq");

    {
        auto* splash = new SplashWindow;
        showAndVisit(visit, QStringLiteral("splash"), splash);
        splash->close();
    }
    visitMain(visit);
    {
        // No message box comes up while the windows are driven.
        MessageBoxTesting::Script boxes;
        visitChoosers(visit, state);
        visitDrill(visit, state);
        visitReports(visit);
        visitAbout(visit, fixture);
    }
    // This call is outside the scripted block, so its box is really shown and can be visited.
    visitMessageBox(visit);
}
