/*
 * Lays out test files below a temporary folder and throws when the folder, a file's content or its
 * time cannot be made. The dated write goes through the plain one first.
 */
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace orvelle::testing {

TempDir::TempDir()
{
    if (!dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempDir::write(const QString& relative, const QByteArray& content)
{
    const QString path = *this / relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QString TempDir::write(const QString& relative, const QDateTime& modified, const QByteArray& content)
{
    const QString path = write(relative, content);
    QFile file(path);
    // ReadWrite does not truncate, so the content just written stays; the time is set last because
    // writing would move it to now.
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(modified, QFileDevice::FileModificationTime))
        throw std::runtime_error("cannot set the time of " + path.toStdString());
    return path;
}

void TempDir::mkdir(const QString& relative)
{
    QDir().mkpath(*this / relative);
}

} // namespace orvelle::testing
