#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace orvelle {

// A short, persistent log of what the download machinery did, for the user: the newest 240 lines,
// each stamped "HH:mm:ss" in local time. Safe to record from any thread; one lock keeps every line
// whole and the file a complete list.
class BackgroundJournal
{
public:
    static constexpr qsizetype cap = 240;

    explicit BackgroundJournal(QString path = defaultPath(), const Clock& clock = SystemClock::shared());
    static BackgroundJournal& shared();
    [[nodiscard]] static QString defaultPath();

    void record(const QString& message);
    [[nodiscard]] QStringList recent(qsizetype limit);
    void clear();

    // The heading of the journal part of a diagnostic report that asked for `limit` lines.
    [[nodiscard]] static QString headline(qsizetype lines, qsizetype limit);

private:
    QStringList& load();
    void write(const QStringList& lines);

    std::mutex lock;
    const QString path;
    const Clock& clock;
    std::optional<QStringList> cache;
};

} // namespace orvelle
