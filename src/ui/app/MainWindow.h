#pragma once

#include "core/drill/DrillState.h"

#include <QMainWindow>

#include <array>

class QAction;
class QMdiArea;
class QMenu;

// The main window: a multiple-document frame whose workspace stays empty,
// with the menu that leads to every feature.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Restores the stored placement and closes the splash window, if any.
    void restorePlacement(QWidget* splash = nullptr);

    QMdiArea* workspace;

    QMenu* fileMenu;
    QAction* openSetAction;
    QAction* importAction;
    QAction* separatorAfterImport;
    QAction* printAction;
    QAction* separatorAfterPrint;
    QAction* hiddenSeparator;
    QAction* exitAction;
    QMenu* viewMenu;
    QAction* chooseSetAction;
    QAction* scoreTableAction;
    // Check item: say each new question of a drill as it appears.
    QAction* speakEachQuestionAction;
    QAction* separatorBeforeReview;
    QAction* reviewAction;
    QAction* progressAction;
    QMenu* helpMenu;
    QAction* helpContentsAction;
    QAction* separatorBeforeAbout;
    QAction* aboutAction;

    // Menu handlers.
    void openSet();
    void openImportWindow();
    void print();
    void exitProgram();
    void chooseSet();
    void showScoreTable();
    void openReview();
    void openProgress();
    void showHelpContents();
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void savePlacement();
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
