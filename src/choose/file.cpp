#include "choose/file.h"

#include "choose/Form4.h"
#include "drill/DrillState.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/FitText.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

file::file(DrillState& state, QWidget* parent)
    : QDialog(parent, SizableWindowFlags), m_state(state)
{
    setObjectName("file");
    setWindowTitle(QStringLiteral("ファイルを開く"));
    // Sizable; the controls keep their places (no layout).
    resize(twipsSize(5550, 4995));

    DrvList = place(new DriveListBox(this), "DrvList", twipsRect(120, 120, 1815, 300));
    DirList = place(new DirListBox(this), "DirList", twipsRect(120, 600, 3615, 930));
    FilList = place(new FileListBox(this), "FilList", twipsRect(120, 1920, 3615, 1710));
    FilList->setPattern(QStringLiteral("*.cdq"));
    Label1 = place(new QLabel(QStringLiteral("ファイル名："), this), "Label1", twipsRect(120, 3960, 975, 255));
    Text1 = place(new QLineEdit(this), "Text1", twipsRect(1560, 3960, 2535, 270));
    Label2 = place(new QLabel(QStringLiteral("ファイルの種類："), this), "Label2", twipsRect(120, 4440, 1335, 255));
    Text2 = place(new QLineEdit(QStringLiteral("CDQ"), this), "Text2", twipsRect(1560, 4440, 2535, 270));
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    for (QLabel* label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        fitCaption(label);
    }
    Command1 = place(new QPushButton(QStringLiteral("OK"), this), "Command1", twipsRect(4320, 600, 1095, 375));
    Command2 = place(new QPushButton(QStringLiteral("キャンセル"), this), "Command2", twipsRect(4320, 1200, 1095, 375));
    // Neither is the default or the cancel button.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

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

void file::DrvList_Change()
{
    // A drive that cannot be read: back to the previous one, silently. That
    // is itself a change and runs this handling again.
    if (!DirList->showDrive(DrvList->Drive()))
        DrvList->setDrive(DirList->Path());
}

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

void file::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Esc does not close the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
