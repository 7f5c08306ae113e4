#include "app/frmMain.h"

#include "about/frmAbout.h"
#include "choose/Dialog.h"
#include "choose/Form3.h"
#include "choose/file.h"
#include "platform/AppInfo.h"
#include "platform/CommonDialog.h"
#include "platform/ProgramDirectory.h"
#include "platform/Twips.h"
#include "reports/seiseki.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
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

QAction* separator(QMenu* menu, bool visible = true)
{
    QAction* a = menu->addSeparator();
    a->setVisible(visible);
    return a;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMain");
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);

    workspace = new QMdiArea(this);
    workspace->setObjectName("workspace");
    // The application-workspace colour of the desktop.
    workspace->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(workspace);

    mnuFile = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFile->setObjectName("mnuFile");
    mnuFileOpen = mnuFile->addAction(QStringLiteral("開く(&O)..."), this, &frmMain::mnuFileOpen_Click);
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuImport = mnuFile->addAction(QStringLiteral("インポート"), this, &frmMain::mnuImport_Click);
    mnuFileBar0 = separator(mnuFile);
    mnuFilePrint = mnuFile->addAction(QStringLiteral("印刷(&P)..."), this, &frmMain::mnuFilePrint_Click);
    mnuFileBar3 = separator(mnuFile);
    mnuFileBar5 = separator(mnuFile, false);
    mnuFileExit = mnuFile->addAction(QStringLiteral("終了(&X)"), this, &frmMain::mnuFileExit_Click);
    // Created disabled; nothing in the program enables them.
    mnuFileOpen->setEnabled(false);
    mnuImport->setEnabled(false);
    mnuFilePrint->setEnabled(false);

    mnuView = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    mnuView->setObjectName("mnuView");
    mnuSample = mnuView->addAction(QStringLiteral("問題選択"), this, &frmMain::mnuSample_Click);
    mnuSeiseki = mnuView->addAction(QStringLiteral("成績一覧表"), this, &frmMain::mnuSeiseki_Click);

    mnuHelp = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelp->setObjectName("mnuHelp");
    mnuHelpContents = mnuHelp->addAction(QStringLiteral("目次(&C)"), this, &frmMain::mnuHelpContents_Click);
    mnuHelpBar0 = separator(mnuHelp);
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), this, &frmMain::mnuHelpAbout_Click);

    const std::pair<QAction*, const char*> names[]
        = {{mnuFileOpen, "mnuFileOpen"},         {mnuImport, "mnuImport"},     {mnuFileBar0, "mnuFileBar0"},
           {mnuFilePrint, "mnuFilePrint"},       {mnuFileBar3, "mnuFileBar3"}, {mnuFileBar5, "mnuFileBar5"},
           {mnuFileExit, "mnuFileExit"},         {mnuSample, "mnuSample"},     {mnuSeiseki, "mnuSeiseki"},
           {mnuHelpContents, "mnuHelpContents"}, {mnuHelpBar0, "mnuHelpBar0"}, {mnuHelpAbout, "mnuHelpAbout"}};
    for (const auto& [action, name] : names)
        action->setObjectName(name);

    CommonDialog1 = new CommonDialog(this);
    CommonDialog1->setObjectName("CommonDialog1");
}

QSettings* frmMain::openSettings(QObject* parent)
{
    // $XDG_CONFIG_HOME/Cardeno/Cardeno.conf, in INI form.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/")
        + QString::fromUtf8(ApplicationTitle) + QStringLiteral("/") + QString::fromUtf8(ApplicationTitle)
        + QStringLiteral(".conf");
    auto* settings = new QSettings(path, QSettings::IniFormat, parent);
    settings->beginGroup(QStringLiteral("Settings"));
    return settings;
}

void frmMain::Form_Load(QWidget* splash)
{
    std::unique_ptr<QSettings> settings(openSettings());
    for (std::size_t i = 0; i < Placements.size(); ++i)
        m_loadedTwips[i] = readPlacement(*settings, Placements[i]);
    const QRect placed = reachablePlacement(
        QRect(twips(m_loadedTwips[0]), twips(m_loadedTwips[1]), twips(m_loadedTwips[2]), twips(m_loadedTwips[3])));
    m_placedPixels = {placed.x(), placed.y(), placed.width(), placed.height()};
    m_outerSize = placed.size();
    move(placed.topLeft());
    applyOuterSize();
    if (splash)
        splash->close();
}

void frmMain::applyOuterSize()
{
    // The stored size is that of the outer frame; resize() sets the inside.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(m_outerSize - frame);
}

bool frmMain::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // The frame's size is known only once the window manager has framed the
    // window; then the stored outer size is applied again, once.
    if (m_outerSize.isValid()
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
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

void frmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload()
{
    if (!isMinimized()) {
        std::unique_ptr<QSettings> settings(openSettings());
        const QRect outer = frameGeometry();
        const std::array<int, 4> pixels{outer.x(), outer.y(), outer.width(), outer.height()};
        for (std::size_t i = 0; i < Placements.size(); ++i) {
            // A value the window still shows as the load placed it is kept as
            // stored, finer than a pixel, and off screen if it was.
            const float value
                = m_placedPixels[i] == pixels[i] ? m_loadedTwips[i] : static_cast<float>(toTwips(pixels[i]));
            settings->setValue(Placements[i].key, QString::number(static_cast<double>(value), 'g', 7));
        }
    }
    // The program ends here; other windows go without their own close handling.
    QApplication::exit(0);
}

void frmMain::mnuFileExit_Click() { close(); }

void frmMain::mnuFilePrint_Click() {}

void frmMain::mnuFileOpen_Click()
{
    // Modal, with no owner window.
    file dialog(m_drillState);
    dialog.exec();
}

void frmMain::mnuImport_Click()
{
    // Not waited for; while it is open, asking again shows the same window.
    static QPointer<Form3> importWindow;
    if (!importWindow)
        importWindow = new Form3;
    importWindow->show();
    importWindow->raise();
    importWindow->activateWindow();
}

void frmMain::mnuSample_Click()
{
    // Returns once the chooser and every window opened from it have closed.
    Dialog dialog(m_drillState, this);
    dialog.exec();
    // Back to this window, also where no window manager hands the activation back.
    activateWindow();
}

void frmMain::mnuSeiseki_Click()
{
    // Returns once the score window has been closed.
    seiseki window(this);
    window.Form_Load();
    window.exec();
}

void frmMain::mnuHelpContents_Click()
{
    // The directory is joined without looking at how it ends.
    CommonDialog1->HelpFile = QString::fromStdString(helpDirectory()) + QStringLiteral("/Cardeno.hlp");
    CommonDialog1->HelpCommand = CommonDialog::cdlHelpContents;
    CommonDialog1->ShowHelp();
}

void frmMain::mnuHelpAbout_Click()
{
    // Modal over the main window until it is closed.
    frmAbout about(this);
    about.exec();
}
