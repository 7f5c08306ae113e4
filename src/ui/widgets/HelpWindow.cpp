/*
 * Keeps one help window at a time. showPage creates it when the static pointer is null, opens the
 * page as the contents page and brings the window forward. The window deletes itself on close,
 * which nulls the QPointer, so the next request makes a new one. The back and forward actions
 * follow the browser's history, and each source change renames the window from the page title.
 */
#include "ui/widgets/HelpWindow.h"

#include "core/system/AppInfo.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QPointer<HelpWindow>& current()
{
    // A function-local static, so the pointer exists before first use; QPointer clears itself when
    // the window is deleted.
    static QPointer<HelpWindow> viewer;
    return viewer;
}

QString helpTitle() { return QString::fromUtf8(ApplicationTitle) + QStringLiteral(" ヘルプ"); }
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("HelpViewer");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 620);

    toolBar = new QToolBar(this);
    toolBar->setObjectName("toolBar");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actContents = toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("目次(&C)"));
    actBack = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("戻る(&B)"));
    actForward = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("進む(&F)"));
    actContents->setObjectName("actContents");
    actBack->setObjectName("actBack");
    actForward->setObjectName("actForward");
    actBack->setShortcut(QKeySequence::Back);
    actForward->setShortcut(QKeySequence::Forward);
    actBack->setEnabled(false);
    actForward->setEnabled(false);

    browser = new QTextBrowser(this);
    browser->setObjectName("browser");
    // Links to the web go to the desktop's browser; pages of the help stay here.
    browser->setOpenExternalLinks(true);
    browser->setAccessibleName(helpTitle());
    browser->document()->setDocumentMargin(12);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(browser);

    connect(actContents, &QAction::triggered, this, &HelpWindow::showContents);
    connect(actBack, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(actForward, &QAction::triggered, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::backwardAvailable, actBack, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, actForward, &QAction::setEnabled);
    connect(browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);
}

HelpWindow* HelpWindow::showPage(const QString& path)
{
    auto& viewer = current();
    // A window that is already open is reused, and its contents page is replaced by path.
    if (!viewer)
        viewer = new HelpWindow;
    viewer->open(path);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void HelpWindow::quit()
{
    if (auto& viewer = current())
        viewer->close();
}

HelpWindow* HelpWindow::instance() { return current(); }

void HelpWindow::open(const QString& path)
{
    // path becomes the page that the contents action returns to.
    m_contents = path;
    showContents();
}

void HelpWindow::showContents()
{
    const QFileInfo page(m_contents);
    // A missing or unreadable file gets an error page with the escaped path instead of an empty
    // browser. That page has no title element, so updateTitle names the window with the help title
    // alone.
    if (page.isFile() && page.isReadable()) {
        browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
        return;
    }
    browser->setHtml(QStringLiteral("<h2>%1</h2><p>ヘルプ ファイルを開けません。</p><p>%2</p>")
                         .arg(helpTitle().toHtmlEscaped(), m_contents.toHtmlEscaped()));
    updateTitle();
}

void HelpWindow::updateTitle()
{
    const QString page = browser->documentTitle();
    // Example: a page titled "Index" gives "Index - " followed by the help title. A title that
    // already starts with the help title is used as it is, and an empty one becomes the help
    // title.
    if (page.isEmpty() || page.startsWith(helpTitle()))
        setWindowTitle(page.isEmpty() ? helpTitle() : page);
    else
        setWindowTitle(page + QStringLiteral(" - ") + helpTitle());
}
