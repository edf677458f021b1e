#include "PreferencesStore.h"

#include "platform/JSONFile.h"
#include "platform/JsonWriter.h"
#include "QualityPlan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvelle {

namespace {

struct Saved
{
    std::optional<QStringList> qualityPriority;
    std::optional<PreferencesStore::VideoFit> videoFit;
    QString audioOutput;
};

// Strict: a file that does not decode as a whole counts as absent.
std::optional<Saved> decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    Saved saved;
    if (const QJsonValue q = o.value(QLatin1String("qualityPriority")); !q.isUndefined()) {
        if (!q.isArray())
            return std::nullopt;
        QStringList labels;
        for (const QJsonValue& v : q.toArray()) {
            if (!v.isString())
                return std::nullopt;
            labels << v.toString();
        }
        saved.qualityPriority = labels;
    }
    if (const QJsonValue f = o.value(QLatin1String("videoFit")); !f.isUndefined()) {
        if (f == QLatin1String("fit"))
            saved.videoFit = PreferencesStore::VideoFit::Fit;
        else if (f == QLatin1String("fill"))
            saved.videoFit = PreferencesStore::VideoFit::Fill;
        else
            return std::nullopt;
    }
    if (const QJsonValue a = o.value(QLatin1String("audioOutput")); !a.isUndefined()) {
        if (!a.isString())
            return std::nullopt;
        saved.audioOutput = a.toString();
    }
    return saved;
}

} // namespace

QString PreferencesStore::defaultPath()
{
    return JSONFile::directory() + QStringLiteral("/preferences.json");
}

PreferencesStore::PreferencesStore(const QString& path, QObject* parent) : QObject(parent), file(path)
{
    const Saved saved = decode(JSONFile::read(path)).value_or(Saved{});
    QStringList order;
    for (const QString& label : saved.qualityPriority.value_or(QStringList{})) {
        if (!label.trimmed().isEmpty())
            order << label;
    }
    if (order.isEmpty())
        order = QualityPlan::defaultPriority();
    priority = QualityPlan::ladder(std::nullopt, order, {});
    fit = saved.videoFit.value_or(VideoFit::Fit);
    sound = saved.audioOutput;
}

void PreferencesStore::setQualityPriority(const QStringList& labels)
{
    priority = QualityPlan::ladder(std::nullopt, labels, {});
    save();
    emit qualityPriorityChanged();
}

void PreferencesStore::setVideoFit(VideoFit value)
{
    fit = value;
    save();
    emit videoFitChanged();
}

void PreferencesStore::setAudioOutput(const QString& device)
{
    if (device == sound)
        return;
    sound = device;
    save();
    emit audioOutputChanged();
}

void PreferencesStore::resetQualityPriority()
{
    setQualityPriority(QualityPlan::defaultPriority());
}

void PreferencesStore::moveQuality(int from, int to)
{
    if (from < 0 || from >= priority.size() || to < 0 || to >= priority.size() || from == to)
        return;
    // The setter needs the full list, so the move is made on a copy: 0 to 2 in A, B, C gives B, C,
    // A.
    QStringList labels = priority;
    labels.move(from, to);
    setQualityPriority(labels);
}

void PreferencesStore::save() const
{
    JsonWriter json;
    json.beginObject().key("qualityPriority").beginArray();
    for (const QString& label : priority)
        json.value(label);
    json.endArray().field("videoFit", std::string_view(fit == VideoFit::Fill ? "fill" : "fit"));
    if (!sound.isEmpty())
        json.key("audioOutput").value(sound);
    json.endObject();
    JSONFile::save(json.take(), file);
}

} // namespace orvelle

#include "moc_PreferencesStore.cpp"
