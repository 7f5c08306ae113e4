#include "choose/file.h"

#include "choose/Form4.h"
#include "drill/DrillState.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/KeepOpenOnEscape.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

file::file(DrillState& state, QWidget* parent) : QDialog(parent, SizableWindowFlags), m_state(state)
{
    setObjectName("file");
    setWindowTitle(QStringLiteral("ファイルを開く"));
    // Sizable; the controls keep their places (no layout).
    resize(twipsSize(5550, 4995));

    DrvList = place(new DriveListBox(this), "DrvList", twipsRect(120, 120, 1815, 300));
    DirList = place(new DirListBox(this), "DirList", twipsRect(120, 600, 3615, 930));
    FilList = place(new FileListBox(this), "FilList", twipsRect(120, 1920, 3615, 1710));
    FilList->setPattern(QStringLiteral("*.cdq"));
    Label1 = fittedLabel(this, "Label1", twipsRect(120, 3960, 975, 255), QStringLiteral("ファイル名："));
    Text1 = place(new QLineEdit(this), "Text1", twipsRect(1560, 3960, 2535, 270));
    Label2 = fittedLabel(this, "Label2", twipsRect(120, 4440, 1335, 255), QStringLiteral("ファイルの種類："));
    Text2 = place(new QLineEdit(QStringLiteral("CDQ"), this), "Text2", twipsRect(1560, 4440, 2535, 270));
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Command1 = designButton(this, "Command1", twipsRect(4320, 600, 1095, 375), QStringLiteral("OK"));
    Command2 = designButton(this, "Command2", twipsRect(4320, 1200, 1095, 375), QStringLiteral("キャンセル"));
    // Neither is the default or the cancel button: Esc does not close the window.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    keepOpenOnEscape(this);

    DrvList->setAccessibleName(QStringLiteral("ドライブ"));
    DirList->setAccessibleName(QStringLiteral("フォルダー"));
    FilList->setAccessibleName(QStringLiteral("ファイル"));

    setTabOrder(DirList, FilList);
    setTabOrder(FilList, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, DrvList);
    setTabOrder(DrvList, Text1);
    setTabOrder(Text1, Text2);
    DirList->setFocus();

    connect(DrvList, &DriveListBox::Change, this, &file::DrvList_Change);
    connect(DirList, &DirListBox::Change, this, &file::DirList_Change);
    connect(FilList, &FileListBox::Click, this, &file::FilList_Click);
    connect(Command1, &QPushButton::clicked, this, &file::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &file::Command2_Click);

    centreOnScreen(this);
}

// A drive that cannot be read: back to the previous one, silently.
void file::DrvList_Change() { DirList->followDrive(DrvList); }

void file::DirList_Change() { FilList->setPath(DirList->Path()); }

void file::FilList_Click() { Text1->setText(FilList->FileName()); }

void file::Command1_Click()
{
    // The name is used as typed: an empty or missing one is the drill's to report.
    DrillState& state = m_state;
    state.SetDirectory = DirList->Path().toStdString();
    state.setSetFileName(Text1->text().toStdString());
    // Closed before the order chooser shows; exec() returns when it has closed.
    accept();
    Form4 order(state, parentWidget());
    order.exec();
}

void file::Command2_Click() { reject(); }
