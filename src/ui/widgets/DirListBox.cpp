/*
 * Shows a directory path as a tree in a plain list. fill builds one row for each ancestor from the
 * drive root down to m_path, then one row for each subdirectory. Each row carries its full path
 * and nesting level in item data roles. The delegate reads the level to indent the row, and
 * activating a row feeds its stored path back into setPath. setPath refills and emits changed only
 * when the cleaned path differs.
 */
#include "ui/widgets/DirListBox.h"

#include "ui/widgets/DriveListBox.h"
#include "ui/widgets/Volumes.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Item data roles: PathRole holds a row's full directory path, LevelRole its depth, 0 for the root
// row.
constexpr int PathRole = Qt::UserRole;
constexpr int LevelRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8; // pixels

// Draws each row moved in by its level, so the folders form a tree.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem moved(option);
        // Only the left edge of the drawing rectangle moves, so the selection highlight starts at
        // the indent too; level 2 moves it 16 pixels.
        moved.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, moved, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The hint widens by the same indent so an indented name is not clipped.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex& index) { return index.data(LevelRole).toInt() * IndentPerLevel; }
};

} // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    m_path = Volumes::cleanPath(QDir::currentPath());
    fill();
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(PathRole).toString()); });
}

bool DirListBox::setPath(const QString& path)
{
    const QString p = Volumes::cleanPath(path);
    // An unreadable path leaves m_path and the rows untouched and reports failure.
    if (!Volumes::canRead(p))
        return false;
    // The same path after cleaning means no refill and no changed signal, yet it still counts as
    // success.
    if (p == m_path)
        return true;
    m_path = p;
    fill();
    emit changed();
    return true;
}

bool DirListBox::showDrive(const QString& drive) { return setPath(Volumes::currentDirectory(drive)); }

void DirListBox::followDrive(DriveListBox* drives)
{
    // When the chosen drive cannot be shown, the drive list is put back on the drive of the path
    // still shown.
    if (!showDrive(drives->drive()))
        drives->setDrive(m_path);
}

QString DirListBox::pathAt(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(PathRole).toString() : QString();
}

void DirListBox::fill()
{
    // Signals stay blocked through clear and setCurrentRow, so a rebuild emits no selection or
    // activation signals.
    const QSignalBlocker blocker(this);
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the drive's root down to the current directory.
    QString root = Volumes::driveOf(m_path);
    // A path without a drive root falls back to "/" as the top of the chain.
    if (root.isEmpty())
        root = QStringLiteral("/");
    QStringList chain{root};
    const QString rest = m_path.mid(root.size());
    QString at = root;
    // Example: root "/" and m_path "/usr/lib" give the chain "/", "/usr", "/usr/lib"; the endsWith
    // check avoids a doubled slash after a root that already ends with one.
    for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
        at = at.endsWith('/') ? at + part : at + '/' + part;
        chain.append(at);
    }
    int level = 0;
    for (const QString& dir : chain) {
        // The root row shows its whole path; every deeper row shows only its last component.
        const QString name = level == 0 ? dir : dir.section('/', -1);
        auto* item = new QListWidgetItem(open, name, this);
        item->setData(PathRole, dir);
        item->setData(LevelRole, level);
        ++level;
    }
    // The last chain row is the current directory, and it is selected once the subdirectories are
    // added.
    const int current = count() - 1;

    const QDir dir(m_path);
    // Level already counts one past the chain, so subdirectories sit one level below the current
    // directory; they are sorted by name ignoring case, without "." and "..".
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, name, this);
        item->setData(PathRole, dir.absoluteFilePath(name));
        item->setData(LevelRole, level);
    }
    setCurrentRow(current);
}
