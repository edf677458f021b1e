/*
 * Turns a part's identity into text and back, and works out from its job folder where it lands and
 * whether the join has already taken it. The text travels as a transfer's description; a missing
 * or mistyped key makes decoding return nothing, which callers must handle.
 */
#include "BackgroundSegment.h"
#include "platform/JsonValues.h"

#include "platform/JsonWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace orvelle {

QString BackgroundSegment::encoded() const
{
    JsonWriter json;
    json.beginObject().field("uuid", uuid).field("jobFolder", jobFolder).field("index", index).endObject();
    return QString::fromUtf8(json.take());
}

std::optional<BackgroundSegment> BackgroundSegment::decode(const QString& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue uuid = o.value(QLatin1String("uuid")), folder = o.value(QLatin1String("jobFolder")),
                     index = o.value(QLatin1String("index"));
    const auto number = jsonInteger(index);
    if (!uuid.isString() || !folder.isString() || !number)
        return std::nullopt;
    return BackgroundSegment{uuid.toString(), folder.toString(), *number};
}

bool BackgroundSegment::joined() const
{
    // The join's record ("parts") and size log (a line "part size" per appended part) say how far
    // its file got; a part up to there needs no transfer. Unreadable means not joined: at worst
    // the part is fetched again.
    const QDir folder(jobFolder);
    // "parts" is compared as the highest joined index: a record of 12 covers parts up to 12, while
    // 13 goes on to the logs.
    for (const QString& name : folder.entryList({QStringLiteral("merged-*.ts.joined")}, QDir::Files)) {
        QFile record(folder.filePath(name));
        if (record.open(QIODevice::ReadOnly) &&
            index <= QJsonDocument::fromJson(record.read(1 << 22)).object().value(QLatin1String("parts")).toInteger())
            return true;
    }
    for (const QString& name : folder.entryList({QStringLiteral("merged-*.ts.log")}, QDir::Files)) {
        QFile log(folder.filePath(name));
        if (!log.open(QIODevice::ReadOnly))
            continue;
        // A log names parts one by one, so the index must equal a line's first word: "7 188000"
        // proves part 7 and says nothing of part 6.
        for (const QByteArray& line : log.readAll().split('\n')) {
            if (line.split(' ').first().toLongLong() == index)
                return true;
        }
    }
    return false;
}

QString BackgroundSegment::partPath() const
{
    // The padding sets a least width: 7 gives 00007.ts, and 123456 keeps its six digits.
    return jobFolder + QLatin1Char('/') + QStringLiteral("%1").arg(index, 5, 10, QLatin1Char('0')) + QStringLiteral(".ts");
}

std::mutex& BackgroundSegment::jobFolderLock()
{
    // One lock serves all job folders of this process.
    static std::mutex lock;
    return lock;
}

} // namespace orvelle
