/*
 * Lists the drives as the roots of mounted volumes. System mounts, missing directories and
 * repeated roots are dropped, "/" stands in when nothing is left, and the list is sorted by root.
 * A list set by tests replaces the real one. Paths are cleaned to absolute form without a trailing
 * slash, and the drive of a path is the longest root that contains it.
 */
#include "ui/widgets/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <dirent.h>

namespace {

// Non-empty only while a test has set volumes; empty means the real mounts.
QList<Volume> g_fake;

// Mount points of the system itself, which hold no user files.
bool isSystemMount(const QString& root)
{
    static const char* const system[] = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"};
    // Removable media under /run/media are kept, though /run itself is excluded.
    if (root.startsWith(QLatin1String("/run/media/")))
        return false;
    return std::any_of(std::begin(system), std::end(system), [&root](const char* s) {
        const QString prefix = QString::fromLatin1(s);
        // The prefix must be followed by '/', so "/devices" is not caught by "/dev".
        return root == prefix || root.startsWith(prefix + '/');
    });
}

bool contains(const QString& root, const QString& path)
{
    // For "/", appending '/' would give "//", so any absolute path matches. For "/media/usb",
    // "/media/usb/a" matches but "/media/usbx" does not.
    if (root == QLatin1String("/"))
        return path.startsWith('/');
    return path == root || path.startsWith(root + '/');
}

} // namespace

namespace Volumes {

QList<Volume> list()
{
    if (!g_fake.isEmpty())
        return g_fake;
    QList<Volume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const QString root = cleanPath(info.rootPath());
        if (!info.isValid() || isSystemMount(root) || !QFileInfo(root).isDir())
            continue;
        // The same root mounted twice keeps only its first entry.
        if (std::any_of(volumes.begin(), volumes.end(), [&root](const Volume& v) { return v.root == root; }))
            continue;
        const QString name = info.name();
        // A name that merely repeats the root is shown as no label.
        volumes.append({root, name == root ? QString() : name});
    }
    if (volumes.isEmpty())
        volumes.append({QStringLiteral("/"), QString()});
    std::sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return volumes;
}

void setForTesting(const QList<Volume>& volumes)
{
    g_fake.clear();
    for (const Volume& v : volumes)
        g_fake.append({cleanPath(v.root), v.label});
}

QString cleanPath(const QString& path)
{
    // A relative path is taken from the process's current directory.
    QString p = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    // cleanPath keeps a leading "//".
    while (p.startsWith(QLatin1String("//")))
        p.remove(0, 1);
    return p;
}

QString driveOf(const QString& path)
{
    const QString p = cleanPath(path);
    QString best;
    for (const Volume& v : list())
        if (contains(v.root, p) && v.root.size() > best.size())
            best = v.root;
    return best;
}

QString currentDirectory(const QString& drive)
{
    const QString current = cleanPath(QDir::currentPath());
    return driveOf(current) == cleanPath(drive) ? current : cleanPath(drive);
}

bool canRead(const QString& directory)
{
    // Opening the directory tests read permission as well as existence.
    DIR* d = ::opendir(QFile::encodeName(directory).constData());
    if (!d)
        return false;
    ::closedir(d);
    return true;
}

} // namespace Volumes
