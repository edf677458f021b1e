// GLib's headers use `signals` as a name: they come before Qt's keywords are defined.
#include <libgupnp/gupnp.h>

#include "UpnpDirectory.h"

#include "Logging.h"
#include "UpnpPlayer.h"

#include <QAbstractEventDispatcher>

#include <utility>

namespace orvelle {

namespace {

constexpr const char* rendererType = "urn:schemas-upnp-org:device:MediaRenderer:1";

void onContext(GUPnPContextManager* manager, GUPnPContext* context, gpointer self)
{
    const char* interface = gssdp_client_get_interface(GSSDP_CLIENT(context));
    // A renderer on loopback would be this computer itself, and a TV cannot reach that address.
    if (GInetAddress* address = gssdp_client_get_address(GSSDP_CLIENT(context)); address && g_inet_address_get_is_loopback(address))
        return;
    qCInfo(lcPlayback) << "upnp: looking for renderers on" << interface << gssdp_client_get_host_ip(GSSDP_CLIENT(context));
    GUPnPControlPoint* point = gupnp_control_point_new(context, rendererType);
    g_signal_connect(
        point, "device-proxy-available",
        G_CALLBACK(+[](GUPnPControlPoint*, GUPnPDeviceProxy* proxy, gpointer me) { static_cast<UpnpDirectory*>(me)->found(proxy); }), self);
    g_signal_connect(
        point, "device-proxy-unavailable",
        G_CALLBACK(+[](GUPnPControlPoint*, GUPnPDeviceProxy* proxy, gpointer me) { static_cast<UpnpDirectory*>(me)->lost(proxy); }), self);
    gssdp_resource_browser_set_active(GSSDP_RESOURCE_BROWSER(point), TRUE);
    // The manager keeps the control point for as long as the context lives; the directory keeps a
    // reference too, to silence it when the directory goes.
    gupnp_context_manager_manage_control_point(manager, point);
    static_cast<UpnpDirectory*>(self)->keep(point);
}

QString text(char* owned)
{
    const QString s = QString::fromUtf8(owned);
    g_free(owned);
    return s;
}

} // namespace

UpnpDirectory::UpnpDirectory(QObject* parent) : RendererDirectory(parent) {}

UpnpDirectory::~UpnpDirectory()
{
    for (GUPnPControlPoint* point : points) {
        g_signal_handlers_disconnect_by_data(point, this);
        g_object_unref(point);
    }
    if (manager) {
        g_signal_handlers_disconnect_by_data(manager, this);
        g_object_unref(manager);
    }
    for (Known& k : known)
        g_object_unref(k.proxy);
}

void UpnpDirectory::search()
{
    // GUPnP's sockets are served by GLib's main loop, which is Qt's only where Qt runs on it
    // (not under QT_NO_GLIB): elsewhere no renderer would ever be heard.
    if (auto* loop = QAbstractEventDispatcher::instance(); !loop || !loop->inherits("QEventDispatcherGlib")) {
        if (!std::exchange(warned, true))
            qCWarning(lcPlayback) << "upnp: the event loop is not GLib's; no renderers can be found";
        return;
    }
    if (!manager) {
        manager = gupnp_context_manager_create_full(GSSDP_UDA_VERSION_1_0, G_SOCKET_FAMILY_IPV4, 0);
        g_signal_connect(manager, "context-available", G_CALLBACK(onContext), this);
        return;
    }
    // Asks again: renderers that missed the first search answer this one.
    gupnp_context_manager_rescan_control_points(manager);
}

void UpnpDirectory::keep(GUPnPControlPoint* point)
{
    points << point;
}

QList<Renderer> UpnpDirectory::renderers() const
{
    QList<Renderer> list;
    for (const Known& k : known)
        list << k.renderer;
    return list;
}

void UpnpDirectory::found(GUPnPDeviceProxy* proxy)
{
    GUPnPDeviceInfo* info = GUPNP_DEVICE_INFO(proxy);
    const QString id = QString::fromUtf8(gupnp_device_info_get_udn(info));
    for (const Known& k : known) {
        if (k.renderer.id == id)
            return; // the same device answering on a second interface
    }
    const QString address = QString::fromUtf8(gssdp_client_get_host_ip(GSSDP_CLIENT(gupnp_device_info_get_context(info))));
    QString name = text(gupnp_device_info_get_friendly_name(info)).trimmed();
    if (name.isEmpty())
        name = text(gupnp_device_info_get_model_name(info)).trimmed();
    known << Known{Renderer{id, name, address}, GUPNP_DEVICE_PROXY(g_object_ref(proxy))};
    qCInfo(lcPlayback) << "upnp: renderer" << name << "answered on" << address;
    emit changed();
}

void UpnpDirectory::lost(GUPnPDeviceProxy* proxy)
{
    const QString id = QString::fromUtf8(gupnp_device_info_get_udn(GUPNP_DEVICE_INFO(proxy)));
    for (qsizetype i = 0; i < known.size(); ++i) {
        if (known[i].renderer.id == id) {
            g_object_unref(known[i].proxy);
            known.removeAt(i);
            qCInfo(lcPlayback) << "upnp: renderer" << id << "left";
            emit gone(id);
            emit changed();
            return;
        }
    }
}

std::unique_ptr<CastPlayer> UpnpDirectory::player(const QString& id)
{
    for (const Known& k : known) {
        if (k.renderer.id == id)
            return std::make_unique<UpnpPlayer>(k.renderer, k.proxy);
    }
    return nullptr;
}

} // namespace orvelle

#include "moc_UpnpDirectory.cpp"
