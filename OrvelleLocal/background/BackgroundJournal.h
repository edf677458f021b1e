#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <mutex>

class QLoggingCategory;

namespace orvelle {

// A short, persistent log of what the download machinery did, for the user: the newest 240 lines,
// each stamped "HH:mm:ss" in local time. Shared by every process (the app, the command line): each
// line is appended, and the file trimmed, under an advisory lock on a file beside it, so no process
// erases another's lines. Safe to record from any thread.
class BackgroundJournal
{
public:
    static constexpr qsizetype cap = 240;

    explicit BackgroundJournal(QString path = defaultPath(), const Clock& clock = SystemClock::shared());
    static BackgroundJournal& shared();
    [[nodiscard]] static QString defaultPath();

    void record(const QString& message);
    // The same, and to a developer's log category too (at debug).
    void record(const QString& message, const QLoggingCategory& category);
    [[nodiscard]] QStringList recent(qsizetype limit);
    void clear();

    // The heading of the journal part of a diagnostic report that asked for `limit` lines.
    [[nodiscard]] static QString headline(qsizetype lines, qsizetype limit);

private:
    // Holds the file lock (and this process's lock) for its life.
    class Locked;
    [[nodiscard]] QStringList read() const;
    void write(const QStringList& lines);

    std::mutex lock;
    const QString path;
    const Clock& clock;
};

} // namespace orvelle
