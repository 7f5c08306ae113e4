#pragma once

#include <QList>
#include <QString>

// The drives of the drive lists: the roots of the mounted volumes.
struct Volume
{
    QString root;  // absolute, no trailing "/" except for "/" itself
    QString label; // shown beside the root; may be empty
};

namespace Volumes {

// The mounted volumes that hold files (no /proc, /sys, /dev and the like),
// sorted by root; the fake list while a test has set one.
QList<Volume> list();

// Tests: the drive lists see these volumes instead; an empty list restores
// the real ones. A volume whose root does not exist cannot be read, like a
// drive without its medium.
void setForTesting(const QList<Volume>& volumes);

// Tests: the drive lists see these volumes while this lives.
class FakeForTesting
{
public:
    explicit FakeForTesting(const QList<Volume>& volumes) { setForTesting(volumes); }
    ~FakeForTesting() { setForTesting({}); }
    FakeForTesting(const FakeForTesting&) = delete;
    FakeForTesting& operator=(const FakeForTesting&) = delete;
};

// The absolute, cleaned form of a path: no trailing "/" except for "/".
QString cleanPath(const QString& path);

// The root of the volume that holds path (the longest root that contains
// it), or an empty string when no volume does.
QString driveOf(const QString& path);

// A drive's current directory: the process's current directory when it lies
// on that drive, else the drive's root.
QString currentDirectory(const QString& drive);

// The directory exists and its entries can be read.
bool canRead(const QString& directory);

} // namespace Volumes
