#include "choose/Form3.h"

#include "choose/TextImport.h"
#include "platform/CentreOnScreen.h"
#include "platform/Controls.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/FitText.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Failures listed below the message; more would not fit on the screen.
constexpr std::size_t FailureLinesShown = 10;

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

Form3::Form3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("Form3");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("インポート"));
    // Sizable; the controls keep their places (no layout).
    resize(twipsSize(8220, 3885));

    Frame1 = place(new QGroupBox(QStringLiteral("インポート元　（From）"), this), "Frame1",
                   twipsRect(240, 120, 3135, 3495));
    Drive1 = place(new DriveListBox(Frame1), "Drive1", twipsRect(240, 360, 1575, 300));
    Dir1 = place(new DirListBox(Frame1), "Dir1", twipsRect(240, 960, 2415, 930));
    File1 = place(new FileListBox(Frame1), "File1", twipsRect(240, 2160, 2415, 1170));
    File1->setPattern(QStringLiteral("*.txt"));

    file2
        = place(new QGroupBox(QStringLiteral("インポート先　（To）"), this), "file2", twipsRect(3600, 120, 3135, 3495));
    Drive2 = place(new DriveListBox(file2), "Drive2", twipsRect(360, 360, 1575, 300));
    Dir2 = place(new DirListBox(file2), "Dir2", twipsRect(360, 960, 2535, 930));
    Label1 = place(new QLabel(QStringLiteral("ファイル名："), file2), "Label1", twipsRect(120, 2160, 975, 255));
    Text1 = place(new QLineEdit(file2), "Text1", twipsRect(1440, 2160, 1455, 270));
    Label2 = place(new QLabel(QStringLiteral("ファイルの種類："), file2), "Label2", twipsRect(120, 2640, 1335, 255));
    Text2 = place(new QLineEdit(QStringLiteral("CDQ"), file2), "Text2", twipsRect(1440, 2640, 1455, 270));
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    for (QLabel* label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        fitCaption(label);
    }

    Command1 = place(new QPushButton(QStringLiteral("OK"), this), "Command1", twipsRect(6960, 480, 1095, 495));
    Command2 = place(new QPushButton(QStringLiteral("キャンセル"), this), "Command2", twipsRect(6960, 1200, 1095, 495));
    // Neither is the default or the cancel button.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    // The lists have no caption of their own; name them for screen readers.
    Drive1->setAccessibleName(QStringLiteral("インポート元のドライブ"));
    Dir1->setAccessibleName(QStringLiteral("インポート元のフォルダー"));
    File1->setAccessibleName(QStringLiteral("インポート元のファイル"));
    Drive2->setAccessibleName(QStringLiteral("インポート先のドライブ"));
    Dir2->setAccessibleName(QStringLiteral("インポート先のフォルダー"));

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, Drive2);
    setTabOrder(Drive2, Dir2);
    setTabOrder(Dir2, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, File1);
    setTabOrder(File1, Command1);
    setTabOrder(Command1, Command2);
    Drive1->setFocus();

    connect(Drive1, &DriveListBox::Change, this, &Form3::Drive1_Change);
    connect(Dir1, &DirListBox::Change, this, &Form3::Dir1_Change);
    connect(Drive2, &DriveListBox::Change, this, &Form3::Drive2_Change);
    connect(Dir2, &DirListBox::Change, this, &Form3::Dir2_Change);
    connect(File1, &FileListBox::Click, this, &Form3::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);

    centreOnScreen(this);
}

void Form3::Drive1_Change()
{
    // The target drive follows; its own handling runs to its end first.
    Drive2->setDrive(Drive1->Drive());
    // A drive that cannot be read: back to the previous one, silently.
    Dir1->followDrive(Drive1);
}

void Form3::Dir1_Change()
{
    File1->setPath(Dir1->Path());
    Dir2->setPath(Dir1->Path());
}

void Form3::Drive2_Change() { Dir2->followDrive(Drive2); }

void Form3::Dir2_Change() {}

void Form3::File1_Click() { Text1->setText(File1->FileName()); }

void Form3::Command1_Click()
{
    // With no file selected the source is the directory itself, which fails
    // to open like any other source that cannot be read.
    const QString source = Dir1->Path() + '/' + File1->FileName();
    const QString target = Dir2->Path() + '/' + Text1->text() + QStringLiteral(".cdq");
    const ImportResult result = importText(localPath(source), localPath(target));
    close();
    // The first failures, as the command line gives them, so the user can mend the text.
    if (result.failed())
        MsgBox(QString::fromStdString(importFailureMessage(result, FailureLinesShown)), vbOKOnly);
}

// Closes the window; the import is not run.
void Form3::Command2_Click() { close(); }
