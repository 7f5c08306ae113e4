#pragma once

#include <QListWidget>

class DriveListBox;

// The directory list: the directories from the drive's root down to the
// current one, then the current one's subdirectories. A double click (or
// Enter) opens a directory. Change is emitted whenever the path becomes
// another one; setting the path it already shows is no change.
class DirListBox : public QListWidget
{
    Q_OBJECT
public:
    // Starts at the current directory of the process.
    explicit DirListBox(QWidget* parent = nullptr);

    // No trailing "/" except for "/" itself.
    QString path() const { return m_path; }
    // Fails, and changes nothing, when the directory cannot be read.
    bool setPath(const QString& path);
    // Shows the drive's current directory (see Volumes::currentDirectory);
    // fails when it cannot be read, as for a drive without its medium.
    bool showDrive(const QString& drive);
    // The handling of a drive list's Change: shows the chosen drive. A drive
    // that cannot be read sets the drive list back, silently, to the drive
    // this list still shows; that is itself a change and comes here again.
    void followDrive(DriveListBox* drives);

    // The full path of the directory shown in a row.
    QString pathAt(int row) const;

signals:
    void changed();

private:
    void fill();

    QString m_path;
};
