#include "ui/choose/ImportWindow.h"

#include "core/exchange/TextImport.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DirListBox.h"
#include "ui/widgets/DriveListBox.h"
#include "ui/widgets/FileListBox.h"
#include "ui/widgets/FitText.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/TabOrder.h"
#include "ui/widgets/Twips.h"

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

ImportWindow::ImportWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("ImportWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("インポート"));
    // Sizable; the controls keep their places (no layout).
    resize(twipsSize(8220, 3885));

    sourceGroup = place(new QGroupBox(QStringLiteral("インポート元　（From）"), this), "sourceGroup",
                        twipsRect(240, 120, 3135, 3495));
    sourceDriveList = place(new DriveListBox(sourceGroup), "sourceDriveList", twipsRect(240, 360, 1575, 300));
    sourceFolderList = place(new DirListBox(sourceGroup), "sourceFolderList", twipsRect(240, 960, 2415, 930));
    sourceFileList = place(new FileListBox(sourceGroup), "sourceFileList", twipsRect(240, 2160, 2415, 1170));
    sourceFileList->setPattern(QStringLiteral("*.txt"));

    targetGroup = place(new QGroupBox(QStringLiteral("インポート先　（To）"), this), "targetGroup",
                        twipsRect(3600, 120, 3135, 3495));
    targetDriveList = place(new DriveListBox(targetGroup), "targetDriveList", twipsRect(360, 360, 1575, 300));
    targetFolderList = place(new DirListBox(targetGroup), "targetFolderList", twipsRect(360, 960, 2535, 930));
    targetNameCaption = place(new QLabel(QStringLiteral("ファイル名："), targetGroup), "targetNameCaption",
                              twipsRect(120, 2160, 975, 255));
    targetNameBox = place(new QLineEdit(targetGroup), "targetNameBox", twipsRect(1440, 2160, 1455, 270));
    fileTypeCaption = place(new QLabel(QStringLiteral("ファイルの種類："), targetGroup), "fileTypeCaption",
                            twipsRect(120, 2640, 1335, 255));
    fileTypeBox
        = place(new QLineEdit(QStringLiteral("CDQ"), targetGroup), "fileTypeBox", twipsRect(1440, 2640, 1455, 270));
    targetNameCaption->setBuddy(targetNameBox);
    fileTypeCaption->setBuddy(fileTypeBox);
    for (QLabel* label : {targetNameCaption, fileTypeCaption}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        fitCaption(label);
    }

    okButton = place(new QPushButton(QStringLiteral("OK"), this), "okButton", twipsRect(6960, 480, 1095, 495));
    cancelButton
        = place(new QPushButton(QStringLiteral("キャンセル"), this), "cancelButton", twipsRect(6960, 1200, 1095, 495));
    // Neither is the default or the cancel button.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);

    // The lists have no caption of their own; name them for screen readers.
    sourceDriveList->setAccessibleName(QStringLiteral("インポート元のドライブ"));
    sourceFolderList->setAccessibleName(QStringLiteral("インポート元のフォルダー"));
    sourceFileList->setAccessibleName(QStringLiteral("インポート元のファイル"));
    targetDriveList->setAccessibleName(QStringLiteral("インポート先のドライブ"));
    targetFolderList->setAccessibleName(QStringLiteral("インポート先のフォルダー"));

    chainTabOrder({sourceDriveList, sourceFolderList, targetDriveList, targetFolderList, targetNameBox, fileTypeBox,
                   sourceFileList, okButton, cancelButton});
    sourceDriveList->setFocus();

    connect(sourceDriveList, &DriveListBox::changed, this, &ImportWindow::sourceDriveChanged);
    connect(sourceFolderList, &DirListBox::changed, this, &ImportWindow::sourceFolderChanged);
    connect(targetDriveList, &DriveListBox::changed, this, &ImportWindow::targetDriveChanged);
    connect(targetFolderList, &DirListBox::changed, this, &ImportWindow::targetFolderChanged);
    connect(sourceFileList, &FileListBox::fileClicked, this, &ImportWindow::sourceFileClicked);
    connect(okButton, &QPushButton::clicked, this, &ImportWindow::runImport);
    connect(cancelButton, &QPushButton::clicked, this, &ImportWindow::cancel);

    centreOnScreen(this);
}

void ImportWindow::sourceDriveChanged()
{
    // The target drive follows; its own handling runs to its end first.
    targetDriveList->setDrive(sourceDriveList->drive());
    // A drive that cannot be read: back to the previous one, silently.
    sourceFolderList->followDrive(sourceDriveList);
}

void ImportWindow::sourceFolderChanged()
{
    sourceFileList->setPath(sourceFolderList->path());
    targetFolderList->setPath(sourceFolderList->path());
}

void ImportWindow::targetDriveChanged() { targetFolderList->followDrive(targetDriveList); }

void ImportWindow::targetFolderChanged() {}

void ImportWindow::sourceFileClicked() { targetNameBox->setText(sourceFileList->fileName()); }

void ImportWindow::runImport()
{
    // With no file selected the source is the directory itself, which fails
    // to open like any other source that cannot be read.
    const QString source = sourceFolderList->path() + '/' + sourceFileList->fileName();
    const QString target = targetFolderList->path() + '/' + targetNameBox->text() + QStringLiteral(".cdq");
    const ImportResult result = importText(localPath(source), localPath(target));
    close();
    // The first failures, as the command line gives them, so the user can mend the text.
    if (result.failed())
        tell(QString::fromStdString(importFailureMessage(result, FailureLinesShown)));
}

// Closes the window; the import is not run.
void ImportWindow::cancel() { close(); }
