/*
 * Keeps a combo box of volume roots, each item's data holding its root, in step with m_drive.
 * showDrive moves the visible item with signals blocked, so only setDrive's own emit reports a
 * change.
 */
#include "ui/widgets/DriveListBox.h"

#include "ui/widgets/Volumes.h"

#include <QDir>
#include <QSignalBlocker>

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    for (const Volume& v : Volumes::list())
        addItem(v.label.isEmpty() ? v.root : QStringLiteral("%1  [%2]").arg(v.root, v.label), v.root);
    m_drive = Volumes::driveOf(QDir::currentPath());
    if (m_drive.isEmpty() && count() > 0)
        m_drive = itemData(0).toString();
    showDrive();
    connect(this, &QComboBox::activated, this, [this](int index) { setDrive(itemData(index).toString()); });
}

void DriveListBox::setDrive(const QString& path)
{
    const QString drive = Volumes::driveOf(path);
    // An unknown or unchanged drive only resyncs the shown item.
    if (drive.isEmpty() || drive == m_drive) {
        showDrive();
        return;
    }
    m_drive = drive;
    showDrive();
    emit changed();
}

void DriveListBox::showDrive()
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(findData(m_drive));
}
