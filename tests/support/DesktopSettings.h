#pragma once

#include <QDBusVirtualObject>
#include <QThread>

#include <atomic>

namespace orvelle::testing {

// The desktop portal's Settings (org.freedesktop.portal.Settings) with its color-scheme, on the
// session bus from a thread of its own, as a real portal answers from its own process: a
// blocking read of it does not wait for this process's main thread. Only Read is answered.
class DesktopSettings : public QDBusVirtualObject
{
public:
    explicit DesktopSettings(uint scheme);
    ~DesktopSettings() override;

    // The desktop changes its preference (0 none, 1 dark, 2 light; anything else is sent as it is).
    void change(const QVariant& scheme);

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QThread thread;
    std::atomic<uint> scheme;
};

} // namespace orvelle::testing
