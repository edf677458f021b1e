#pragma once

#include "MediaPlayer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvelle {

// A TV or media player on the local network that plays what it is sent (a UPnP media renderer).
struct Renderer
{
    QString id;   // unique on the network (the device's UDN)
    QString name; // as the device calls itself
    // This computer's address on the interface the renderer answered on: the cast is served there.
    QString address;
    friend bool operator==(const Renderer&, const Renderer&) = default;
};

// What a renderer is told of the item it plays, beside its address.
struct CastItem
{
    QString title;
    QString course;
    QString mimeType;
    QString posterUrl; // empty: none
    qint64 seconds = 0;
    qint64 bytes = 0;
};

// A MediaPlayer on a renderer: it plays an HTTP address the renderer fetches.
class CastPlayer : public MediaPlayer
{
    Q_OBJECT
public:
    using MediaPlayer::MediaPlayer;
    [[nodiscard]] virtual const Renderer& renderer() const = 0;
    // Told before each load().
    virtual void describe(const CastItem& item) = 0;
    // Asks what the renderer plays and at which speeds: probed() or lost() follows.
    virtual void probe() = 0;
    // The renderer's sink protocols ("http-get:*:video/mp2t:*", …), once probed.
    [[nodiscard]] virtual QStringList sink() const = 0;
    // The speeds it offers besides 1, once probed.
    [[nodiscard]] virtual QList<double> rates() const = 0;

signals:
    void probed();
    // The renderer stopped answering (switched off, off the network).
    void lost();
};

// The renderers on the networks this computer is on, found as they answer.
class RendererDirectory : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts looking (again): renderers already known stay listed while they answer.
    virtual void search() = 0;
    [[nodiscard]] virtual QList<Renderer> renderers() const = 0;
    // A player on a renderer listed now; none for one that went away.
    [[nodiscard]] virtual std::unique_ptr<CastPlayer> player(const QString& id) = 0;

signals:
    void changed();
    void gone(const QString& id);
};

} // namespace orvelle
