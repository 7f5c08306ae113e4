/*
 * Drives the import window Form3 and the open-set dialog file through their real controls with
 * simulated mouse and keyboard input, checking layout, focus order, how the drive, directory and
 * file lists follow one another, and what is written or stored on OK, Cancel and failure. init
 * builds a fresh temporary tree with volumes a and b, fakes a third volume without its medium,
 * makes a/src the current directory and installs a message-box script; cleanup undoes these in
 * reverse and deletes leftover windows. Modal dialogs are driven by callbacks registered with
 * whenShown before exec, and CloseOnShow closes each Form4 they open. The last test chains import,
 * opening and drilling end to end.
 */
#include "choose/Form3.h"
#include "choose/Form4.h"
#include "choose/file.h"

#include "app/Module1.h"
#include "app/frmMain.h"
#include "choose/TextImport.h"
#include "drill/DrillState.h"
#include "drill/Form1.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/Volumes.h"

#include "ModalWindow.h"
#include "TempDir.h"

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
    // Six lines each ending in CR LF: "#", the question, the fixed two-byte line, "note", "source"
    // and the end line, empty unless given.
    return "#\r\n" + question + "\r\n\x8C\xEA\r\nnote\r\nsource\r\n" + end + "\r\n";
}

// Where a row of a list is on screen, scrolled into view as a user would.
QPoint rowCentre(QListWidget* list, int row)
{
    // Forces a layout pass so visualItemRect is valid even when the list has not been painted yet.
    list->doItemsLayout();
    QListWidgetItem* item = list->item(row);
    // A missing row dumps every row's text and UserRole data before aborting, so the log shows
    // what the list held.
    if (!item) {
        for (int i = 0; i < list->count(); ++i)
            qWarning() << list->item(i)->text() << list->item(i)->data(Qt::UserRole);
        qFatal("no row %d", row);
    }
    // A row out of view has a rectangle outside the viewport, where the click would miss, so it is
    // scrolled in first.
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
}

void clickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

// Opens the directory of a row: a click to select it, then Enter. (A double
// click does the same, but synthetic double clicks are not always recognised.)
void openRow(QListWidget* list, int row)
{
    clickRow(list, row);
    QTest::keyClick(list->viewport(), Qt::Key_Return);
}

// Compares full paths; -1 when none matches, which rowCentre then turns into a fatal error listing
// the rows.
int rowOf(const DirListBox* list, const QString& path)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->pathAt(i) == path)
            return i;
    return -1;
}

// Matches the displayed name, not a path, unlike the DirListBox overload.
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
    // Focus first so the key press reaches the list; Down moves to the next entry and changes the
    // drive as a user's choice would.
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Down);
}

QStringList files(const QListWidget* list)
{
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
    // Installed on the application, so it sees Show events of every object, including dialogs
    // created later inside exec.
    CloseOnShow() { qApp->installEventFilter(this); }
    ~CloseOnShow() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* w = qobject_cast<W*>(object)) {
                ++shown;
                // The close is queued with a zero-delay timer instead of called inside the Show
                // event, so the window finishes showing first; a window shown twice counts twice.
                QTimer::singleShot(0, w, &QWidget::close);
            }
        // Returning false lets every event go on to its target unchanged.
        return false;
    }
};

} // namespace

// Form3 (the text import) and file (the open-set dialog) driven through their
// controls, over a fake volume list: A and B can be read, the third volume
// cannot (a drive without its medium). The process starts in A/src.
class ImportWindowsTest : public QObject
{
    Q_OBJECT

private:
    // Recreated by each init and released last in cleanup, after the working directory no longer
    // points into it.
    std::unique_ptr<TempDir> m_dir;
    QString m_a, m_b, m_gone, m_src, m_savedCwd;
    DrillState m_state;
    // Held in optionals so init and cleanup decide exactly when the fake volume list and the
    // message-box script start and stop; a test may emplace a different volume list midway.
    std::optional<Volumes::FakeForTesting> m_volumes;
    std::optional<MsgBoxTesting::Script> m_boxes;

    // Absolute path of a name under the temporary directory, joined with '/'.
    QString at(const QString& name) const { return QString::fromStdString(m_dir->path()) + '/' + name; }
    std::string bytesAt(const QString& path) const { return readBytes(path.toStdString()); }

    // The form has no parent and is deleted either by closing itself or by cleanup; callers keep
    // it in a QPointer to tell when it is gone. Activation is awaited because the focus and key
    // tests need the window active; a timeout only warns.
    Form3* shownForm3()
    {
        auto* form = new Form3;
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            qWarning("Form3 not active");
        return form;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDir>();
        namespace fs = std::filesystem;
        // create_directories makes the parents too; a/out is an empty target, and sub and
        // sets/deeper give directory rows to open.
        for (const char* d : {"a/src/sub", "a/out", "b/sets/deeper"})
            fs::create_directories(m_dir->file(d));
        // words.txt holds two complete blocks and broken.txt one complete block followed by the
        // first two lines of another; the .cdq files are empty and only need to appear in file
        // lists.
        writeBytes(m_dir->file("a/src/words.txt"), block("one") + block("two", "end"));
        writeBytes(m_dir->file("a/src/broken.txt"), block("one") + "#\r\nhalf\r\n");
        writeBytes(m_dir->file("a/src/set.cdq"), "");
        writeBytes(m_dir->file("a/src/sub/inner.txt"), block("inner", "end"));
        writeBytes(m_dir->file("b/sets/level.cdq"), "");
        m_a = at("a");
        m_b = at("b");
        // This directory is never created, standing for the volume without its medium, and its
        // label is empty.
        m_gone = at("no medium");
        m_src = at("a/src");
        m_volumes.emplace(QList<Volume>{{m_a, "A"}, {m_b, "B"}, {m_gone, ""}});
        m_savedCwd = QDir::currentPath();
        // Must happen before any window exists, since the forms open on the current directory and
        // its drive.
        QDir::setCurrent(m_src);
        m_boxes.emplace();
        // A fresh state so the file dialog tests start from defaults and earlier tests' stored set
        // names do not leak in.
        m_state = DrillState{};
    }
    void cleanup()
    {
        // Windows are deleted while the fake volumes and the temporary tree still exist, and the
        // working directory is restored before the tree is removed.
        m_boxes.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Form3*>(w) || qobject_cast<file*>(w))
                delete w;
        QDir::setCurrent(m_savedCwd);
        m_volumes.reset();
        m_dir.reset();
    }

    // ---- Form3 ----

    void form3ControlsAreInPlace()
    {
        Form3 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("インポート"));
        // Expected sizes are given in twips, as in the designed form, and converted with twipsSize
        // and twipsRect.
        QCOMPARE(form.size(), twipsSize(8220, 3885));
        struct Place
        {
            QWidget* control;
            QWidget* parent;
            QRect rect;
        };
        const Place places[] = {
            {form.Frame1, &form, twipsRect(240, 120, 3135, 3495)},
            {form.Drive1, form.Frame1, twipsRect(240, 360, 1575, 300)},
            {form.Dir1, form.Frame1, twipsRect(240, 960, 2415, 930)},
            {form.File1, form.Frame1, twipsRect(240, 2160, 2415, 1170)},
            {form.file2, &form, twipsRect(3600, 120, 3135, 3495)},
            {form.Drive2, form.file2, twipsRect(360, 360, 1575, 300)},
            {form.Dir2, form.file2, twipsRect(360, 960, 2535, 930)},
            {form.Label1, form.file2, twipsRect(120, 2160, 975, 255)},
            {form.Text1, form.file2, twipsRect(1440, 2160, 1455, 270)},
            {form.Label2, form.file2, twipsRect(120, 2640, 1335, 255)},
            {form.Text2, form.file2, twipsRect(1440, 2640, 1455, 270)},
            {form.Command1, &form, twipsRect(6960, 480, 1095, 495)},
            {form.Command2, &form, twipsRect(6960, 1200, 1095, 495)},
        };
        for (const Place& p : places) {
            // The parent is checked too, so a control moved into another frame fails even at the
            // same coordinates.
            QCOMPARE(p.control->parentWidget(), p.parent);
            QCOMPARE(p.control->geometry(), p.rect);
        }
        QCOMPARE(form.Frame1->title(), QStringLiteral("インポート元　（From）"));
        QCOMPARE(form.file2->title(), QStringLiteral("インポート先　（To）"));
        QCOMPARE(form.Label1->text(), QStringLiteral("ファイル名："));
        QCOMPARE(form.Label2->text(), QStringLiteral("ファイルの種類："));
        QCOMPARE(form.Text1->text(), QString());
        QCOMPARE(form.Text2->text(), QStringLiteral("CDQ"));
        QCOMPARE(form.Command1->text(), QStringLiteral("OK"));
        QCOMPARE(form.Command2->text(), QStringLiteral("キャンセル"));
        QVERIFY(!form.Command1->isDefault() && !form.Command1->autoDefault());
        QVERIFY(!form.Command2->isDefault() && !form.Command2->autoDefault());
    }

    void form3OpensOnTheCurrentDirectoryWithFocusOnTheSourceDrive()
    {
        QPointer<Form3> form = shownForm3();
        QCOMPARE(form->Drive1->Drive(), m_a);
        QCOMPARE(form->Drive2->Drive(), m_a);
        QCOMPARE(form->Dir1->Path(), m_src);
        QCOMPARE(form->Dir2->Path(), m_src);
        QCOMPARE(files(form->File1), (QStringList{"broken.txt", "words.txt"}));
        // Retried because focus arrives through the event loop after activation.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Drive1));
        // The tab order of the designed form.
        const QList<QWidget*> order{form->Dir1,  form->Drive2,   form->Dir2,     form->Text1, form->Text2,
                                    form->File1, form->Command1, form->Command2, form->Drive1};
        // The list ends on Drive1, so the Tab cycle is checked to close on itself.
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void form3SelectingASourceFileProposesItsFullName()
    {
        QPointer<Form3> form = shownForm3();
        clickRow(form->File1, rowOf(form->File1, "words.txt"));
        QCOMPARE(form->Text1->text(), QStringLiteral("words.txt"));
    }

    void form3TargetDirectoryFollowsTheSourceButNotTheOtherWay()
    {
        QPointer<Form3> form = shownForm3();
        // Dir2 is opened onto its parent m_a while Dir1 must stay on a/src.
        openRow(form->Dir2, rowOf(form->Dir2, m_a));
        QCOMPARE(form->Dir2->Path(), m_a);
        QCOMPARE(form->Dir1->Path(), m_src);

        openRow(form->Dir1, rowOf(form->Dir1, at("a/src/sub")));
        QCOMPARE(form->Dir1->Path(), at("a/src/sub"));
        QCOMPARE(form->File1->Path(), at("a/src/sub"));
        QCOMPARE(files(form->File1), QStringList{"inner.txt"});
        // Changing Dir1 resets Dir2 to the same path, discarding the earlier choice of m_a.
        QCOMPARE(form->Dir2->Path(), at("a/src/sub")); // the target chosen before is gone
    }

    void form3TargetDriveFollowsTheSourceDriveButNotTheOtherWay()
    {
        QPointer<Form3> form = shownForm3();
        pickNextDrive(form->Drive1);
        QCOMPARE(form->Drive1->Drive(), m_b);
        QCOMPARE(form->Drive2->Drive(), m_b);
        QCOMPARE(form->Dir1->Path(), m_b);
        QCOMPARE(form->Dir2->Path(), m_b);
        QCOMPARE(form->File1->Path(), m_b);

        form->Drive2->setFocus();
        QTest::keyClick(form->Drive2, Qt::Key_Up);
        QCOMPARE(form->Drive2->Drive(), m_a);
        // Returning to drive A shows A's current directory a/src, not its root.
        QCOMPARE(form->Dir2->Path(), m_src); // A's current directory
        QCOMPARE(form->Drive1->Drive(), m_b);
        QCOMPARE(form->Dir1->Path(), m_b);
    }

    void form3DriveWithoutMediumStepsBackSilently()
    {
        QPointer<Form3> form = shownForm3();
        pickNextDrive(form->Drive1); // B
        openRow(form->Dir1, rowOf(form->Dir1, at("b/sets")));
        QCOMPARE(form->Dir2->Path(), at("b/sets"));

        // Stepping onto the volume without medium leaves the list back on B at index 1, and no
        // message box is shown.
        pickNextDrive(form->Drive1); // the drive without medium
        QCOMPARE(form->Drive1->Drive(), m_b);
        QCOMPARE(form->Drive1->currentIndex(), 1);
        QCOMPARE(form->Drive2->Drive(), m_b);
        // Stepping back is a change to B, which shows B's current directory.
        QCOMPARE(form->Dir1->Path(), m_b);
        QCOMPARE(form->File1->Path(), m_b);
        QCOMPARE(form->Dir2->Path(), m_b);

        // Drive2 on its own steps back from the same volume in the same way.
        pickNextDrive(form->Drive2);
        QCOMPARE(form->Drive2->Drive(), m_b);
        QCOMPARE(form->Dir2->Path(), m_b);
        QCOMPARE(MsgBoxTesting::shown().size(), 0);
    }

    void form3OkImportsClosesAndSaysNothing()
    {
        QPointer<Form3> form = shownForm3();
        clickRow(form->File1, rowOf(form->File1, "words.txt"));
        // Opened twice: first up to m_a, then down into a/out.
        openRow(form->Dir2, rowOf(form->Dir2, m_a));
        openRow(form->Dir2, rowOf(form->Dir2, at("a/out")));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        // The window may be hidden first and deleted later, so the test checks that, then waits
        // for the deletion.
        QVERIFY(form.isNull() || !form->isVisible());
        QTRY_VERIFY(form.isNull());
        QCOMPARE(MsgBoxTesting::shown().size(), 0);

        // The target is the source name with ".cdq" appended; two blocks give 512 bytes, the
        // second record starting at 256 with block number 2.
        const std::string bytes = bytesAt(at("a/out/words.txt.cdq"));
        QCOMPARE(bytes.size(), std::size_t(512));
        QCOMPARE(bytes.substr(0, 5), std::string("\x01\x00one", 5));
        QCOMPARE(bytes.substr(52, 3), std::string("\x8C\xEA "));
        QCOMPARE(bytes.substr(256, 5), std::string("\x02\x00two", 5));
        QCOMPARE(bytes.substr(508, 4), std::string("0end"));
    }

    void form3TypedNameGetsCdqEvenWhenItHasIt()
    {
        QPointer<Form3> form = shownForm3();
        clickRow(form->File1, rowOf(form->File1, "words.txt"));
        form->Text1->clear();
        QTest::keyClicks(form->Text1, "mine.cdq");
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        // ".cdq" is appended even to a typed name that already ends in it; the file lands in
        // a/src, where Dir2 was left.
        QVERIFY(std::filesystem::exists(at("a/src/mine.cdq.cdq").toStdString()));
    }

    void form3FailureClosesTheWindowThenShowsOneMessage()
    {
        QPointer<Form3> form = shownForm3();
        clickRow(form->File1, rowOf(form->File1, "broken.txt"));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        // The window is hidden or gone before the single message box is checked.
        QVERIFY(form.isNull() || !form->isVisible());
        const auto shown = MsgBoxTesting::takeShown();
        QCOMPARE(shown.size(), 1);
        // The fixed sentence first, then the failure as the command line words it.
        QVERIFY2(shown[0].prompt.startsWith(QStringLiteral("ファイルを読み込めません。\n")),
                 qPrintable(shown[0].prompt));
        QVERIFY2(shown[0].prompt.contains(QStringLiteral("ブロック 2 の途中でファイルが終わっています")),
                 qPrintable(shown[0].prompt));
        QCOMPARE(shown[0].code, 0);
        QCOMPARE(shown[0].title, QStringLiteral("Cardeno")); // the application title
        // The block cut short is written with its missing lines empty.
        const std::string bytes = bytesAt(at("a/src/broken.txt.cdq"));
        QCOMPARE(bytes.size(), std::size_t(512));
        // In the second record offset 258 is the question field (256 plus the two-byte number), 50
        // bytes padded with spaces; the 50 bytes after it, where the missing line would go, are
        // all spaces.
        QCOMPARE(bytes.substr(258, 50), "half" + std::string(46, ' '));
        QCOMPARE(bytes.substr(308, 50), std::string(50, ' '));
    }

    void form3WithoutASelectedFileCreatesAnEmptyTargetAndTellsTheUser()
    {
        QPointer<Form3> form = shownForm3();
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        // Exactly one message box, yet the empty target is still created.
        QCOMPARE(MsgBoxTesting::takeShown().size(), 1);
        // With Text1 empty the target is named ".cdq".
        QVERIFY(std::filesystem::exists(at("a/src/.cdq").toStdString()));
        QCOMPARE(std::filesystem::file_size(at("a/src/.cdq").toStdString()), std::uintmax_t(0));
    }

    void form3CancelClosesWithoutImporting()
    {
        QPointer<Form3> form = shownForm3();
        clickRow(form->File1, rowOf(form->File1, "words.txt"));
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        QTRY_VERIFY(form.isNull());
        QVERIFY(!std::filesystem::exists(at("a/src/words.txt.cdq").toStdString()));
        QCOMPARE(MsgBoxTesting::shown().size(), 0);
    }

    void form3MenuShowsOneWindowWithoutWaiting()
    {
        frmMain main;
        main.mnuImport_Click(); // returns at once: the window is not modal
        Form3* first = visibleWindow<Form3>();
        QVERIFY(first);
        QVERIFY(!first->isModal());
        // A second menu click must not add a window; visible Form3 windows are counted across all
        // top-level widgets.
        main.mnuImport_Click();
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<Form3*>(w) && w->isVisible() ? 1 : 0;
        QCOMPARE(count, 1);
        QCOMPARE(visibleWindow<Form3>(), first);
        // The entry itself stays disabled in the menu.
        QVERIFY(!main.mnuImport->isEnabled());
        first->close();
    }

    // ---- file ----

    void fileControlsAreInPlace()
    {
        // The dialog works on the shared DrillState, which later tests read after OK or Cancel.
        file dialog(m_state);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ファイルを開く"));
        QCOMPARE(dialog.size(), twipsSize(5550, 4995));
        const std::pair<QWidget*, QRect> places[] = {
            {dialog.DrvList, twipsRect(120, 120, 1815, 300)},    {dialog.DirList, twipsRect(120, 600, 3615, 930)},
            {dialog.FilList, twipsRect(120, 1920, 3615, 1710)},  {dialog.Label1, twipsRect(120, 3960, 975, 255)},
            {dialog.Text1, twipsRect(1560, 3960, 2535, 270)},    {dialog.Label2, twipsRect(120, 4440, 1335, 255)},
            {dialog.Text2, twipsRect(1560, 4440, 2535, 270)},    {dialog.Command1, twipsRect(4320, 600, 1095, 375)},
            {dialog.Command2, twipsRect(4320, 1200, 1095, 375)},
        };
        for (const auto& [control, rect] : places)
            QCOMPARE(control->geometry(), rect);
        QCOMPARE(dialog.Label1->text(), QStringLiteral("ファイル名："));
        QCOMPARE(dialog.Label2->text(), QStringLiteral("ファイルの種類："));
        QCOMPARE(dialog.Text2->text(), QStringLiteral("CDQ"));
        QCOMPARE(dialog.Text1->text(), QString());
        QCOMPARE(dialog.Command2->text(), QStringLiteral("キャンセル"));
        QCOMPARE(dialog.DirList->Path(), m_src);
        QCOMPARE(dialog.DrvList->Drive(), m_a);
        // Only set.cdq of a/src is listed, none of the .txt files that Form3's File1 showed.
        QCOMPARE(files(dialog.FilList), QStringList{"set.cdq"});
    }

    void fileOpensWithFocusOnTheDirectoryListAndIgnoresEsc()
    {
        // These are filled inside the callback and read only after mnuFileOpen_Click returns.
        bool missed = false;
        QStringList focusOrder;
        bool stillOpen = false;
        whenShown<file>(
            [&](file* dialog) {
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->DirList));
                // Seven Tabs from DirList visit the other six controls and come back to DirList.
                for (int i = 0; i < 7; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    focusOrder << QApplication::focusWidget()->objectName();
                }
                // Esc must leave the dialog open, so visibility is read before the callback closes
                // it itself.
                QTest::keyClick(dialog, Qt::Key_Escape);
                stillOpen = dialog->isVisible();
                dialog->close();
            },
            &missed);
        frmMain main;
        main.mnuFileOpen_Click();
        QVERIFY(!missed);
        QVERIFY(stillOpen);
        QCOMPARE(focusOrder, (QStringList{"FilList", "Command1", "Command2", "DrvList", "Text1", "Text2", "DirList"}));
        QVERIFY(!main.mnuFileOpen->isEnabled());
    }

    void fileOkStoresTheSetAndShowsTheOrderChooser()
    {
        bool missed = false;
        // Counts the Form4 that OK opens and closes it at once so the test does not stay in it.
        CloseOnShow<Form4> order;
        whenShown<file>(
            [&](file* dialog) {
                clickRow(dialog->FilList, 0);
                QCOMPARE(dialog->Text1->text(), QStringLiteral("set.cdq"));
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            },
            &missed);
        file dialog(m_state);
        dialog.exec();
        QVERIFY(!missed);
        QCOMPARE(order.shown, 1);
        const auto& state = m_state;
        QCOMPARE(QString::fromStdString(state.SetDirectory), m_src);
        // SetFileName is kept padded with spaces to 50 characters: 7 of "set.cdq" plus 43 spaces.
        QCOMPARE(state.SetFileName, "set.cdq" + std::string(43, ' '));
        QCOMPARE(QString::fromStdString(state.currentSetPath()), at("a/src/set.cdq"));
    }

    void fileNameStaysWhenAnotherDirectoryIsOpenedAndIsCutAt50()
    {
        bool missed = false;
        CloseOnShow<Form4> order;
        whenShown<file>(
            [&](file* dialog) {
                clickRow(dialog->FilList, 0);
                openRow(dialog->DirList, rowOf(dialog->DirList, at("a/src/sub")));
                // sub holds only inner.txt, so no .cdq row is listed, but Text1 keeps the name
                // chosen before.
                QCOMPARE(dialog->FilList->count(), 0);
                QCOMPARE(dialog->Text1->text(), QStringLiteral("set.cdq"));
                // Fifty x's after the kept name make 57 characters; only the first 50 are stored,
                // 7 plus 43 x's.
                QTest::keyClicks(dialog->Text1, QString(50, 'x'));
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            },
            &missed);
        file dialog(m_state);
        dialog.exec();
        QVERIFY(!missed);
        const auto& state = m_state;
        QCOMPARE(QString::fromStdString(state.SetDirectory), at("a/src/sub"));
        QCOMPARE(state.SetFileName, "set.cdq" + std::string(43, 'x'));
    }

    void fileRootDirectoryGivesADoubledSeparator()
    {
        // A single volume at the filesystem root, whose row 0 in DirList is "/".
        m_volumes.emplace(QList<Volume>{{"/", ""}});
        bool missed = false;
        CloseOnShow<Form4> order;
        whenShown<file>(
            [&](file* dialog) {
                openRow(dialog->DirList, 0);
                QCOMPARE(dialog->DirList->Path(), QStringLiteral("/"));
                QTest::keyClicks(dialog->Text1, "x.cdq");
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            },
            &missed);
        file dialog(m_state);
        dialog.exec();
        QVERIFY(!missed);
        // Directory and name are joined with a separator even when the directory already ends in
        // one.
        QCOMPARE(m_state.currentSetPath(), std::string("//x.cdq"));
    }

    void fileCancelAndCloseBoxChangeNothing()
    {
        auto& state = m_state;
        state.SetDirectory = "/before";
        state.setSetFileName("before.cdq");
        // One run with the Cancel button, one with closing the window; row 0 is clicked first so
        // Text1 holds a name that must not be stored.
        for (const bool useCancel : {true, false}) {
            bool missed = false;
            CloseOnShow<Form4> order;
            whenShown<file>(
                [&](file* dialog) {
                    clickRow(dialog->FilList, 0);
                    if (useCancel)
                        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
                    else
                        dialog->close();
                },
                &missed);
            file dialog(m_state);
            dialog.exec();
            QVERIFY(!missed);
            QCOMPARE(order.shown, 0);
            QCOMPARE(state.SetDirectory, std::string("/before"));
            // setSetFileName pads the same way: 10 characters of "before.cdq" plus 40 spaces.
            QCOMPARE(state.SetFileName, "before.cdq" + std::string(40, ' '));
        }
    }

    void fileDriveWithoutMediumStepsBackSilently()
    {
        file dialog(m_state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        pickNextDrive(dialog.DrvList);
        QCOMPARE(dialog.DrvList->Drive(), m_b);
        QCOMPARE(dialog.DirList->Path(), m_b);
        openRow(dialog.DirList, rowOf(dialog.DirList, at("b/sets")));
        QCOMPARE(files(dialog.FilList), QStringList{"level.cdq"});

        // The step onto the volume without medium reverts to B and resets both lists to B's
        // directory, not to b/sets.
        pickNextDrive(dialog.DrvList);
        QCOMPARE(dialog.DrvList->Drive(), m_b);
        QCOMPARE(dialog.DrvList->currentIndex(), 1);
        QCOMPARE(dialog.DirList->Path(), m_b);
        QCOMPARE(dialog.FilList->Path(), m_b);
        QCOMPARE(MsgBoxTesting::shown().size(), 0);
    }

    // ---- from text to drill ----

    void importedSetIsDrilledThroughTheOpenDialog()
    {
        QPointer<Form3> form = shownForm3();
        clickRow(form->File1, rowOf(form->File1, "words.txt"));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        // A good import shows no message box and writes words.txt.cdq into a/src, where Dir2
        // stays.
        QCOMPARE(MsgBoxTesting::takeShown().size(), 0);

        bool missed = false;
        QString question, count;
        whenShown<file>(
            [&](file* dialog) {
                // Each whenShown is registered inside the callback of the window before it, so
                // file opens Form4, Form4's OK opens Form1, and the drill's question and count are
                // read before it is closed.
                whenShown<Form4>([&](Form4* order) {
                    whenShown<Form1>([&](Form1* drill) {
                        question = drill->Text1->toPlainText();
                        count = drill->Text6->text();
                        drill->close();
                    });
                    QTest::mouseClick(order->Command1, Qt::LeftButton);
                });
                clickRow(dialog->FilList, rowOf(dialog->FilList, "words.txt.cdq"));
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            },
            &missed);
        file dialog(m_state);
        dialog.exec();
        QVERIFY(!missed);
        QCOMPARE(question.trimmed(), QStringLiteral("one"));
        // The count 2 matches the two blocks of words.txt.
        QCOMPARE(count, QStringLiteral("2"));
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test, with init before and
// cleanup after each.
QTEST_MAIN(ImportWindowsTest)
#include "ImportWindowsTest.moc"
