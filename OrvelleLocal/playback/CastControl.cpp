#include "CastControl.h"

#include "media/LessonServer.h"
#include "platform/Logging.h"

#include <QFileInfo>

namespace orvelle {

namespace {

bool listsAny(const QStringList& sink, std::initializer_list<const char*> types)
{
    for (const QString& protocol : sink) {
        // protocol:network:contentFormat:additionalInfo
        const QString format = protocol.section(QLatin1Char(':'), 2, 2).trimmed().toLower();
        if (format == QLatin1String("*") || format == QLatin1String("video/*"))
            return true;
        for (const char* type : types) {
            if (format == QLatin1String(type))
                return true;
        }
    }
    return false;
}

bool isTransportStream(const QString& file)
{
    return QFileInfo(file).suffix().compare(QLatin1String("ts"), Qt::CaseInsensitive) == 0;
}

} // namespace

CastControl::Fit CastControl::fit(const QString& file, const QStringList& sink)
{
    // A renderer that says nothing of what it plays is tried with the file as it is.
    if (sink.isEmpty())
        return Fit::AsItIs;
    // GStreamer's renderers name MP4 by its QuickTime family.
    const bool mp4 = listsAny(sink, {"video/mp4", "video/x-m4v", "video/quicktime", "video/x-mp4"});
    if (!isTransportStream(file))
        return mp4 ? Fit::AsItIs : Fit::Neither;
    if (listsAny(sink, {"video/mp2t", "video/mpegts", "video/vnd.dlna.mpeg-tts", "video/x-mpegts", "video/mpeg2"}))
        return Fit::AsItIs;
    return mp4 ? Fit::NeedsMp4 : Fit::Neither;
}

QString CastControl::playingOnText(const QString& name)
{
    return tr("Playing on %1").arg(name);
}

QString CastControl::goneText(const QString& name)
{
    return tr("%1 went away; the lesson plays on this computer again.").arg(name);
}

QString CastControl::refusedText(const QString& name)
{
    return tr("%1 refused the lesson; it plays on this computer again.").arg(name);
}

QString CastControl::unreachableText(const QString& name)
{
    return tr("%1 could not reach this computer (a firewall may block it); the lesson plays here again.").arg(name);
}

QString CastControl::neitherText(const QString& name)
{
    return tr("%1 plays neither MPEG-TS nor MP4 videos, so this lesson cannot play there.").arg(name);
}

QString CastControl::needsMp4Text(const QString& name)
{
    return tr("%1 cannot play this lesson's MPEG-TS file; an MP4 copy, made without re-encoding, would play there.").arg(name);
}

QString CastControl::copyFailedText()
{
    return tr("The MP4 copy could not be made; the lesson plays on this computer.");
}

CastControl::CastControl(Parts given, QObject* parent) : QObject(parent), parts(std::move(given))
{
    connect(&parts.directory, &RendererDirectory::changed, this, &CastControl::changed);
    connect(&parts.directory, &RendererDirectory::gone, this, [this](const QString& id) {
        if (cast && cast->renderer().id == id)
            fallBack(goneText(cast->renderer().name));
    });
}

CastControl::~CastControl()
{
    if (answerTimer)
        parts.scheduler.cancel(*answerTimer);
    if (cast) {
        if (&parts.session.output() == cast.get())
            parts.session.handOver(parts.local, parts.localItems);
        parts.server.closeCast();
    }
}

void CastControl::search()
{
    parts.directory.search();
    searched = true;
    waited = false;
    if (answerTimer)
        parts.scheduler.cancel(*answerTimer);
    answerTimer = parts.scheduler.schedule(answerWait, [this] {
        answerTimer.reset();
        waited = true;
        emit changed();
    });
    emit changed();
}

CastControl::Looking CastControl::looking() const
{
    if (!parts.directory.renderers().isEmpty())
        return Looking::Answered;
    if (!searched)
        return Looking::Idle;
    return waited ? Looking::Silent : Looking::Searching;
}

void CastControl::setNote(const QString& sentence)
{
    note = sentence;
    emit changed();
}

void CastControl::dismissNotice()
{
    offered = false;
    setNote({});
}

void CastControl::castTo(const QString& id)
{
    if (cast && cast->renderer().id == id)
        return;
    if (cast)
        backToComputer();
    offered = false;
    note.clear();
    std::unique_ptr<CastPlayer> player = parts.directory.player(id);
    if (!player) {
        QString name = id;
        for (const Renderer& r : parts.directory.renderers()) {
            if (r.id == id)
                name = r.name;
        }
        setNote(goneText(name));
        return;
    }
    const Renderer renderer = player->renderer();
    if (!parts.server.openCast(renderer.address)) {
        setNote(unreachableText(renderer.name));
        return;
    }
    cast = std::move(player);
    handedOver = false;
    const quint64 mine = ++generation;
    CastPlayer* p = cast.get();
    connect(p, &CastPlayer::lost, this, [this, name = renderer.name] { fallBack(goneText(name)); });
    connect(p, &MediaPlayer::failed, this, [this, name = renderer.name](const QString& reason) {
        qCInfo(lcPlayback) << "cast: the renderer failed:" << reason;
        // A renderer that never asked for a byte could not reach this computer.
        fallBack(parts.server.castRequests() == 0 ? unreachableText(name) : refusedText(name));
    });
    connect(p, &CastPlayer::probed, this, [this, mine] {
        if (mine != generation || !cast || handedOver)
            return;
        const auto& lesson = parts.session.current();
        switch (lesson ? fit(lesson->url, cast->sink()) : Fit::AsItIs) {
        case Fit::AsItIs:
            handOver();
            break;
        case Fit::NeedsMp4:
            offered = true;
            setNote(needsMp4Text(cast->renderer().name));
            break;
        case Fit::Neither: {
            const QString name = cast->renderer().name;
            endCast();
            setNote(neitherText(name));
            break;
        }
        }
    });
    emit changed();
    cast->probe();
}

void CastControl::handOver()
{
    if (!cast)
        return;
    handedOver = true;
    offered = false;
    // A renderer with one speed plays at 1; the speed button says so.
    if (cast->rates().isEmpty() && parts.session.rate() != 1.0)
        parts.session.chooseRate(1.0);
    qCInfo(lcPlayback) << "cast: to" << cast->renderer().name;
    parts.session.handOver(*cast, [this](const Lesson& lesson, double start) { return castItem(lesson, start); });
    emit changed();
}

QUrl CastControl::castItem(const Lesson& lesson, double)
{
    if (!cast)
        return {};
    QString file = lesson.url;
    if (const auto copy = copies.constFind(file); copy != copies.cend())
        file = *copy;
    CastItem item;
    item.title = lesson.title;
    item.course = parts.courseOf ? parts.courseOf(lesson) : QString();
    item.mimeType = isTransportStream(file) ? QStringLiteral("video/mp2t") : QStringLiteral("video/mp4");
    item.seconds = lesson.seconds;
    item.bytes = QFileInfo(file).size();
    if (const QString poster = parts.posterOf ? parts.posterOf(lesson) : QString(); !poster.isEmpty())
        item.posterUrl = parts.server.castUrl(poster).value_or(QString());
    cast->describe(item);
    return QUrl(parts.server.castUrl(file).value_or(QString()));
}

void CastControl::makeCopy()
{
    const auto& lesson = parts.session.current();
    if (!cast || !offered || makingCopy || !lesson || !parts.copyToMp4)
        return;
    makingCopy = true;
    setNote({});
    const quint64 mine = generation;
    const QString source = lesson->url;
    QPointer<CastControl> self(this);
    parts.copyToMp4(source, [self, mine, source](const QString& mp4) {
        if (!self || mine != self->generation)
            return;
        self->makingCopy = false;
        if (mp4.isEmpty()) {
            self->endCast();
            self->setNote(copyFailedText());
            return;
        }
        self->copies.insert(source, mp4);
        self->handOver();
    });
    emit changed();
}

void CastControl::backToComputer()
{
    if (!cast)
        return;
    qCInfo(lcPlayback) << "cast: back to this computer";
    offered = false;
    endCast();
}

void CastControl::fallBack(const QString& sentence)
{
    if (!cast)
        return;
    endCast();
    setNote(sentence);
}

void CastControl::endCast()
{
    ++generation;
    makingCopy = false;
    offered = false;
    if (handedOver)
        parts.session.handOver(parts.local, parts.localItems);
    handedOver = false;
    parts.server.closeCast();
    // It may be in the middle of telling of its failure.
    CastPlayer* player = cast.release();
    player->disconnect(this);
    player->deleteLater();
    copies.clear();
    emit changed();
}

} // namespace orvelle

#include "moc_CastControl.cpp"
