#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QTextBrowser;
class QToolBar;

// The help window: the program's HTML help in a browser of its own, with
// back, forward and contents. Modeless and single: asking for help again
// brings the open window forward at the page asked for.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // Shows the window (made when needed) at the given page and returns
    // without waiting. A page that cannot be read is said so in the window.
    static HelpWindow* showPage(const QString& path);
    // Closes the window, if it is open.
    static void quit();
    // The open window, or null.
    static HelpWindow* instance();

    QToolBar* toolBar;
    QAction* actContents;
    QAction* actBack;
    QAction* actForward;
    QTextBrowser* browser;

private:
    explicit HelpWindow(QWidget* parent = nullptr);
    void open(const QString& path);
    void showContents();
    void updateTitle();

    QString m_contents;
};
