/*
 * Finds a process by walking /proc and matching the program name and second argument of each
 * command line.
 */
#include "CardHostProcess.h"

#include <QDir>
#include <QFile>

namespace orvelle::testing {

qint64 cardHostProcess(const QString& socketPath)
{
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(name));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // Each argument ends in a NUL, so two arguments after the program name split into four
        // words, the last empty.
        const QList<QByteArray> words = cmdline.readAll().split('\0');
        if (words.size() >= 3 && words[0].endsWith("orvelle-card") && words[2] == socketPath.toUtf8())
            return name.toLongLong();
    }
    return 0;
}

} // namespace orvelle::testing
