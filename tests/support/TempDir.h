#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace orvelle::testing {

// A temporary folder with helpers to lay out files in it.
class TempDir
{
public:
    TempDir();
    [[nodiscard]] QString path() const { return dir.path(); }
    [[nodiscard]] QString operator/(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    // Writes `content` at `relative`, creating folders; returns the absolute path.
    QString write(const QString& relative, const QByteArray& content = QByteArray("x"));
    // Like write, with the file's modification time set.
    QString write(const QString& relative, const QDateTime& modified, const QByteArray& content = QByteArray("x"));
    void mkdir(const QString& relative);

private:
    QTemporaryDir dir;
};

} // namespace orvelle::testing
