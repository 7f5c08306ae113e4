#pragma once

#include <QDialog>

class DirListBox;
class DriveListBox;
class FileListBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct DrillState;

// The open-set dialog: a drive list, a directory list, a "*.cdq" file list
// and a name box. "OK" stores directory and paddedFileName, closes this
// window and then shows the order chooser modally, so exec() returns once the
// drill has ended. "キャンセル" and the close box change nothing. Use it
// modally and on the stack: `OpenSetDialog dialog(state); dialog.exec();`.
class OpenSetDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OpenSetDialog(DrillState& state, QWidget* parent = nullptr);

    DriveListBox* driveList;
    DirListBox* folderList;
    FileListBox* fileList;
    QLabel* fileNameCaption;
    QLineEdit* fileNameBox; // the set's file name, as typed or chosen
    QLabel* fileTypeCaption;
    QLineEdit* fileTypeBox; // shows the file type only
    QPushButton* okButton;
    QPushButton* cancelButton;

    void driveChanged();
    void folderChanged();
    void fileClicked();
    void openChosenSet();
    void cancel();

private:
    DrillState& m_state;
};
