#pragma once

#include "Renderers.h"

#include <QHash>

typedef struct _GUPnPContextManager GUPnPContextManager;
typedef struct _GUPnPDeviceProxy GUPnPDeviceProxy;
typedef struct _GUPnPControlPoint GUPnPControlPoint;

namespace orvelle {

// The media renderers on this computer's networks, found by UPnP (SSDP) through GUPnP on every
// interface but loopback. GUPnP runs on GLib's main context, which Qt's event loop on Linux
// drives: everything here happens on the window's thread.
class UpnpDirectory : public RendererDirectory
{
    Q_OBJECT
public:
    explicit UpnpDirectory(QObject* parent = nullptr);
    ~UpnpDirectory() override;

    void search() override;
    [[nodiscard]] QList<Renderer> renderers() const override;
    [[nodiscard]] std::unique_ptr<CastPlayer> player(const QString& id) override;

    // Called from GUPnP's signals.
    void found(GUPnPDeviceProxy* proxy);
    void lost(GUPnPDeviceProxy* proxy);
    // Takes a reference to a control point of ours.
    void keep(GUPnPControlPoint* point);

private:
    struct Known
    {
        Renderer renderer;
        GUPnPDeviceProxy* proxy = nullptr; // a reference of ours
    };
    GUPnPContextManager* manager = nullptr;
    QList<Known> known;
    QList<GUPnPControlPoint*> points;
    bool warned = false;
};

} // namespace orvelle
