#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orvelle::testing {

// A file system of its own, `bytes` large (tmpfs mounted on a temporary folder), for what happens
// across file systems and when a disk fills up. Mounting needs root: where it cannot be made,
// path() is empty and why() says so (tests skip with it).
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] QString path() const { return mounted ? dir.path() : QString(); }
    [[nodiscard]] QString why() const { return reason; }

private:
    QTemporaryDir dir;
    bool mounted = false;
    QString reason;
};

} // namespace orvelle::testing
