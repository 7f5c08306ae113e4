#pragma once

#include "drill/DrillState.h"

#include <QMainWindow>

#include <array>

class CommonDialog;
class QAction;
class QMdiArea;
class QMenu;
class QSettings;

// The main window: a multiple-document frame whose workspace stays empty,
// with the menu that leads to every feature.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // Restores the stored placement and closes the splash window, if any.
    void Form_Load(QWidget* splash = nullptr);

    // The settings store for the placement: INI file
    // $XDG_CONFIG_HOME/Cardeno/Cardeno.conf, group [Settings].
    static QSettings* openSettings(QObject* parent = nullptr);

    QMdiArea* workspace;

    QMenu* mnuFile;
    QAction* mnuFileOpen;
    QAction* mnuImport;
    QAction* mnuFileBar0;
    QAction* mnuFilePrint;
    QAction* mnuFileBar3;
    QAction* mnuFileBar5;
    QAction* mnuFileExit;
    QMenu* mnuView;
    QAction* mnuSample;
    QAction* mnuSeiseki;
    QMenu* mnuHelp;
    QAction* mnuHelpContents;
    QAction* mnuHelpBar0;
    QAction* mnuHelpAbout;

    // Invisible: opens the help.
    CommonDialog* CommonDialog1;

    // Menu handlers.
    void mnuFileOpen_Click();
    void mnuImport_Click();
    void mnuFilePrint_Click();
    void mnuFileExit_Click();
    void mnuSample_Click();
    void mnuSeiseki_Click();
    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Form_Unload();
    void applyOuterSize();

    // The stored outer size in pixels, until the frame's size is known.
    QSize m_outerSize;
    // The placement as read at load: left, top, width, height in twips.
    std::array<float, 4> m_loadedTwips{};
    // Where the load put the outer frame, in pixels: the stored placement, or
    // the fallback on the primary screen when that lies off every screen.
    std::array<int, 4> m_placedPixels{};
    // The drill state, handed to the windows that the menu opens; lives as
    // long as this window.
    DrillState m_drillState;
};
