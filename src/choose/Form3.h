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
class Form3 : public QWidget
{
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    QGroupBox* Frame1; // import source
    DriveListBox* Drive1;
    DirListBox* Dir1;
    FileListBox* File1;
    QGroupBox* file2; // import target
    DriveListBox* Drive2;
    DirListBox* Dir2;
    QLabel* Label1;
    QLineEdit* Text1; // the target's name without ".cdq"
    QLabel* Label2;
    QLineEdit* Text2; // shows the file type only
    QPushButton* Command1;
    QPushButton* Command2;

    void Drive1_Change();
    void Dir1_Change();
    void Drive2_Change();
    void Dir2_Change();
    void File1_Click();
    void Command1_Click();
    void Command2_Click();
};
