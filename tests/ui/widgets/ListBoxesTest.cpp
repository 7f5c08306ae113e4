/*
 * Tests the drive, directory and file list boxes against Volumes::FakeForTesting. init builds a
 * small tree in a temporary directory, lists three volumes over it and moves the process's current
 * directory to a/words, where the boxes start. cleanup undoes this in reverse order. The tests
 * count changed signals to check that a real move is reported once and an unreadable path is
 * refused while the old state is kept. They also check that a directory list wired to a drive list
 * puts the drive list back when it cannot follow.
 */
#include "ui/widgets/DirListBox.h"
#include "ui/widgets/DriveListBox.h"
#include "ui/widgets/FileListBox.h"
#include "ui/widgets/Volumes.h"

#include "TempDir.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>

// Drive, directory and file lists over a fake volume list: two volumes that
// can be read and one that cannot (its root does not exist).
class ListBoxesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDir> m_dir;
    // Optional so a test can replace the volume list with emplace, as the driveOf test does.
    std::optional<Volumes::FakeForTesting> m_volumes;
    QString m_a, m_b, m_gone, m_savedCwd;

    QString at(const QString& name) const { return QString::fromStdString(m_dir->path()) + '/' + name; }

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDir>();
        namespace fs = std::filesystem;
        // Hidden entries and a directory named folder.txt sit beside the files. The lists can thus
        // be seen to leave out hidden names and to tell directories from files by kind rather than
        // by name.
        for (const char* d : {"a/words/deep", "a/other", "a/.hidden", "b/sets"})
            fs::create_directories(m_dir->file(d));
        for (const char* f : {"a/words/one.txt", "a/words/Two.TXT", "a/words/set.cdq", "a/words/.secret.txt"})
            writeBytes(m_dir->file(f), "x");
        fs::create_directories(m_dir->file("a/words/folder.txt"));
        m_a = at("a");
        m_b = at("b");
        m_gone = at("no medium");
        // A has a label, B has none, and the third root is never created.
        m_volumes.emplace(QList<Volume>{{m_a, "A"}, {m_b, ""}, {m_gone, "removable"}});
        m_savedCwd = QDir::currentPath();
        QDir::setCurrent(at("a/words"));
    }
    void cleanup()
    {
        // The current directory leaves the tree before the tree is deleted.
        QDir::setCurrent(m_savedCwd);
        m_volumes.reset();
        m_dir.reset();
    }

    void driveOfTakesTheLongestRootAndWholeNamesOnly()
    {
        m_volumes.emplace(QList<Volume>{{"/", ""}, {m_a, ""}});
        QCOMPARE(Volumes::driveOf(at("a/words")), m_a);
        QCOMPARE(Volumes::driveOf(m_a), m_a);
        // The text of A's root begins "ab", but not as a whole name under it, so only "/" matches;
        // doubled and trailing slashes still find A.
        QCOMPARE(Volumes::driveOf(at("ab")), QStringLiteral("/"));
        QCOMPARE(Volumes::driveOf(at("a//words/")), m_a);
    }

    void driveListShowsTheVolumesAndStartsOnTheCurrentDrive()
    {
        DriveListBox drives;
        QCOMPARE(drives.count(), 3);
        // A label is shown in brackets after two spaces; a volume without one shows its bare path.
        // The unreadable volume is listed too.
        QCOMPARE(drives.itemText(0), m_a + "  [A]");
        QCOMPARE(drives.itemText(1), m_b);
        QCOMPARE(drives.drive(), m_a);
        QCOMPARE(drives.currentText(), m_a + "  [A]");
    }

    void driveListReportsChangesButNotTheSameDriveAgain()
    {
        DriveListBox drives;
        QSignalSpy changes(&drives, &DriveListBox::changed);
        // A path on the drive already chosen emits nothing; one on B emits once and selects index
        // 1.
        drives.setDrive(at("a/other"));
        QCOMPARE(changes.count(), 0);
        drives.setDrive(at("b/sets"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(drives.drive(), m_b);
        QCOMPARE(drives.currentIndex(), 1);
        // A drive that cannot be read is chosen all the same.
        drives.setDrive(m_gone);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(drives.drive(), m_gone);
    }

    void userChoosingADriveIsAChange()
    {
        DriveListBox drives;
        QSignalSpy changes(&drives, &DriveListBox::changed);
        drives.setFocus();
        QTest::keyClick(&drives, Qt::Key_Down);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(drives.drive(), m_b);
    }

    void dirListStartsAtTheCurrentDirectoryWithItsChainAndSubdirectories()
    {
        DirListBox dirs;
        QCOMPARE(dirs.path(), at("a/words"));
        QStringList paths;
        for (int i = 0; i < dirs.count(); ++i)
            paths << dirs.pathAt(i);
        // The drive root, then the chain down to the current directory, then its subdirectories;
        // a/other and a/.hidden are off the chain and not shown.
        QCOMPARE(paths, (QStringList{m_a, at("a/words"), at("a/words/deep"), at("a/words/folder.txt")}));
        QCOMPARE(dirs.currentRow(), 1);
        QCOMPARE(dirs.item(0)->text(), m_a);
        QCOMPARE(dirs.item(1)->text(), QStringLiteral("words"));
        QCOMPARE(dirs.item(3)->text(), QStringLiteral("folder.txt"));
    }

    void dirListFailsOnWhatItCannotReadAndIgnoresTheSamePath()
    {
        DirListBox dirs;
        QSignalSpy changes(&dirs, &DirListBox::changed);
        // A missing path and a file are refused. A trailing slash, or a .. that leads back, names
        // the current directory: the call succeeds and emits no changed signal.
        QVERIFY(!dirs.setPath(m_gone));
        QVERIFY(!dirs.showDrive(m_gone));
        QVERIFY(!dirs.setPath(at("a/words/one.txt")));
        QVERIFY(dirs.setPath(at("a/words/")));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(dirs.path(), at("a/words"));
        QVERIFY(dirs.setPath(at("a/words/deep/..")));
        QCOMPARE(changes.count(), 0);
    }

    void showDriveGoesToTheDrivesCurrentDirectory()
    {
        DirListBox dirs;
        QSignalSpy changes(&dirs, &DirListBox::changed);
        QVERIFY(dirs.showDrive(m_b));
        QCOMPARE(dirs.path(), m_b);
        QVERIFY(dirs.showDrive(m_a));
        QCOMPARE(dirs.path(), at("a/words")); // the process's current directory is on A
        QCOMPARE(changes.count(), 2);
    }

    void dirListFollowsItsDriveListAndStepsBackFromOneItCannotRead()
    {
        // Wired as the windows wire them.
        DriveListBox drives;
        DirListBox dirs;
        connect(&drives, &DriveListBox::changed, &dirs, [&] { dirs.followDrive(&drives); });
        QSignalSpy driveChanges(&drives, &DriveListBox::changed);

        drives.setDrive(m_b);
        QCOMPARE(dirs.path(), m_b);
        QVERIFY(dirs.setPath(at("b/sets")));

        drives.setDrive(m_gone);
        // The directory list could not show the unreadable drive, so the drive list is back on B.
        // The three changes are B, the unreadable drive and the return to B.
        QCOMPARE(drives.drive(), m_b);
        QCOMPARE(drives.currentIndex(), 1);
        // Back on B is a change of its own, to B's current directory.
        QCOMPARE(dirs.path(), m_b);
        QCOMPARE(driveChanges.count(), 3);

        drives.setDrive(m_a);
        QCOMPARE(dirs.path(), at("a/words"));
    }

    void doubleClickOpensADirectory()
    {
        DirListBox dirs;
        dirs.resize(200, 200);
        dirs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dirs));
        QSignalSpy changes(&dirs, &DirListBox::changed);
        const QRect deep = dirs.visualItemRect(dirs.item(2));
        QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, deep.center());
        QCOMPARE(changes.count(), 0); // one click only selects
        QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, deep.center());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(dirs.path(), at("a/words/deep"));
        // Up again through the chain, with the keyboard.
        QTest::keyClick(dirs.viewport(), Qt::Key_Home);
        QTest::keyClick(dirs.viewport(), Qt::Key_Return);
        QCOMPARE(dirs.path(), m_a);
        QCOMPARE(changes.count(), 2);
    }

    void fileListFiltersByPatternIgnoringCaseAndSelectsNothing()
    {
        FileListBox files;
        files.setPattern("*.txt");
        QCOMPARE(files.path(), at("a/words"));
        QStringList names;
        for (int i = 0; i < files.count(); ++i)
            names << files.item(i)->text();
        // The match ignores case but leaves out .secret.txt and the directory folder.txt; no file
        // starts selected.
        QCOMPARE(names, (QStringList{"one.txt", "Two.TXT"}));
        QCOMPARE(files.listIndex(), -1);
        QCOMPARE(files.fileName(), QString());

        // Patterns separated by ';' add up: the two text files plus set.cdq.
        files.setPattern("*.cdq;*.TXT");
        QCOMPARE(files.count(), 3);
        QVERIFY(files.setPath(m_b));
        QCOMPARE(files.count(), 0);
        // A refused path keeps the previous directory.
        QVERIFY(!files.setPath(m_gone));
        QCOMPARE(files.path(), m_b);
    }

    void fileListClickReportsTheSelectedName()
    {
        FileListBox files;
        files.setPattern("*.txt");
        files.resize(200, 200);
        files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        QSignalSpy clicks(&files, &FileListBox::fileClicked);
        // Item 1 is Two.TXT, since the list holds one.txt then Two.TXT.
        QTest::mouseClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(1)).center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(files.fileName(), QStringLiteral("Two.TXT"));
        // A new directory forgets the selection without a click.
        QVERIFY(files.setPath(m_a));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(files.fileName(), QString());
    }
};

QTEST_MAIN(ListBoxesTest)
#include "ListBoxesTest.moc"
