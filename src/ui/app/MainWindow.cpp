#include "ui/app/MainWindow.h"

#include "core/system/AppInfo.h"
#include "core/system/ProgramDirectory.h"
#include "ui/about/AboutDialog.h"
#include "ui/choose/ImportWindow.h"
#include "ui/choose/OpenSetDialog.h"
#include "ui/choose/SetChooser.h"
#include "ui/reports/ScoreTableWindow.h"
#include "ui/review/ProgressWindow.h"
#include "ui/review/ReviewWindow.h"
#include "ui/speech/QuestionSpeaker.h"
#include "ui/widgets/HelpWindow.h"
#include "ui/widgets/Settings.h"
#include "ui/widgets/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <array>
#include <cmath>

namespace {

struct Placement
{
    const char* key;
    float fallback;
};
constexpr std::array<Placement, 4> Placements{
    {{"MainLeft", 1000}, {"MainTop", 1000}, {"MainWidth", 6500}, {"MainHeight", 6500}}};

// A stored value is the decimal text of a single-precision number of twips;
// anything else, or a number no screen could hold, gives the default.
float readPlacement(QSettings& settings, const Placement& p)
{
    bool ok = false;
    const float value = settings.value(p.key, QString::number(p.fallback)).toString().trimmed().toFloat(&ok);
    return ok && std::isfinite(value) && std::fabs(value) <= 1e7f ? value : p.fallback;
}

// The stored outer frame when some screen can show part of it; otherwise
// the default place on the primary screen with the stored size, cut so that
// the whole window fits there.
QRect reachablePlacement(const QRect& stored)
{
    const QRect probe(stored.topLeft(), stored.size().expandedTo(QSize(1, 1)));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(probe))
            return stored;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return stored;
    const QRect area = primary->availableGeometry();
    const QPoint place = area.topLeft() + QPoint(twips(Placements[0].fallback), twips(Placements[1].fallback));
    const QSize room(area.right() - place.x() + 1, area.bottom() - place.y() + 1);
    return QRect(place, stored.size().boundedTo(room));
}

// A Wayland compositor places the windows itself and tells no program
// where they are: the stored place is neither applied nor overwritten there.
bool placesWindowsItself() { return QGuiApplication::platformName() == QStringLiteral("wayland"); }

QAction* separator(QMenu* menu, bool visible = true)
{
    QAction* a = menu->addSeparator();
    a->setVisible(visible);
    return a;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainWindow");
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);

    workspace = new QMdiArea(this);
    workspace->setObjectName("workspace");
    // The application-workspace colour of the desktop.
    workspace->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(workspace);

    fileMenu = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    fileMenu->setObjectName("fileMenu");
    openSetAction = fileMenu->addAction(QStringLiteral("開く(&O)..."), this, &MainWindow::openSet);
    openSetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    importAction = fileMenu->addAction(QStringLiteral("インポート"), this, &MainWindow::openImportWindow);
    separatorAfterImport = separator(fileMenu);
    printAction = fileMenu->addAction(QStringLiteral("印刷(&P)..."), this, &MainWindow::print);
    separatorAfterPrint = separator(fileMenu);
    hiddenSeparator = separator(fileMenu, false);
    exitAction = fileMenu->addAction(QStringLiteral("終了(&X)"), this, &MainWindow::exitProgram);
    // Created disabled; nothing in the program enables them.
    openSetAction->setEnabled(false);
    importAction->setEnabled(false);
    printAction->setEnabled(false);

    viewMenu = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    viewMenu->setObjectName("viewMenu");
    chooseSetAction = viewMenu->addAction(QStringLiteral("問題選択"), this, &MainWindow::chooseSet);
    scoreTableAction = viewMenu->addAction(QStringLiteral("成績一覧表"), this, &MainWindow::showScoreTable);
    // The review and the progress charts, after the entries that were there.
    separatorBeforeReview = separator(viewMenu);
    reviewAction = viewMenu->addAction(QStringLiteral("今日の復習"), this, &MainWindow::openReview);
    progressAction = viewMenu->addAction(QStringLiteral("学習の記録"), this, &MainWindow::openProgress);
    viewMenu->addSeparator();
    speakEachQuestionAction = viewMenu->addAction(QStringLiteral("問題を自動で発音"));
    speakEachQuestionAction->setCheckable(true);
    connect(speakEachQuestionAction, &QAction::toggled, this, &QuestionSpeaker::setSpeakEachQuestion);

    helpMenu = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    helpMenu->setObjectName("helpMenu");
    helpContentsAction = helpMenu->addAction(QStringLiteral("目次(&C)"), this, &MainWindow::showHelpContents);
    separatorBeforeAbout = separator(helpMenu);
    aboutAction = helpMenu->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), this, &MainWindow::showAbout);

    const std::pair<QAction*, const char*> names[] = {{openSetAction, "openSetAction"},
                                                      {importAction, "importAction"},
                                                      {separatorAfterImport, "separatorAfterImport"},
                                                      {printAction, "printAction"},
                                                      {separatorAfterPrint, "separatorAfterPrint"},
                                                      {hiddenSeparator, "hiddenSeparator"},
                                                      {exitAction, "exitAction"},
                                                      {chooseSetAction, "chooseSetAction"},
                                                      {scoreTableAction, "scoreTableAction"},
                                                      {separatorBeforeReview, "separatorBeforeReview"},
                                                      {reviewAction, "reviewAction"},
                                                      {progressAction, "progressAction"},
                                                      {speakEachQuestionAction, "speakEachQuestionAction"},
                                                      {helpContentsAction, "helpContentsAction"},
                                                      {separatorBeforeAbout, "separatorBeforeAbout"},
                                                      {aboutAction, "aboutAction"}};
    for (const auto& [action, name] : names)
        action->setObjectName(name);
}

void MainWindow::restorePlacement(QWidget* splash)
{
    std::unique_ptr<QSettings> settings(openSettings());
    for (std::size_t i = 0; i < Placements.size(); ++i)
        m_loadedTwips[i] = readPlacement(*settings, Placements[i]);
    const QRect placed = reachablePlacement(
        QRect(twips(m_loadedTwips[0]), twips(m_loadedTwips[1]), twips(m_loadedTwips[2]), twips(m_loadedTwips[3])));
    m_placedPixels = {placed.x(), placed.y(), placed.width(), placed.height()};
    m_outerSize = placed.size();
    if (!placesWindowsItself())
        move(placed.topLeft());
    applyOuterSize();
    {
        const QSignalBlocker restoring(speakEachQuestionAction);
        speakEachQuestionAction->setChecked(QuestionSpeaker::speakEachQuestion());
    }
    if (splash)
        splash->close();
}

void MainWindow::applyOuterSize()
{
    // The stored size is that of the outer frame; resize() sets the inside.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(m_outerSize - frame);
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // The frame's size is known only once the window manager has framed the
    // window (a Wayland window draws its frame itself, known by its first
    // paint); then the stored outer size is applied again, once.
    if (m_outerSize.isValid()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
            || event->type() == QEvent::Paint)) {
        const QSize frame = frameGeometry().size() - geometry().size();
        if (frame != QSize(0, 0)) {
            const QSize outer = m_outerSize;
            m_outerSize = QSize();
            if (frameGeometry().size() != outer)
                resize(outer - frame);
        }
    }
    return handled;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    savePlacement();
    event->accept();
}

void MainWindow::savePlacement()
{
    if (!isMinimized()) {
        std::unique_ptr<QSettings> settings(openSettings());
        const QRect outer = frameGeometry();
        const std::array<int, 4> pixels{outer.x(), outer.y(), outer.width(), outer.height()};
        for (std::size_t i = 0; i < Placements.size(); ++i) {
            // A value the window still shows as the load placed it is kept as
            // stored, finer than a pixel, and off screen if it was; so is the
            // place where the desktop does not say it (kept for an X11 session).
            const bool kept = m_placedPixels[i] == pixels[i] || (i < 2 && placesWindowsItself());
            const float value = kept ? m_loadedTwips[i] : static_cast<float>(toTwips(pixels[i]));
            settings->setValue(Placements[i].key, QString::number(static_cast<double>(value), 'g', 7));
        }
    }
    // The program ends here; other windows go without their own close handling.
    QApplication::exit(0);
}

void MainWindow::exitProgram() { close(); }

void MainWindow::print() {}

void MainWindow::openSet()
{
    // Modal, with no owner window.
    OpenSetDialog dialog(m_drillState);
    dialog.exec();
}

void MainWindow::openImportWindow()
{
    // Not waited for; while it is open, asking again shows the same window.
    static QPointer<ImportWindow> importWindow;
    if (!importWindow)
        importWindow = new ImportWindow;
    importWindow->show();
    importWindow->raise();
    importWindow->activateWindow();
}

void MainWindow::chooseSet()
{
    // Returns once the chooser and every window opened from it have closed.
    SetChooser dialog(m_drillState, this);
    dialog.exec();
    // Back to this window, also where no window manager hands the activation back.
    activateWindow();
}

void MainWindow::showScoreTable()
{
    // Returns once the score window has been closed.
    ScoreTableWindow window(this);
    window.load();
    window.exec();
}

void MainWindow::showHelpContents()
{
    // The directory is joined without looking at how it ends.
    HelpWindow::showPage(QString::fromStdString(helpDirectory()) + QStringLiteral("/help/index.html"));
}

void MainWindow::showAbout()
{
    // Modal over the main window until it is closed.
    AboutDialog about(this);
    about.exec();
}

void MainWindow::openReview()
{
    // Returns once the review window has been closed; nothing due, no window.
    ReviewWindow review(this);
    if (review.start())
        review.exec();
}

void MainWindow::openProgress()
{
    ProgressWindow progress(this);
    if (progress.start())
        progress.exec();
}
