/*
 * Shows a directory tree as one flat, indented list. The list holds the chain of directories from
 * the drive's root down to the current path, each one level deeper than the last, and then that
 * path's subdirectories one level further in. Every row stores its full path under PathRole, so
 * activating any row moves there through setPath. setPath refills the list and emits Change only
 * when the path really changes.
 */
#include "platform/DirListBox.h"

#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QSignalBlocker>
#include <QStyle>

namespace {
constexpr int PathRole = Qt::UserRole;
constexpr int IndentPerLevel = 2; // spaces per level
} // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_path = Volumes::cleanPath(QDir::currentPath());
    fill();
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(PathRole).toString()); });
}

bool DirListBox::setPath(const QString& path)
{
    const QString p = Volumes::cleanPath(path);
    // An unreadable target leaves both the path and the list as they were, and the call reports
    // false.
    if (!Volumes::canRead(p))
        return false;
    // The same path again counts as success, but nothing is refilled and no Change is emitted.
    if (p == m_path)
        return true;
    m_path = p;
    fill();
    emit Change();
    return true;
}

bool DirListBox::showDrive(const QString& drive) { return setPath(Volumes::currentDirectory(drive)); }

QString DirListBox::pathAt(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(PathRole).toString() : QString();
}

void DirListBox::fill()
{
    // Blocking signals here means that clearing and re-adding rows fires no selection signals
    // while the list is rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the drive's root down to the current directory.
    QString root = Volumes::driveOf(m_path);
    if (root.isEmpty())
        root = QStringLiteral("/");
    QStringList chain{root};
    const QString rest = m_path.mid(root.size());
    QString at = root;
    for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
        // Each step builds the next prefix path, and a root that already ends in '/' gets no
        // second slash. With root "/" and path "/home/a" the chain is "/", "/home", "/home/a".
        at = at.endsWith('/') ? at + part : at + '/' + part;
        chain.append(at);
    }
    int level = 0;
    for (const QString& dir : chain) {
        const QString name = level == 0 ? dir : dir.section('/', -1);
        auto* item = new QListWidgetItem(open, QString(level * IndentPerLevel, ' ') + name, this);
        item->setData(PathRole, dir);
        ++level;
    }
    // The last chain row is the current directory. It is selected only after its subdirectory rows
    // have been added below it.
    const int current = count() - 1;

    const QDir dir(m_path);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, QString(level * IndentPerLevel, ' ') + name, this);
        item->setData(PathRole, dir.absoluteFilePath(name));
    }
    setCurrentRow(current);
}
