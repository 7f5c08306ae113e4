#pragma once

#include <QListWidget>

// The file list: the files of one directory whose names match the pattern
// (patterns separated by ";", letter case ignored), sorted by name. Click is
// emitted when the user selects a file. After a new path or pattern no file
// is selected.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    // Starts at the current directory of the process, pattern "*.*".
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Fails, and changes nothing, when the directory cannot be read.
    bool setPath(const QString& path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);

    // The selected file's name without directory; empty when none is selected.
    QString fileName() const;
    int listIndex() const { return currentRow(); }
    void setListIndex(int index);

signals:
    void fileClicked();

private:
    void fill();

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};
