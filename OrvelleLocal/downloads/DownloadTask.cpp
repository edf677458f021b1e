#include "DownloadTask.h"
#include "background/DownloadError.h"
#include "platform/JsonValues.h"

#include "platform/JSONFile.h"
#include "platform/JsonWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

// Both directions of the name conversion search this table, so a state needs exactly one row. The
// strings are stored in the queue file: if one changes, decode() refuses every file that still
// holds the old one.
constexpr std::pair<DownloadState, const char*> stateNames[] = {
    {DownloadState::Queued, "queued"},      {DownloadState::Paused, "paused"}, {DownloadState::Downloading, "downloading"},
    {DownloadState::Remuxing, "remuxing"},  {DownloadState::Ready, "ready"},   {DownloadState::Failed, "failed"},
    {DownloadState::Cancelled, "cancelled"}};

// Collects type errors while a task's fields are read, so decode() can read them all and test `ok`
// once. `ok` can only go from true to false. After a failure the getters still return placeholder
// values, which must not be used. It refers to the object rather than copying it, so that object
// has to outlive it.
struct Reader
{
    const QJsonObject& o;
    bool ok = true;

    QString text(const char* key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        ok = ok && v.isString();
        return v.toString();
    }
    // Only a missing key counts as absent. A key that is present with null or a number clears
    // `ok`.
    std::optional<QString> optionalText(const char* key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return std::nullopt;
        ok = ok && v.isString();
        return v.toString();
    }
    qint64 integer(const char* key)
    {
        const auto v = jsonInteger(o.value(QLatin1String(key)));
        ok = ok && v.has_value();
        return v.value_or(0);
    }
    // Converts seconds to whole milliseconds, so 12.345 becomes 12345. Rounding matters because
    // the product can land just below the whole number, where truncation would lose a millisecond.
    // A missing key is an error only when `required` is set.
    std::optional<QDateTime> date(const char* key, bool required)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return std::nullopt;
        ok = ok && v.isDouble() && std::isfinite(v.toDouble());
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(v.toDouble() * 1000)), Qt::UTC);
    }
};

} // namespace

QString toString(DownloadState state)
{
    for (const auto& [value, name] : stateNames) {
        if (value == state)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<DownloadState> downloadStateFrom(const QString& name)
{
    for (const auto& [value, text] : stateNames) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

bool DownloadRequest::wanted(bool onDisk, std::optional<DownloadState> task)
{
    return !onDisk && (!task || *task == DownloadState::Failed || *task == DownloadState::Cancelled);
}

QList<DownloadRequest> DownloadRequest::missingOf(const CatalogItem& course, const CatalogIndex& catalogue, const CatalogIndex& numbering,
                                                  const std::function<bool(const QString& lessonId)>& keep)
{
    QList<DownloadRequest> requests;
    for (const QString& id : course.lessonIds) {
        if (const CatalogItem* lesson = catalogue.item(id); lesson && keep(id))
            requests << of(*lesson, course.title, numbering);
    }
    return requests;
}

// An item's own title wins whenever it is set, even if it is an empty string. A lesson the
// catalogue has no number for gets a request without one.
DownloadRequest DownloadRequest::of(const CatalogItem& item, const std::optional<QString>& courseTitle, const CatalogIndex& catalog)
{
    std::optional<FileNumber> number;
    if (const auto it = catalog.numbers().constFind(item.id); it != catalog.numbers().cend())
        number = it.value();
    return {item.id,          item.title, item.kind, item.role, item.category, item.courseTitle ? item.courseTitle : courseTitle,
            item.durationSec, number};
}

// Fields not assigned here keep their defaults, so progress starts at zero and there is no error,
// finish time or path.
DownloadTask DownloadTask::queued(const DownloadRequest& r, const std::optional<QString>& quality, const QDateTime& at)
{
    DownloadTask t;
    t.uuid = r.uuid;
    t.title = r.title;
    t.kind = r.kind;
    t.role = r.role;
    t.category = r.category;
    t.courseTitle = r.courseTitle;
    t.durationSec = r.durationSec;
    t.number = r.number;
    t.quality = quality;
    t.state = DownloadState::Queued;
    t.createdAt = at;
    return t;
}

DownloadRequest DownloadTask::request() const
{
    // The values are matched by position with the fields of DownloadRequest. The first five are
    // all strings, so a swapped pair would still compile. Quality is not part of a request and has
    // to be carried separately when a task is queued again.
    return {uuid, title, kind, role, category, courseTitle, durationSec, number};
}

double DownloadTask::fraction() const
{
    // A known segment count decides the result whatever the state: 30 of 120 gives 0.25, and more
    // done than total is capped at 1. Without a count, only a ready task is complete.
    if (segmentsTotal > 0)
        return std::min(1.0, double(segmentsDone) / double(segmentsTotal));
    return state == DownloadState::Ready ? 1.0 : 0.0;
}

QByteArray DownloadTask::encode(const QList<DownloadTask>& tasks)
{
    JsonWriter json;
    json.beginArray();
    for (const DownloadTask& t : tasks) {
        json.beginObject()
            .field("uuid", t.uuid)
            .field("title", t.title)
            .field("kind", t.kind)
            .field("role", t.role)
            .field("category", t.category)
            .optionalField("courseTitle", t.courseTitle)
            .field("durationSec", t.durationSec);
        if (t.number) {
            json.key("number");
            t.number->write(json);
        }
        json.optionalField("quality", t.quality)
            .optionalField("actualQuality", t.actualQuality)
            .field("state", toString(t.state))
            .field("segmentsDone", t.segmentsDone)
            .field("segmentsTotal", t.segmentsTotal)
            .field("bytes", t.bytes)
            .optionalField("error", t.error);
        json.key("createdAt").seconds(t.createdAt.toMSecsSinceEpoch());
        if (t.finishedAt)
            json.key("finishedAt").seconds(t.finishedAt->toMSecsSinceEpoch());
        json.optionalField("path", t.path).endObject();
    }
    json.endArray();
    return json.take();
}

// One bad task rejects the whole list. An empty array is a valid, empty queue, unlike input that
// does not parse, and keys not read here are ignored.
std::optional<QList<DownloadTask>> DownloadTask::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<DownloadTask> tasks;
    for (const QJsonValue& value : doc.array()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject o = value.toObject();
        Reader r{o};
        DownloadTask t;
        t.uuid = r.text("uuid");
        t.title = r.text("title");
        t.kind = r.text("kind");
        t.role = r.text("role");
        t.category = r.text("category");
        t.courseTitle = r.optionalText("courseTitle");
        t.durationSec = r.integer("durationSec");
        // A missing number is allowed, but one that is present and cannot be read rejects the
        // file.
        if (const QJsonValue n = o.value(QLatin1String("number")); !n.isUndefined()) {
            t.number = FileNumber::fromJson(n);
            r.ok = r.ok && t.number.has_value();
        }
        t.quality = r.optionalText("quality");
        t.actualQuality = r.optionalText("actualQuality");
        const auto state = downloadStateFrom(r.text("state"));
        r.ok = r.ok && state.has_value();
        // The fallback only fills the field; an unknown state has already cleared `ok`, so this
        // task is never returned.
        t.state = state.value_or(DownloadState::Queued);
        t.segmentsDone = r.integer("segmentsDone");
        t.segmentsTotal = r.integer("segmentsTotal");
        t.bytes = r.integer("bytes");
        t.error = r.optionalText("error");
        t.createdAt = r.date("createdAt", true).value_or(QDateTime());
        t.finishedAt = r.date("finishedAt", false);
        t.path = r.optionalText("path");
        if (!r.ok)
            return std::nullopt;
        tasks << t;
    }
    return tasks;
}

QList<DownloadTask> DownloadTask::readQueue(const QString& path, const std::optional<UnfinishedMove>& move)
{
    // A ready lesson whose file is gone is forgotten, unless a move cut short has carried it
    // already: its file is in the new folder, and the move's end points the record there.
    const QString movedFrom = move ? QDir::cleanPath(move->from) + QLatin1Char('/') : QString();
    auto carried = [&](const QString& file) {
        return move && file.startsWith(movedFrom) && QFileInfo(QDir(move->to).filePath(file.mid(movedFrom.size()))).isFile();
    };
    QList<DownloadTask> tasks = decode(JSONFile::read(path)).value_or(QList<DownloadTask>{});
    QList<DownloadTask> kept;
    for (DownloadTask& t : tasks) {
        if (t.state == DownloadState::Downloading || t.state == DownloadState::Remuxing)
            t.state = DownloadState::Queued;
        if (t.state == DownloadState::Ready && (!t.path || (!QFileInfo(*t.path).isFile() && !carried(*t.path))))
            continue;
        kept << t;
    }
    return kept;
}

std::optional<QueueSummary> QueueSummary::of(const QList<DownloadTask>& tasks)
{
    // The pointers refer into `tasks`, so sorting them leaves the caller's order alone.
    QList<const DownloadTask*> active;
    for (const DownloadTask& t : tasks) {
        if (isActive(t.state))
            active << &t;
    }
    if (active.isEmpty())
        return std::nullopt;
    // Oldest first; tasks created at the same moment keep their queue order.
    std::stable_sort(active.begin(), active.end(),
                     [](const DownloadTask* a, const DownloadTask* b) { return a->createdAt < b->createdAt; });
    const auto running = std::find_if(active.begin(), active.end(), [](const DownloadTask* t) {
        return t->state == DownloadState::Downloading || t->state == DownloadState::Remuxing;
    });
    // Prefers the oldest running task, else the oldest active one. The early return above
    // guarantees there is a first element.
    const DownloadTask* current = running != active.end() ? *running : active.first();
    QueueSummary s;
    s.lessonsLeft = active.size();
    // Starts true and is cleared by the first task that is not paused, so the queue counts as
    // paused only when all active tasks are.
    s.paused = true;
    for (const DownloadTask* t : std::as_const(active)) {
        s.segmentsDone += t->segmentsDone;
        s.segmentsTotal += t->segmentsTotal;
        s.bytesDone += t->bytes;
        s.paused = s.paused && t->state == DownloadState::Paused;
    }
    s.currentTitle = current->title;
    s.currentCourse = current->courseTitle;
    return s;
}

QString RowState::label() const
{
    switch (kind) {
    case Case::Downloading:
        return QCoreApplication::translate("orvelle::RowState", "%1%").arg(qint64(std::trunc(fraction * 100)));
    case Case::Failed:
        return QCoreApplication::translate("orvelle::RowState", "Retry");
    case Case::Remote:
        return QCoreApplication::translate("orvelle::RowState", "Download");
    case Case::Queued:
        return QCoreApplication::translate("orvelle::RowState", "Queued");
    case Case::Remuxing:
        return QCoreApplication::translate("orvelle::RowState", "Finishing");
    case Case::OnDisk:
        return QCoreApplication::translate("orvelle::RowState", "On disk");
    }
    return {};
}

RowState CatalogState::of(const QString& uuid, const std::function<std::optional<DownloadTask>(const QString&)>& taskFor,
                          const QSet<QString>& onDisk)
{
    if (const auto task = taskFor(uuid)) {
        switch (task->state) {
        case DownloadState::Downloading:
            return {RowState::Case::Downloading,
                    task->segmentsTotal >= 1 ? std::min(1.0, double(task->segmentsDone) / double(task->segmentsTotal)) : 0.0,
                    {}};
        case DownloadState::Remuxing:
            return {RowState::Case::Remuxing, 0, {}};
        case DownloadState::Ready:
            return {RowState::Case::OnDisk, 0, {}};
        case DownloadState::Failed:
            return {RowState::Case::Failed, 0,
                    task->error ? DownloadError::shown(*task->error) : QCoreApplication::translate("orvelle::RowState", "Failed")};
        case DownloadState::Queued:
        case DownloadState::Paused:
            return {RowState::Case::Queued, 0, {}};
        case DownloadState::Cancelled:
            break;
        }
    }
    return {onDisk.contains(uuid) ? RowState::Case::OnDisk : RowState::Case::Remote, 0, {}};
}

// Every task is passed on in queue order, finished and ended ones included. Failed and cancelled
// both become Ended, so the two cannot be told apart afterwards.
QList<ContinuedRun::Lesson> DownloadTask::forContinuedRun(const QList<DownloadTask>& tasks)
{
    using Stage = ContinuedRun::Lesson::Stage;
    QList<ContinuedRun::Lesson> lessons;
    lessons.reserve(tasks.size());
    for (const DownloadTask& t : tasks) {
        Stage stage = Stage::Waiting;
        switch (t.state) {
        case DownloadState::Queued:
            stage = Stage::Waiting;
            break;
        case DownloadState::Downloading:
        case DownloadState::Remuxing:
            stage = Stage::Running;
            break;
        case DownloadState::Paused:
            stage = Stage::Paused;
            break;
        case DownloadState::Ready:
            stage = Stage::Landed;
            break;
        case DownloadState::Failed:
        case DownloadState::Cancelled:
            stage = Stage::Ended;
            break;
        }
        lessons << ContinuedRun::Lesson{t.uuid,        stage,       t.segmentsDone, t.segmentsTotal, t.bytes,
                                        t.durationSec, t.createdAt, t.title,        t.courseTitle};
    }
    return lessons;
}

} // namespace orvelle
