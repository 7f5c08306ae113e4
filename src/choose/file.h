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
// and a name box. "OK" stores SetDirectory and SetFileName, closes this
// window and then shows the order chooser modally, so exec() returns once the
// drill has ended. "キャンセル" and the close box change nothing. Use it
// modally and on the stack: `file dialog(state); dialog.exec();`.
class file : public QDialog
{
    Q_OBJECT
public:
    explicit file(DrillState& state, QWidget* parent = nullptr);

    DriveListBox* DrvList;
    DirListBox* DirList;
    FileListBox* FilList;
    QLabel* Label1;
    QLineEdit* Text1; // the set's file name, as typed or chosen
    QLabel* Label2;
    QLineEdit* Text2; // shows the file type only
    QPushButton* Command1;
    QPushButton* Command2;

    void DrvList_Change();
    void DirList_Change();
    void FilList_Click();
    void Command1_Click();
    void Command2_Click();

private:
    DrillState& m_state;
};
