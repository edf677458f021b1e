// GLib's headers use `signals` as a name: they come before Qt's keywords are defined.
#include <libgupnp-av/gupnp-av.h>
#include <libgupnp/gupnp.h>

#include "UpnpPlayer.h"

#include "Logging.h"

#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace orvelle {

namespace {

constexpr const char* avTransportType = "urn:schemas-upnp-org:service:AVTransport:1";
constexpr const char* renderingType = "urn:schemas-upnp-org:service:RenderingControl:1";
constexpr const char* connectionType = "urn:schemas-upnp-org:service:ConnectionManager:1";

GUPnPServiceProxy* serviceOf(GUPnPDeviceProxy* device, const char* type)
{
    GUPnPServiceInfo* info = gupnp_device_info_get_service(GUPNP_DEVICE_INFO(device), type);
    return info ? GUPNP_SERVICE_PROXY(info) : nullptr;
}

struct Pending
{
    QPointer<UpnpPlayer> self;
    GUPnPServiceProxyAction* action = nullptr;
    QList<const char*> out;
    std::function<void(const UpnpPlayer::Reply&)> done;
};

void finished(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    UpnpPlayer::Reply reply;
    GUPnPServiceProxyAction* action = gupnp_service_proxy_call_action_finish(GUPNP_SERVICE_PROXY(source), result, &error);
    if (action && !error && !pending->out.isEmpty()) {
        GList* names = nullptr;
        GList* types = nullptr;
        for (const char* name : pending->out) {
            names = g_list_append(names, const_cast<char*>(name));
            types = g_list_append(types, GSIZE_TO_POINTER(G_TYPE_STRING));
        }
        GList* values = nullptr;
        if (gupnp_service_proxy_action_get_result_list(action, names, types, &values, &error)) {
            GList* value = values;
            for (const char* name : pending->out) {
                if (!value)
                    break;
                reply.values.insert(name, QString::fromUtf8(g_value_get_string(static_cast<GValue*>(value->data))));
                value = value->next;
            }
        }
        g_list_free_full(values, [](gpointer v) {
            g_value_unset(static_cast<GValue*>(v));
            g_free(v);
        });
        g_list_free(names);
        g_list_free(types);
    }
    gupnp_service_proxy_action_unref(pending->action);
    if (error) {
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        reply.error = QString::fromUtf8(error->message);
        // A SOAP fault is the renderer's answer; anything else means it did not answer.
        reply.network = error->domain != GUPNP_CONTROL_ERROR;
        g_error_free(error);
        if (cancelled)
            return;
    }
    if (pending->self && pending->done)
        pending->done(reply);
}

} // namespace

UpnpPlayer::UpnpPlayer(Renderer renderer, GUPnPDeviceProxy* proxy, QObject* parent)
    : CastPlayer(parent), device(std::move(renderer)), transport(serviceOf(proxy, avTransportType)),
      rendering(serviceOf(proxy, renderingType)), connections(serviceOf(proxy, connectionType)), cancellable(g_cancellable_new())
{
    poller.setInterval(pollEvery);
    connect(&poller, &QTimer::timeout, this, &UpnpPlayer::poll);
}

UpnpPlayer::~UpnpPlayer()
{
    // Calls still on their way are not cancelled: the last of them is the Stop that ends the
    // cast, which must reach the renderer. Their replies find no player.
    g_object_unref(cancellable);
    for (GUPnPServiceProxy* service : {transport, rendering, connections}) {
        if (service)
            g_object_unref(service);
    }
}

void UpnpPlayer::call(GUPnPServiceProxy* service, const char* action, const QList<std::pair<const char*, QString>>& in,
                      const QList<const char*>& out, std::function<void(const Reply&)> done)
{
    if (!service) {
        if (done)
            done(Reply{{}, QStringLiteral("the renderer has no service for %1").arg(QLatin1String(action)), false});
        return;
    }
    GList* names = nullptr;
    GList* values = nullptr;
    for (const auto& [name, value] : in) {
        auto* v = g_new0(GValue, 1);
        g_value_init(v, G_TYPE_STRING);
        g_value_set_string(v, value.toUtf8().constData());
        names = g_list_append(names, const_cast<char*>(name));
        values = g_list_append(values, v);
    }
    GUPnPServiceProxyAction* call = gupnp_service_proxy_action_new_from_list(action, names, values);
    g_list_free(names);
    g_list_free_full(values, [](gpointer v) {
        g_value_unset(static_cast<GValue*>(v));
        g_free(v);
    });
    auto* pending = new Pending{this, call, out, std::move(done)};
    gupnp_service_proxy_call_action_async(service, call, cancellable, &finished, pending);
}

void UpnpPlayer::probe()
{
    probing = 2;
    call(connections, "GetProtocolInfo", {}, {"Sink"}, [this](const Reply& r) {
        if (r.network)
            return goneAway();
        protocols = r.values.value("Sink").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString& p : protocols)
            p = p.trimmed();
        maybeProbed();
    });
    if (!transport) {
        maybeProbed();
        return;
    }
    struct Intro
    {
        QPointer<UpnpPlayer> self;
    };
    gupnp_service_info_introspect_async(
        GUPNP_SERVICE_INFO(transport), cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Intro> intro(static_cast<Intro*>(data));
            GError* error = nullptr;
            GUPnPServiceIntrospection* found = gupnp_service_info_introspect_finish(GUPNP_SERVICE_INFO(source), result, &error);
            if (error)
                g_error_free(error);
            if (intro->self) {
                QStringList allowed;
                if (found) {
                    if (const auto* variable = gupnp_service_introspection_get_state_variable(found, "TransportPlaySpeed")) {
                        for (const GList* v = variable->allowed_values; v; v = v->next)
                            allowed << QString::fromUtf8(static_cast<const char*>(v->data));
                    }
                }
                intro->self->speeds = speedsFrom(allowed);
                intro->self->maybeProbed();
            }
            if (found)
                g_object_unref(found);
        },
        new Intro{this});
    call(rendering, "GetVolume", {{"InstanceID", QStringLiteral("0")}, {"Channel", QStringLiteral("Master")}}, {"CurrentVolume"},
         [this](const Reply& r) {
             bool ok = false;
             const int v = r.values.value("CurrentVolume").toInt(&ok);
             if (ok && std::clamp(v, 0, 100) / 100.0 != loudness) {
                 loudness = std::clamp(v, 0, 100) / 100.0;
                 emit volumeChanged();
             }
         });
}

void UpnpPlayer::maybeProbed()
{
    if (probing > 0 && --probing == 0)
        emit probed();
}

void UpnpPlayer::load(const QUrl& item, double seconds)
{
    const quint64 mine = ++generation;
    uriSet = false;
    played = false;
    stopping = false;
    state.clear();
    position = std::max(0.0, seconds);
    length = described.seconds > 0 ? std::optional<double>(double(described.seconds)) : std::nullopt;
    pendingStart = seconds > 1 ? std::optional<double>(seconds) : std::nullopt;
    loadedFor.start();
    emit timeChanged();
    emit durationChanged();
    const QString url = item.toString();
    call(transport, "SetAVTransportURI",
         {{"InstanceID", QStringLiteral("0")}, {"CurrentURI", url}, {"CurrentURIMetaData", didl(described, url)}}, {},
         [this, mine](const Reply& r) {
             if (mine != generation)
                 return;
             if (r.network)
                 return goneAway();
             if (!r.error.isEmpty())
                 return fail(r.error);
             uriSet = true;
             if (wantPlaying)
                 sendPlay();
         });
    poller.start();
    announce();
}

void UpnpPlayer::sendPlay()
{
    call(transport, "Play", {{"InstanceID", QStringLiteral("0")}, {"Speed", QString::asprintf("%g", speed)}}, {},
         [this, mine = generation](const Reply& r) {
             if (mine != generation)
                 return;
             if (r.network)
                 return goneAway();
             if (!r.error.isEmpty() && speed != 1.0) {
                 // Refused at this speed: it plays at 1.
                 speed = 1.0;
                 emit rateChanged();
                 sendPlay();
             } else if (!r.error.isEmpty()) {
                 fail(r.error);
             }
         });
}

void UpnpPlayer::play()
{
    if (!played && !loadedFor.isValid())
        loadedFor.start();
    wantPlaying = true;
    stopping = false;
    if (uriSet)
        sendPlay();
    announce();
}

void UpnpPlayer::pause()
{
    if (!wantPlaying)
        return;
    wantPlaying = false;
    if (uriSet)
        call(transport, "Pause", {{"InstanceID", QStringLiteral("0")}}, {}, {});
    announce();
}

void UpnpPlayer::setRate(double rate)
{
    const double chosen = rate == 1.0 || speeds.contains(rate) ? rate : 1.0;
    if (chosen == speed)
        return;
    speed = chosen;
    emit rateChanged();
    if (uriSet && wantPlaying)
        sendPlay();
}

void UpnpPlayer::seek(double seconds)
{
    position = std::max(0.0, seconds);
    emit timeChanged();
    if (!played) {
        pendingStart = position;
        return;
    }
    call(transport, "Seek", {{"InstanceID", QStringLiteral("0")}, {"Unit", QStringLiteral("REL_TIME")}, {"Target", formatTime(position)}},
         {}, {});
}

void UpnpPlayer::setVolume(double volume)
{
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    if (v == loudness)
        return;
    loudness = v;
    emit volumeChanged();
    call(rendering, "SetVolume",
         {{"InstanceID", QStringLiteral("0")}, {"Channel", QStringLiteral("Master")}, {"DesiredVolume", QString::number(qRound(v * 100))}},
         {}, {});
}

void UpnpPlayer::stop()
{
    ++generation;
    wantPlaying = false;
    stopping = true;
    poller.stop();
    if (uriSet)
        call(transport, "Stop", {{"InstanceID", QStringLiteral("0")}}, {}, {});
    uriSet = false;
    announce();
}

UpnpPlayer::Status UpnpPlayer::status() const
{
    if (!wantPlaying)
        return Status::Paused;
    return state == QLatin1String("PLAYING") ? Status::Playing : Status::Waiting;
}

void UpnpPlayer::announce()
{
    if (status() != lastStatus) {
        lastStatus = status();
        emit statusChanged();
    }
}

void UpnpPlayer::poll()
{
    if (polling || away)
        return;
    if (!played && uriSet && loadedFor.isValid() && loadedFor.elapsed() > startWait.count())
        return fail(QStringLiteral("the renderer did not start the lesson"));
    polling = true;
    const quint64 mine = generation;
    call(transport, "GetTransportInfo", {{"InstanceID", QStringLiteral("0")}}, {"CurrentTransportState"}, [this, mine](const Reply& r) {
        if (r.network) {
            polling = false;
            return goneAway();
        }
        if (mine != generation) {
            polling = false;
            return;
        }
        const QString now = r.values.value("CurrentTransportState");
        call(transport, "GetPositionInfo", {{"InstanceID", QStringLiteral("0")}}, {"RelTime", "TrackDuration"},
             [this, mine, now](const Reply& p) {
                 polling = false;
                 if (p.network)
                     return goneAway();
                 if (mine != generation)
                     return;
                 if (now == QLatin1String("PLAYING") || now == QLatin1String("PAUSED_PLAYBACK")) {
                     // The lesson's own length comes first: renderers estimate a transport stream's from
                     // its bit rate (gmediarender says 74 s of a 60 s lesson).
                     if (const auto d = parseTime(p.values.value("TrackDuration")); described.seconds <= 0 && d && *d > 0 && d != length) {
                         length = d;
                         emit durationChanged();
                     }
                     // Until a seek to the resume point is made, the renderer's 0 is not where the lesson is.
                     if (const auto t = parseTime(p.values.value("RelTime")); t && !pendingStart && *t != position) {
                         position = *t;
                         emit timeChanged();
                     }
                 }
                 follow(now);
             });
    });
}

void UpnpPlayer::follow(const QString& now)
{
    const QString before = std::exchange(state, now);
    if (now == QLatin1String("PLAYING") && !played) {
        played = true;
        if (pendingStart) {
            const double at = *std::exchange(pendingStart, std::nullopt);
            seek(at);
        }
    }
    const bool stopped = now == QLatin1String("STOPPED") || now == QLatin1String("NO_MEDIA_PRESENT");
    if (stopped && played && !stopping && uriSet) {
        if (length && position >= *length - endMargin) {
            uriSet = false;
            played = false;
            wantPlaying = false;
            poller.stop();
            announce();
            emit ended();
            return;
        }
        // Stopped on the TV itself: the lesson waits there, paused, for as long as it takes.
        if (before != now && wantPlaying) {
            wantPlaying = false;
            played = false;
            pendingStart = position;
            loadedFor.invalidate();
        }
    }
    announce();
}

// The status stays as it was: whoever hears of the failure hands the lesson on playing if it played.
void UpnpPlayer::fail(const QString& reason)
{
    ++generation;
    poller.stop();
    uriSet = false;
    qCInfo(lcPlayback) << "upnp:" << device.name << "refused:" << reason;
    emit failed(reason);
}

void UpnpPlayer::goneAway()
{
    if (std::exchange(away, true))
        return;
    ++generation;
    poller.stop();
    qCInfo(lcPlayback) << "upnp:" << device.name << "stopped answering";
    emit lost();
}

std::optional<double> UpnpPlayer::parseTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\+?(\d+):([0-5]?\d):([0-5]?\d)(\.\d+|\.\d+/\d+)?$)"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    double fraction = 0;
    if (const QString f = match.captured(4); f.contains(QLatin1Char('/'))) {
        const auto parts = f.mid(1).split(QLatin1Char('/'));
        if (const double d = parts[1].toDouble(); d > 0)
            fraction = std::min(parts[0].toDouble() / d, 0.999);
    } else if (!f.isEmpty()) {
        fraction = f.toDouble();
    }
    return match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 + match.captured(3).toDouble() + fraction;
}

QString UpnpPlayer::formatTime(double seconds)
{
    const qint64 whole = std::isfinite(seconds) ? qint64(std::max(0.0, seconds)) : 0;
    return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60);
}

QList<double> UpnpPlayer::speedsFrom(const QStringList& allowed)
{
    QList<double> list;
    for (const QString& each : allowed) {
        double value = 0;
        if (const auto parts = each.split(QLatin1Char('/')); parts.size() == 2) {
            bool a = false, b = false;
            const double n = parts[0].toDouble(&a), d = parts[1].toDouble(&b);
            value = a && b && d > 0 ? n / d : 0;
        } else {
            value = each.toDouble();
        }
        if (value > 0 && value != 1.0 && !list.contains(value))
            list << value;
    }
    std::sort(list.begin(), list.end());
    return list;
}

QString UpnpPlayer::didl(const CastItem& item, const QString& url)
{
    GUPnPDIDLLiteWriter* writer = gupnp_didl_lite_writer_new(nullptr);
    GUPnPDIDLLiteItem* entry = gupnp_didl_lite_writer_add_item(writer);
    GUPnPDIDLLiteObject* object = GUPNP_DIDL_LITE_OBJECT(entry);
    gupnp_didl_lite_object_set_id(object, "0");
    gupnp_didl_lite_object_set_parent_id(object, "-1");
    gupnp_didl_lite_object_set_restricted(object, TRUE);
    gupnp_didl_lite_object_set_title(object, item.title.toUtf8().constData());
    gupnp_didl_lite_object_set_upnp_class(object, "object.item.videoItem");
    if (!item.course.isEmpty())
        gupnp_didl_lite_object_set_album(object, item.course.toUtf8().constData());
    if (!item.posterUrl.isEmpty())
        gupnp_didl_lite_object_set_album_art(object, item.posterUrl.toUtf8().constData());
    GUPnPDIDLLiteResource* resource = gupnp_didl_lite_object_add_resource(object);
    gupnp_didl_lite_resource_set_uri(resource, url.toUtf8().constData());
    GUPnPProtocolInfo* protocol = gupnp_protocol_info_new();
    gupnp_protocol_info_set_protocol(protocol, "http-get");
    gupnp_protocol_info_set_network(protocol, "*");
    gupnp_protocol_info_set_mime_type(protocol, item.mimeType.toUtf8().constData());
    gupnp_didl_lite_resource_set_protocol_info(resource, protocol);
    if (item.seconds > 0)
        gupnp_didl_lite_resource_set_duration(resource, item.seconds);
    if (item.bytes > 0)
        gupnp_didl_lite_resource_set_size64(resource, item.bytes);
    char* text = gupnp_didl_lite_writer_get_string(writer);
    const QString result = QString::fromUtf8(text);
    g_free(text);
    g_object_unref(protocol);
    g_object_unref(resource);
    g_object_unref(entry);
    g_object_unref(writer);
    return result;
}

} // namespace orvelle

#include "moc_UpnpPlayer.cpp"
