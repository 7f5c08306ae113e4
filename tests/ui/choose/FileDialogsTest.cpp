/*
 * Drives the import window and the open-set dialog through synthetic clicks and key presses over a
 * temporary tree of scripted files, and checks their layout, focus order, how drive and folder
 * choices follow each other, and the bytes the import writes. init builds the tree, installs a
 * fake list of three volumes and makes a/src the working directory. cleanup deletes leftover
 * windows and restores the working directory before the volumes and files go away. The helpers
 * find a row by path or name, scroll it into view and click it, so each test acts as a user would.
 * The last test chains both windows: a text file is imported, then opened, ordered and drilled.
 */
#include "ui/choose/ImportWindow.h"
#include "ui/choose/OpenSetDialog.h"
#include "ui/choose/OrderChooser.h"

#include "core/drill/DrillState.h"
#include "core/exchange/TextImport.h"
#include "ui/app/MainWindow.h"
#include "ui/app/Startup.h"
#include "ui/drill/DrillWindow.h"
#include "ui/widgets/DirListBox.h"
#include "ui/widgets/DriveListBox.h"
#include "ui/widgets/FileListBox.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/Twips.h"
#include "ui/widgets/Volumes.h"

#include "ModalWindow.h"
#include "TempDir.h"
#include "TestProgramPlaces.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

// One six-line block; "語" is 8C EA in code page 932.
std::string block(const std::string& question, const std::string& end = "")
{
    // Each block is a "#" line, the question, the two bytes, a note, a source and a last line that
    // is empty unless end is given, all ending in CR LF; block("one") + block("two", "end") is a
    // two-question file whose second block carries the end line.
    return "#\r\n" + question + "\r\n\x8C\xEA\r\nnote\r\nsource\r\n" + end + "\r\n";
}

// Where a row of a list is on screen, scrolled into view as a user would.
QPoint rowCentre(QListWidget* list, int row)
{
    // Lays the items out first, so the rectangle asked for below is valid even before the list has
    // been painted.
    list->doItemsLayout();
    QListWidgetItem* item = list->item(row);
    // rowOf returns -1 for an unknown name, which lands here: every row's text and data is dumped
    // and the run stops, rather than clicking at a meaningless point and failing far from the
    // cause.
    if (!item) {
        for (int i = 0; i < list->count(); ++i)
            qWarning() << list->item(i)->text() << list->item(i)->data(Qt::UserRole);
        qFatal("no row %d", row);
    }
    // Scrolling first matters: a row outside the viewport has a rectangle outside it, and the
    // click would miss.
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
}

void clickRow(QListWidget* list, int row)
{
    // The point is in viewport coordinates, matching visualItemRect, so the click goes to the
    // viewport rather than to the list's frame.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

// Opens the directory of a row: a click to select it, then Enter. (A double
// click does the same, but synthetic double clicks are not always recognised.)
void openRow(QListWidget* list, int row)
{
    clickRow(list, row);
    QTest::keyClick(list->viewport(), Qt::Key_Return);
}

// Matches on pathAt rather than the shown text, so tests name folders by their full path; -1 when
// no row has it.
int rowOf(const DirListBox* list, const QString& path)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->pathAt(i) == path)
            return i;
    return -1;
}

// Matches the displayed text exactly; -1 when absent, which rowCentre turns into a fatal error.
int rowOf(const FileListBox* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name)
            return i;
    return -1;
}

// The user picks the next drive of a drop-down list with the keyboard.
void pickNextDrive(DriveListBox* drives)
{
    // The key goes to the drop-down itself, so it needs focus first; one Down moves from A to B,
    // or from B to the volume without medium.
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Down);
}

QStringList files(const QListWidget* list)
{
    // The shown names in list order, so a whole list can be compared at once.
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Notes every window of type W that shows up while it lives, and closes it
// again at once.
template <class W>
class CloseOnShow : public QObject
{
public:
    // Filters for the whole application, so windows shown anywhere, including inside a nested exec
    // loop, are seen.
    CloseOnShow() { qApp->installEventFilter(this); }
    ~CloseOnShow() override { qApp->removeEventFilter(this); }
    // Counts Show events of W, so a window shown twice counts twice.
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<W*>(object)) {
                ++shown;
                // Closing is queued for the event loop rather than done inside the Show event,
                // letting the show finish; returning false still lets the window receive the
                // event.
                QTimer::singleShot(0, w, &QWidget::close);
            }
        return false;
    }
};

} // namespace

// ImportWindow (the text import) and file (the open-set dialog) driven through their
// controls, over a fake volume list: A and B can be read, the third volume
// cannot (a drive without its medium). The process starts in A/src.
class FileDialogsTest : public QObject
{
    Q_OBJECT

private:
    // Created anew by init and released in cleanup, so each test starts on fresh files.
    std::optional<ScriptedTempDir> m_dir;
    QString m_a, m_b, m_gone, m_src, m_savedCwd;
    DrillState m_state;
    // Replaced in a test to change the volumes; reset in cleanup before the directory it points
    // into is removed.
    std::optional<Volumes::FakeForTesting> m_volumes;

    // Absolute path inside the temporary directory, joined with '/' as the lists report their
    // paths.
    QString at(const QString& name) const { return QString::fromStdString(m_dir->path()) + '/' + name; }
    std::string bytesAt(const QString& path) const { return readBytes(path.toStdString()); }

    // Runs the open-set dialog over the drill state, as the menu does, with
    // act(dialog) once it shows; false when it never showed.
    bool runOpenSetDialog(std::function<void(OpenSetDialog*)> act)
    {
        // The hook is armed before exec, because exec only returns once the dialog has closed, so
        // act must run from inside its loop.
        bool missed = false;
        whenShown<OpenSetDialog>(std::move(act), &missed);
        OpenSetDialog dialog(m_state);
        dialog.exec();
        return !missed;
    }

    ImportWindow* shownImportWindow()
    {
        // On the heap because OK and Cancel delete the window, which the tests watch through
        // QPointer; cleanup deletes any window still left.
        auto* form = new ImportWindow;
        form->show();
        form->activateWindow();
        // Focus and key tests need an active window, but a failure only warns, leaving the later
        // checks to report what went wrong.
        if (!QTest::qWaitForWindowActive(form))
            qWarning("the import window is not active");
        return form;
    }

private slots:
    void init()
    {
        m_dir.emplace();
        namespace fs = std::filesystem;
        // a/src holds the files the tests pick, a/out is an import target, and b/sets/deeper gives
        // B a nested folder.
        for (const char* d : {"a/src/sub", "a/out", "b/sets/deeper"})
            fs::create_directories(m_dir->file(d));
        writeBytes(m_dir->file("a/src/words.txt"), block("one") + block("two", "end"));
        // broken.txt stops two lines into its second block, for the failure path.
        writeBytes(m_dir->file("a/src/broken.txt"), block("one") + "#\r\nhalf\r\n");
        // Empty .cdq files suffice: the open tests only list, select and store their names.
        writeBytes(m_dir->file("a/src/set.cdq"), "");
        writeBytes(m_dir->file("a/src/sub/inner.txt"), block("inner", "end"));
        writeBytes(m_dir->file("b/sets/level.cdq"), "");
        m_a = at("a");
        m_b = at("b");
        // A path that is never created: the third volume has nothing behind it.
        m_gone = at("no medium");
        m_src = at("a/src");
        // The order matters: pickNextDrive steps from A to B, then to the missing volume.
        m_volumes.emplace(QList<Volume>{{m_a, "A"}, {m_b, "B"}, {m_gone, ""}});
        m_savedCwd = QDir::currentPath();
        // Both windows open on the current directory, so every test starts in a/src.
        QDir::setCurrent(m_src);
        m_state = DrillState{};
    }
    void cleanup()
    {
        // Windows a failed test left open are deleted here, before the files they show are
        // removed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ImportWindow*>(w) || qobject_cast<OpenSetDialog*>(w))
                delete w;
        QDir::setCurrent(m_savedCwd);
        m_volumes.reset();
        m_dir.reset();
    }

    // ---- ImportWindow ----

    void importWindowControlsAreInPlace()
    {
        ImportWindow form;
        QCOMPARE(form.windowTitle(), QStringLiteral("インポート"));
        // Expected sizes and rectangles are written in twips and turned into pixels by twipsSize
        // and twipsRect.
        QCOMPARE(form.size(), twipsSize(8220, 3885));
        struct Place
        {
            QWidget* control;
            QWidget* parent;
            QRect rect;
        };
        const Place places[] = {
            {form.sourceGroup, &form, twipsRect(240, 120, 3135, 3495)},
            {form.sourceDriveList, form.sourceGroup, twipsRect(240, 360, 1575, 300)},
            {form.sourceFolderList, form.sourceGroup, twipsRect(240, 960, 2415, 930)},
            {form.sourceFileList, form.sourceGroup, twipsRect(240, 2160, 2415, 1170)},
            {form.targetGroup, &form, twipsRect(3600, 120, 3135, 3495)},
            {form.targetDriveList, form.targetGroup, twipsRect(360, 360, 1575, 300)},
            {form.targetFolderList, form.targetGroup, twipsRect(360, 960, 2535, 930)},
            {form.targetNameCaption, form.targetGroup, twipsRect(120, 2160, 975, 255)},
            {form.targetNameBox, form.targetGroup, twipsRect(1440, 2160, 1455, 270)},
            {form.fileTypeCaption, form.targetGroup, twipsRect(120, 2640, 1335, 255)},
            {form.fileTypeBox, form.targetGroup, twipsRect(1440, 2640, 1455, 270)},
            {form.okButton, &form, twipsRect(6960, 480, 1095, 495)},
            {form.cancelButton, &form, twipsRect(6960, 1200, 1095, 495)},
        };
        for (const Place& p : places) {
            QCOMPARE(p.control->parentWidget(), p.parent);
            QCOMPARE(p.control->geometry(), p.rect);
        }
        QCOMPARE(form.sourceGroup->title(), QStringLiteral("インポート元　（From）"));
        QCOMPARE(form.targetGroup->title(), QStringLiteral("インポート先　（To）"));
        QCOMPARE(form.targetNameCaption->text(), QStringLiteral("ファイル名："));
        QCOMPARE(form.fileTypeCaption->text(), QStringLiteral("ファイルの種類："));
        QCOMPARE(form.targetNameBox->text(), QString());
        QCOMPARE(form.fileTypeBox->text(), QStringLiteral("CDQ"));
        QCOMPARE(form.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(form.cancelButton->text(), QStringLiteral("キャンセル"));
        // Neither button may react to Enter as the default.
        QVERIFY(!form.okButton->isDefault() && !form.okButton->autoDefault());
        QVERIFY(!form.cancelButton->isDefault() && !form.cancelButton->autoDefault());
    }

    void importWindowOpensOnTheCurrentDirectoryWithFocusOnTheSourceDrive()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        QCOMPARE(form->sourceDriveList->drive(), m_a);
        QCOMPARE(form->targetDriveList->drive(), m_a);
        QCOMPARE(form->sourceFolderList->path(), m_src);
        QCOMPARE(form->targetFolderList->path(), m_src);
        QCOMPARE(files(form->sourceFileList), (QStringList{"broken.txt", "words.txt"}));
        // Focus settles after activation, not at once, hence the retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->sourceDriveList));
        // The tab order of the designed form.
        const QList<QWidget*> order{form->sourceFolderList, form->targetDriveList, form->targetFolderList,
                                    form->targetNameBox,    form->fileTypeBox,     form->sourceFileList,
                                    form->okButton,         form->cancelButton,    form->sourceDriveList};
        // Each Tab goes to whatever has focus, walking the whole cycle back to the source drive
        // list.
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void importWindowSelectingASourceFileProposesItsFullName()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        clickRow(form->sourceFileList, rowOf(form->sourceFileList, "words.txt"));
        QCOMPARE(form->targetNameBox->text(), QStringLiteral("words.txt"));
    }

    void importWindowTargetDirectoryFollowsTheSourceButNotTheOtherWay()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        // Opening A in the target list moves only the target.
        openRow(form->targetFolderList, rowOf(form->targetFolderList, m_a));
        QCOMPARE(form->targetFolderList->path(), m_a);
        QCOMPARE(form->sourceFolderList->path(), m_src);

        // Opening a source folder drags the target folder along, whatever the target was.
        openRow(form->sourceFolderList, rowOf(form->sourceFolderList, at("a/src/sub")));
        QCOMPARE(form->sourceFolderList->path(), at("a/src/sub"));
        QCOMPARE(form->sourceFileList->path(), at("a/src/sub"));
        QCOMPARE(files(form->sourceFileList), QStringList{"inner.txt"});
        QCOMPARE(form->targetFolderList->path(), at("a/src/sub")); // the target chosen before is gone
    }

    void importWindowTargetDriveFollowsTheSourceDriveButNotTheOtherWay()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        // One Down on the source drives moves the source to B and the target drive follows; both
        // folder lists show B.
        pickNextDrive(form->sourceDriveList);
        QCOMPARE(form->sourceDriveList->drive(), m_b);
        QCOMPARE(form->targetDriveList->drive(), m_b);
        QCOMPARE(form->sourceFolderList->path(), m_b);
        QCOMPARE(form->targetFolderList->path(), m_b);
        QCOMPARE(form->sourceFileList->path(), m_b);

        form->targetDriveList->setFocus();
        // Moving the target drive back to A leaves the source on B.
        QTest::keyClick(form->targetDriveList, Qt::Key_Up);
        QCOMPARE(form->targetDriveList->drive(), m_a);
        QCOMPARE(form->targetFolderList->path(), m_src); // A's current directory
        QCOMPARE(form->sourceDriveList->drive(), m_b);
        QCOMPARE(form->sourceFolderList->path(), m_b);
    }

    void importWindowDriveWithoutMediumStepsBackSilently()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        pickNextDrive(form->sourceDriveList); // B
        openRow(form->sourceFolderList, rowOf(form->sourceFolderList, at("b/sets")));
        QCOMPARE(form->targetFolderList->path(), at("b/sets"));

        // The third volume cannot be read, so the source list falls back to B at index 1, with no
        // message.
        pickNextDrive(form->sourceDriveList); // the drive without medium
        QCOMPARE(form->sourceDriveList->drive(), m_b);
        QCOMPARE(form->sourceDriveList->currentIndex(), 1);
        QCOMPARE(form->targetDriveList->drive(), m_b);
        // Stepping back is a change to B, which shows B's current directory.
        QCOMPARE(form->sourceFolderList->path(), m_b);
        QCOMPARE(form->sourceFileList->path(), m_b);
        QCOMPARE(form->targetFolderList->path(), m_b);

        // The target drive list stepping onto the missing volume falls back to B in the same way.
        pickNextDrive(form->targetDriveList);
        QCOMPARE(form->targetDriveList->drive(), m_b);
        QCOMPARE(form->targetFolderList->path(), m_b);
        QCOMPARE(MessageBoxTesting::shown().size(), 0);
    }

    void importWindowOkImportsClosesAndSaysNothing()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        clickRow(form->sourceFileList, rowOf(form->sourceFileList, "words.txt"));
        // A then a/out: the target folder is chosen by two opens, up and then down.
        openRow(form->targetFolderList, rowOf(form->targetFolderList, m_a));
        openRow(form->targetFolderList, rowOf(form->targetFolderList, at("a/out")));
        QTest::mouseClick(form->okButton, Qt::LeftButton);
        // Right after the click the window is hidden or already gone; its deletion can come later,
        // hence the retry below.
        QVERIFY(form.isNull() || !form->isVisible());
        QTRY_VERIFY(form.isNull());
        QCOMPARE(MessageBoxTesting::shown().size(), 0);

        // Two blocks give 512 bytes, the second record starting at 256; the second field starts at
        // offset 52, just after 2 leading bytes and a 50-byte field, and holds the two bytes of
        // the first block's third line, padded with spaces.
        const std::string bytes = bytesAt(at("a/out/words.txt.cdq"));
        QCOMPARE(bytes.size(), std::size_t(512));
        QCOMPARE(bytes.substr(0, 5), std::string("\x01\x00one", 5));
        QCOMPARE(bytes.substr(52, 3), std::string("\x8C\xEA "));
        QCOMPARE(bytes.substr(256, 5), std::string("\x02\x00two", 5));
        QCOMPARE(bytes.substr(508, 4), std::string("0end"));
    }

    void importWindowTypedNameGetsCdqEvenWhenItHasIt()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        clickRow(form->sourceFileList, rowOf(form->sourceFileList, "words.txt"));
        form->targetNameBox->clear();
        QTest::keyClicks(form->targetNameBox, "mine.cdq");
        QTest::mouseClick(form->okButton, Qt::LeftButton);
        // The typed name already ends in .cdq and still gets the suffix, giving mine.cdq.cdq; no
        // target folder was opened, so it lands in a/src.
        QVERIFY(std::filesystem::exists(at("a/src/mine.cdq.cdq").toStdString()));
    }

    void importWindowFailureClosesTheWindowThenShowsOneMessage()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        clickRow(form->sourceFileList, rowOf(form->sourceFileList, "broken.txt"));
        QTest::mouseClick(form->okButton, Qt::LeftButton);
        QVERIFY(form.isNull() || !form->isVisible());
        // One message for the whole failure, shown after the window has gone.
        const auto shown = MessageBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        // The fixed sentence first, then the failure as the command line words it.
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("ファイルを読み込めません。\n")), qPrintable(shown[0].text));
        QVERIFY2(shown[0].text.contains(QStringLiteral("ブロック 2 の途中でファイルが終わっています")),
                 qPrintable(shown[0].text));
        QCOMPARE(shown[0].kind, MessageKind::Tell);
        QCOMPARE(shown[0].title, QStringLiteral("Cardeno")); // the application title
        // The block cut short is written with its missing lines empty.
        const std::string bytes = bytesAt(at("a/src/broken.txt.cdq"));
        QCOMPARE(bytes.size(), std::size_t(512));
        // In the second record the first field is at 258, 2 bytes after 256: "half" padded to 50
        // bytes, then a next field of 50 spaces.
        QCOMPARE(bytes.substr(258, 50), "half" + std::string(46, ' '));
        QCOMPARE(bytes.substr(308, 50), std::string(50, ' '));
    }

    void importWindowWithoutASelectedFileCreatesAnEmptyTargetAndTellsTheUser()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        QTest::mouseClick(form->okButton, Qt::LeftButton);
        // With nothing selected the import fails and says so once, yet still leaves the empty
        // target behind.
        QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
        // With the name box empty the target is named ".cdq".
        QVERIFY(std::filesystem::exists(at("a/src/.cdq").toStdString()));
        QCOMPARE(std::filesystem::file_size(at("a/src/.cdq").toStdString()), std::uintmax_t(0));
    }

    void importWindowCancelClosesWithoutImporting()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        clickRow(form->sourceFileList, rowOf(form->sourceFileList, "words.txt"));
        QTest::mouseClick(form->cancelButton, Qt::LeftButton);
        QTRY_VERIFY(form.isNull());
        // Cancel must write no target file.
        QVERIFY(!std::filesystem::exists(at("a/src/words.txt.cdq").toStdString()));
        QCOMPARE(MessageBoxTesting::shown().size(), 0);
    }

    void importWindowMenuShowsOneWindowWithoutWaiting()
    {
        MainWindow main;
        main.openImportWindow(); // returns at once: the window is not modal
        ImportWindow* first = visibleWindow<ImportWindow>();
        QVERIFY(first);
        QVERIFY(!first->isModal());
        // A second call opens no second window and keeps the first one on screen.
        main.openImportWindow();
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<ImportWindow*>(w) && w->isVisible() ? 1 : 0;
        QCOMPARE(count, 1);
        QCOMPARE(visibleWindow<ImportWindow>(), first);
        // The entry itself stays disabled in the menu.
        QVERIFY(!main.importAction->isEnabled());
        first->close();
    }

    // ---- file ----

    void fileControlsAreInPlace()
    {
        OpenSetDialog dialog(m_state);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ファイルを開く"));
        // Sizes and rectangles are again in twips, converted by twipsSize and twipsRect.
        QCOMPARE(dialog.size(), twipsSize(5550, 4995));
        const std::pair<QWidget*, QRect> places[] = {
            {dialog.driveList, twipsRect(120, 120, 1815, 300)},
            {dialog.folderList, twipsRect(120, 600, 3615, 930)},
            {dialog.fileList, twipsRect(120, 1920, 3615, 1710)},
            {dialog.fileNameCaption, twipsRect(120, 3960, 975, 255)},
            {dialog.fileNameBox, twipsRect(1560, 3960, 2535, 270)},
            {dialog.fileTypeCaption, twipsRect(120, 4440, 1335, 255)},
            {dialog.fileTypeBox, twipsRect(1560, 4440, 2535, 270)},
            {dialog.okButton, twipsRect(4320, 600, 1095, 375)},
            {dialog.cancelButton, twipsRect(4320, 1200, 1095, 375)},
        };
        for (const auto& [control, rect] : places)
            QCOMPARE(control->geometry(), rect);
        QCOMPARE(dialog.fileNameCaption->text(), QStringLiteral("ファイル名："));
        QCOMPARE(dialog.fileTypeCaption->text(), QStringLiteral("ファイルの種類："));
        QCOMPARE(dialog.fileTypeBox->text(), QStringLiteral("CDQ"));
        QCOMPARE(dialog.fileNameBox->text(), QString());
        QCOMPARE(dialog.cancelButton->text(), QStringLiteral("キャンセル"));
        QCOMPARE(dialog.folderList->path(), m_src);
        QCOMPARE(dialog.driveList->drive(), m_a);
        // Only .cdq files are listed: the two .txt files of a/src do not appear.
        QCOMPARE(files(dialog.fileList), QStringList{"set.cdq"});
    }

    void fileOpensWithFocusOnTheDirectoryListAndIgnoresEsc()
    {
        bool missed = false;
        QStringList focusOrder;
        bool stillOpen = false;
        whenShown<OpenSetDialog>(
            [&](OpenSetDialog* dialog) {
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->folderList));
                // Seven Tabs visit every other control once and come back to the folder list.
                for (int i = 0; i < 7; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    focusOrder << QApplication::focusWidget()->objectName();
                }
                // Escape must leave the dialog open, so the hook closes it itself afterwards.
                QTest::keyClick(dialog, Qt::Key_Escape);
                stillOpen = dialog->isVisible();
                dialog->close();
            },
            &missed);
        MainWindow main;
        // openSet returns only after the hook has closed the dialog, so the checks below see its
        // results.
        main.openSet();
        QVERIFY(!missed);
        QVERIFY(stillOpen);
        QCOMPARE(focusOrder,
                 (QStringList{"fileList", "okButton", "cancelButton", "driveList", "fileNameBox", "fileTypeBox",
                              "folderList"}));
        // Read after the dialog has closed.
        QVERIFY(!main.openSetAction->isEnabled());
    }

    void fileOkStoresTheSetAndShowsTheOrderChooser()
    {
        // Closes the order chooser that OK opens, so the test goes on without it.
        CloseOnShow<OrderChooser> order;
        QVERIFY(runOpenSetDialog([&](OpenSetDialog* dialog) {
            clickRow(dialog->fileList, 0);
            QCOMPARE(dialog->fileNameBox->text(), QStringLiteral("set.cdq"));
            QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        }));
        QCOMPARE(order.shown, 1);
        const auto& state = m_state;
        QCOMPARE(QString::fromStdString(state.directory), m_src);
        // The name is stored padded to 50: 7 characters of set.cdq plus 43 spaces.
        QCOMPARE(state.paddedFileName, "set.cdq" + std::string(43, ' '));
        QCOMPARE(QString::fromStdString(state.currentSetPath()), at("a/src/set.cdq"));
    }

    void fileNameStaysWhenAnotherDirectoryIsOpenedAndIsCutAt50()
    {
        CloseOnShow<OrderChooser> order;
        QVERIFY(runOpenSetDialog([&](OpenSetDialog* dialog) {
            clickRow(dialog->fileList, 0);
            openRow(dialog->folderList, rowOf(dialog->folderList, at("a/src/sub")));
            QCOMPARE(dialog->fileList->count(), 0);
            QCOMPARE(dialog->fileNameBox->text(), QStringLiteral("set.cdq"));
            // Typed after the kept name: 7 + 50 = 57 characters, cut to 50, which leaves 43 x's.
            QTest::keyClicks(dialog->fileNameBox, QString(50, 'x'));
            QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        }));
        const auto& state = m_state;
        QCOMPARE(QString::fromStdString(state.directory), at("a/src/sub"));
        QCOMPARE(state.paddedFileName, "set.cdq" + std::string(43, 'x'));
    }

    void fileRootDirectoryGivesADoubledSeparator()
    {
        // A single root volume; row 0 of its folder list is the root itself.
        m_volumes.emplace(QList<Volume>{{"/", ""}});
        CloseOnShow<OrderChooser> order;
        QVERIFY(runOpenSetDialog([&](OpenSetDialog* dialog) {
            openRow(dialog->folderList, 0);
            QCOMPARE(dialog->folderList->path(), QStringLiteral("/"));
            QTest::keyClicks(dialog->fileNameBox, "x.cdq");
            QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        }));
        // Directory "/" plus a separator plus the name gives the doubled slash.
        QCOMPARE(m_state.currentSetPath(), std::string("//x.cdq"));
    }

    void fileCancelAndCloseBoxChangeNothing()
    {
        auto& state = m_state;
        state.directory = "/before";
        // setFileName pads too: 10 characters plus 40 spaces, as compared below.
        state.setFileName("before.cdq");
        // Once with Cancel and once closing the window directly; a new CloseOnShow each pass
        // counts only that pass.
        for (const bool useCancel : {true, false}) {
            CloseOnShow<OrderChooser> order;
            QVERIFY(runOpenSetDialog([&](OpenSetDialog* dialog) {
                clickRow(dialog->fileList, 0);
                if (useCancel)
                    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
                else
                    dialog->close();
            }));
            QCOMPARE(order.shown, 0);
            QCOMPARE(state.directory, std::string("/before"));
            QCOMPARE(state.paddedFileName, "before.cdq" + std::string(40, ' '));
        }
    }

    void fileDriveWithoutMediumStepsBackSilently()
    {
        // Shown without exec, so the test drives it directly rather than through a hook.
        OpenSetDialog dialog(m_state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        pickNextDrive(dialog.driveList);
        QCOMPARE(dialog.driveList->drive(), m_b);
        QCOMPARE(dialog.folderList->path(), m_b);
        openRow(dialog.folderList, rowOf(dialog.folderList, at("b/sets")));
        QCOMPARE(files(dialog.fileList), QStringList{"level.cdq"});

        // The missing volume again: back to B at index 1, B's folder shown, and nothing said.
        pickNextDrive(dialog.driveList);
        QCOMPARE(dialog.driveList->drive(), m_b);
        QCOMPARE(dialog.driveList->currentIndex(), 1);
        QCOMPARE(dialog.folderList->path(), m_b);
        QCOMPARE(dialog.fileList->path(), m_b);
        QCOMPARE(MessageBoxTesting::shown().size(), 0);
    }

    // ---- from text to drill ----

    void importedSetIsDrilledThroughTheOpenDialog()
    {
        QPointer<ImportWindow> form = shownImportWindow();
        clickRow(form->sourceFileList, rowOf(form->sourceFileList, "words.txt"));
        QTest::mouseClick(form->okButton, Qt::LeftButton);
        // The import target lands in a/src, the folder the window opened on, as words.txt.cdq.
        QCOMPARE(MessageBoxTesting::takeShown().size(), 0);

        QString question, count;
        QVERIFY(runOpenSetDialog([&](OpenSetDialog* dialog) {
            // Each hook is armed inside the previous one, before the click that opens the next
            // window, so it acts while that window is up.
            whenShown<OrderChooser>([&](OrderChooser* order) {
                whenShown<DrillWindow>([&](DrillWindow* drill) {
                    question = drill->questionBox->toPlainText();
                    count = drill->questionCountBox->text();
                    drill->close();
                });
                QTest::mouseClick(order->fileOrderButton, Qt::LeftButton);
            });
            clickRow(dialog->fileList, rowOf(dialog->fileList, "words.txt.cdq"));
            QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        }));
        QCOMPARE(question.trimmed(), QStringLiteral("one"));
        // Two questions in the imported set, one per block.
        QCOMPARE(count, QStringLiteral("2"));
    }
};

QTEST_MAIN(FileDialogsTest)
#include "FileDialogsTest.moc"
