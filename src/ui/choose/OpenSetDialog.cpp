/*
 * Lets the user pick a question-set file from drive, folder and "*.cdq" file lists, each list
 * refreshing the next: a drive change moves the folder list, a folder change refills the file
 * list, and a click on a file copies its name into the name box. OK writes the folder and the
 * typed name into the caller's drill state, closes the dialog and runs the order chooser on that
 * same state; Cancel leaves the state untouched.
 */
#include "ui/choose/OpenSetDialog.h"

#include "core/drill/DrillState.h"
#include "ui/choose/OrderChooser.h"
#include "ui/widgets/CentreOnScreen.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DirListBox.h"
#include "ui/widgets/DriveListBox.h"
#include "ui/widgets/FileListBox.h"
#include "ui/widgets/KeepOpenOnEscape.h"
#include "ui/widgets/TabOrder.h"
#include "ui/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Keeps a reference to the caller's drill state, so that state must outlive the dialog; MainWindow
// passes its own member, which does.
OpenSetDialog::OpenSetDialog(DrillState& state, QWidget* parent) : QDialog(parent, SizableWindowFlags), m_state(state)
{
    setObjectName("file");
    setWindowTitle(QStringLiteral("ファイルを開く"));
    // Sizable; the controls keep their places (no layout).
    resize(twipsSize(5550, 4995));

    driveList = place(new DriveListBox(this), "driveList", twipsRect(120, 120, 1815, 300));
    folderList = place(new DirListBox(this), "folderList", twipsRect(120, 600, 3615, 930));
    fileList = place(new FileListBox(this), "fileList", twipsRect(120, 1920, 3615, 1710));
    fileList->setPattern(QStringLiteral("*.cdq"));
    fileNameCaption
        = fittedLabel(this, "fileNameCaption", twipsRect(120, 3960, 975, 255), QStringLiteral("ファイル名："));
    fileNameBox = place(new QLineEdit(this), "fileNameBox", twipsRect(1560, 3960, 2535, 270));
    fileTypeCaption
        = fittedLabel(this, "fileTypeCaption", twipsRect(120, 4440, 1335, 255), QStringLiteral("ファイルの種類："));
    // Shows the file type only; openChosenSet never reads this box.
    fileTypeBox = place(new QLineEdit(QStringLiteral("CDQ"), this), "fileTypeBox", twipsRect(1560, 4440, 2535, 270));
    fileNameCaption->setBuddy(fileNameBox);
    fileTypeCaption->setBuddy(fileTypeBox);
    okButton = designButton(this, "okButton", twipsRect(4320, 600, 1095, 375), QStringLiteral("OK"));
    cancelButton = designButton(this, "cancelButton", twipsRect(4320, 1200, 1095, 375), QStringLiteral("キャンセル"));
    // Neither is the default or the cancel button: Esc does not close the window.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    keepOpenOnEscape(this);

    driveList->setAccessibleName(QStringLiteral("ドライブ"));
    folderList->setAccessibleName(QStringLiteral("フォルダー"));
    fileList->setAccessibleName(QStringLiteral("ファイル"));

    // Tab starts at the folder list, where focus is put, and reaches the drive list only after the
    // two buttons.
    chainTabOrder({folderList, fileList, okButton, cancelButton, driveList, fileNameBox, fileTypeBox});
    folderList->setFocus();

    connect(driveList, &DriveListBox::changed, this, &OpenSetDialog::driveChanged);
    connect(folderList, &DirListBox::changed, this, &OpenSetDialog::folderChanged);
    connect(fileList, &FileListBox::fileClicked, this, &OpenSetDialog::fileClicked);
    connect(okButton, &QPushButton::clicked, this, &OpenSetDialog::openChosenSet);
    connect(cancelButton, &QPushButton::clicked, this, &OpenSetDialog::cancel);

    centreOnScreen(this);
}

// A drive that cannot be read: back to the previous one, silently.
void OpenSetDialog::driveChanged() { folderList->followDrive(driveList); }

// The name box is not cleared, so a name clicked in another folder stays.
void OpenSetDialog::folderChanged() { fileList->setPath(folderList->path()); }

// OK reads the name box, not the list, so the user may still edit the name after clicking.
void OpenSetDialog::fileClicked() { fileNameBox->setText(fileList->fileName()); }

void OpenSetDialog::openChosenSet()
{
    // The name is used as typed: an empty or missing one is the drill's to report.
    DrillState& state = m_state;
    state.directory = folderList->path().toStdString();
    state.setFileName(fileNameBox->text().toStdString());
    // Closed before the order chooser shows; exec() returns when it has closed.
    accept();
    // Its parent is this dialog's parent; MainWindow::openSet gives none, so the order chooser
    // also opens without an owner.
    OrderChooser order(state, parentWidget());
    order.exec();
}

// Ends exec() as rejected; the drill state is left as it was.
void OpenSetDialog::cancel() { reject(); }
