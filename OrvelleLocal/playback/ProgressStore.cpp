#include "ProgressStore.h"

#include "platform/JSONFile.h"
#include "platform/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace orvelle {

ProgressStore::ProgressStore(const QString& path, const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), file(path), clock(clock), scheduler(scheduler)
{
    // A file that cannot be decoded gives an empty map; the constructor itself writes nothing.
    map = decode(JSONFile::read(path)).value_or(QHash<QString, WatchProgress>{});
}

ProgressStore::~ProgressStore()
{
    flush();
}

void ProgressStore::flush()
{
    if (!pendingSave)
        return;
    // The task captures this store, so it must not stay scheduled once the destructor has run.
    scheduler.cancel(*pendingSave);
    pendingSave.reset();
    JSONFile::save(encode(map), file);
}

QString ProgressStore::defaultPath()
{
    return JSONFile::directory() + QStringLiteral("/progress.json");
}

std::optional<QHash<QString, WatchProgress>> ProgressStore::decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QHash<QString, WatchProgress> entries;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        const QJsonObject o = it.value().toObject();
        const QJsonValue position = o.value(QLatin1String("position"));
        const QJsonValue duration = o.value(QLatin1String("duration"));
        const QJsonValue updated = o.value(QLatin1String("updatedAt"));
        const QJsonValue completed = o.value(QLatin1String("completed"));
        // Every key is required: one malformed entry makes the file unreadable.
        if (!position.isDouble() || !duration.isDouble() || !updated.isDouble() || !completed.isBool())
            return std::nullopt;
        // The file holds seconds and the entry milliseconds, so 12.3456 is rounded to 12346 ms.
        entries.insert(it.key(), WatchProgress{position.toDouble(), duration.toDouble(),
                                               QDateTime::fromMSecsSinceEpoch(qint64(std::llround(updated.toDouble() * 1000)), Qt::UTC),
                                               completed.toBool()});
    }
    return entries;
}

QByteArray ProgressStore::encode(const QHash<QString, WatchProgress>& entries)
{
    QStringList keys = entries.keys();
    // QHash has no stable order; sorting writes equal maps with their keys in the same order.
    keys.sort();
    JsonWriter json;
    json.beginObject();
    for (const QString& key : std::as_const(keys)) {
        const WatchProgress& p = entries[key];
        json.key(key.toStdString()).beginObject().field("position", p.position).field("duration", p.duration);
        json.key("updatedAt").seconds(p.updatedAt.toMSecsSinceEpoch());
        json.field("completed", p.completed).endObject();
    }
    json.endObject();
    return json.take();
}

void ProgressStore::record(const QString& key, double position, double duration)
{
    // A position of 0 is not recorded, so a lesson that has only just opened does not wipe out the
    // place reached earlier.
    if (key.isEmpty() || !std::isfinite(position) || position <= 0)
        return;
    const auto existing = map.constFind(key);
    const bool known = existing != map.cend();
    // A duration not yet known must not erase a stored one; without either it is kept as 0.
    if (!std::isfinite(duration) || duration <= 0)
        duration = known ? existing->duration : 0;
    // Completion sticks: watching again from the start moves the position but leaves the lesson
    // completed until its entry is removed.
    const bool completed = WatchProgressMath::isCompleted(position, duration) || (known && existing->completed);
    map.insert(key, WatchProgress{position, duration, clock.now(), completed});
    emit entriesChanged();
    scheduleSave();
}

void ProgressStore::markCompleted(const QString& key, double duration)
{
    if (key.isEmpty())
        return;
    // Also catches NaN. With no stored duration either, the entry is completed with position and
    // duration both 0.
    if (!(duration > 0)) {
        const auto existing = map.constFind(key);
        duration = existing != map.cend() ? existing->duration : 0;
    }
    map.insert(key, WatchProgress{duration, duration, clock.now(), true});
    emit entriesChanged();
    scheduleSave();
}

std::optional<double> ProgressStore::fraction(const QHash<QString, WatchProgress>& entries, const QString& key)
{
    const auto it = entries.constFind(key);
    if (it == entries.cend())
        return std::nullopt;
    if (it->duration > 0 && it->position > 0)
        return std::clamp(it->position / it->duration, 0.0, 1.0);
    // Marked as watched with no length known.
    return it->completed ? 1.0 : 0.0;
}

QStringList ProgressStore::recentKeys(qsizetype limit) const
{
    QList<QPair<QString, WatchProgress>> open;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!it->completed && it->position >= WatchProgressMath::minimumResume)
            open.append({it.key(), it.value()});
    }
    std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) {
        // Newest first. Equal times fall back to the key, since the hash order would otherwise
        // decide which entries make the limit.
        if (a.second.updatedAt != b.second.updatedAt)
            return a.second.updatedAt > b.second.updatedAt;
        return a.first < b.first;
    });
    QStringList keys;
    for (qsizetype i = 0; i < std::min(limit, open.size()); ++i)
        keys << open[i].first;
    return keys;
}

bool ProgressStore::watched(const Lesson& lesson) const
{
    const auto it = map.constFind(lesson.progressKey());
    return it != map.cend() && it->completed;
}

void ProgressStore::setWatched(const Lesson& lesson, bool seen)
{
    if (lesson.needsDownload)
        return;
    if (seen)
        markCompleted(lesson.progressKey(), double(lesson.seconds));
    else
        remove(lesson.progressKey());
}

void ProgressStore::remove(const QString& key)
{
    // An unknown key changes nothing, so it neither signals nor restarts the save delay.
    if (map.remove(key)) {
        emit entriesChanged();
        scheduleSave();
    }
}

void ProgressStore::restore(const QString& key, const WatchProgress& entry)
{
    map.insert(key, entry);
    emit entriesChanged();
    scheduleSave();
}

void ProgressStore::scheduleSave()
{
    if (pendingSave)
        scheduler.cancel(*pendingSave);
    // The snapshot matches the map when it is written, because every change replaces the task with
    // one holding a newer copy. QHash shares its data, so the copy costs little until the next
    // change.
    pendingSave = scheduler.schedule(saveDelay, [this, snapshot = map] {
        // Cleared first, so that a later flush() does not cancel a task that has already run and
        // save again.
        pendingSave.reset();
        JSONFile::save(encode(snapshot), file);
    });
}

} // namespace orvelle

#include "moc_ProgressStore.cpp"
