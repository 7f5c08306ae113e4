#pragma once

#include <QWidget>

class DirListBox;
class DriveListBox;
class FileListBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The text import window: a source side (drive, directory and "*.txt" file
// lists) and a target side (drive and directory lists and a name box). The
// target side follows the source side, never the other way round. "OK" runs
// the import, closes the window and then reports a failure, if any, in one
// message. Shown without waiting; destroyed when it closes.
class ImportWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ImportWindow(QWidget* parent = nullptr);

    QGroupBox* sourceGroup; // import source
    DriveListBox* sourceDriveList;
    DirListBox* sourceFolderList;
    FileListBox* sourceFileList;
    QGroupBox* targetGroup; // import target
    DriveListBox* targetDriveList;
    DirListBox* targetFolderList;
    QLabel* targetNameCaption;
    QLineEdit* targetNameBox; // the target's name without ".cdq"
    QLabel* fileTypeCaption;
    QLineEdit* fileTypeBox; // shows the file type only
    QPushButton* okButton;
    QPushButton* cancelButton;

    void sourceDriveChanged();
    void sourceFolderChanged();
    void targetDriveChanged();
    void targetFolderChanged();
    void sourceFileClicked();
    void runImport();
    void cancel();
};
