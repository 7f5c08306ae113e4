/*
 * Lists the files in m_path that match m_pattern. setPath and setPattern refill only on a real
 * change. fill rebuilds the rows with signals blocked and leaves no row selected, so fileClicked
 * comes only from a later selection.
 */
#include "ui/widgets/FileListBox.h"

#include "ui/widgets/Volumes.h"

#include <QDir>
#include <QSignalBlocker>

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_path = Volumes::cleanPath(QDir::currentPath());
    fill();
    // Row -1 means the selection was cleared, which is no click.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit fileClicked();
    });
}

bool FileListBox::setPath(const QString& path)
{
    const QString p = Volumes::cleanPath(path);
    if (!Volumes::canRead(p))
        return false;
    if (p != m_path) {
        m_path = p;
        fill();
    }
    return true;
}

void FileListBox::setPattern(const QString& pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    fill();
}

QString FileListBox::fileName() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

void FileListBox::setListIndex(int index) { setCurrentRow(index); }

void FileListBox::fill()
{
    const QSignalBlocker blocker(this);
    clear();
    QDir dir(m_path);
    // Example: "*.txt;*.log" gives two name filters, and the empty part after a trailing ";" is
    // dropped.
    dir.setNameFilters(m_pattern.split(';', Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    addItems(dir.entryList());
    setCurrentRow(-1);
}
