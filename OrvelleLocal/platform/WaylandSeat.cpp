#include "WaylandSeat.h"

#include "LateBinding.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstring>

namespace orvelle {

namespace {

// libwayland-client's stable C interface, as much of it as reading the globals takes.
struct wl_display;
struct wl_proxy;
struct wl_interface;
struct RegistryListener
{
    void (*global)(void* data, wl_proxy* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    void (*globalRemove)(void* data, wl_proxy* registry, std::uint32_t name);
};
struct Client
{
    wl_display* (*wl_display_connect)(const char*) = nullptr;
    void (*wl_display_disconnect)(wl_display*) = nullptr;
    int (*wl_display_roundtrip)(wl_display*) = nullptr;
    wl_proxy* (*wl_proxy_marshal_constructor)(wl_proxy*, std::uint32_t, const wl_interface*, ...) = nullptr;
    int (*wl_proxy_add_listener)(wl_proxy*, void (**)(void), void*) = nullptr;
    void (*wl_proxy_destroy)(wl_proxy*) = nullptr;
    const wl_interface* wl_registry_interface = nullptr;
};

constexpr std::uint32_t getRegistry = 1; // wl_display.get_registry

} // namespace

std::optional<bool> WaylandSeat::offered()
{
    // A socket handed over by the compositor (WAYLAND_SOCKET) serves one connection, Qt's: it is
    // not probed.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return std::nullopt;
    Client c;
    void* registryInterface = nullptr;
    if (LateBinding::bind({"libwayland-client.so.0"},
                          {{"wl_display_connect", reinterpret_cast<void**>(&c.wl_display_connect)},
                           {"wl_display_disconnect", reinterpret_cast<void**>(&c.wl_display_disconnect)},
                           {"wl_display_roundtrip", reinterpret_cast<void**>(&c.wl_display_roundtrip)},
                           {"wl_proxy_marshal_constructor", reinterpret_cast<void**>(&c.wl_proxy_marshal_constructor)},
                           {"wl_proxy_add_listener", reinterpret_cast<void**>(&c.wl_proxy_add_listener)},
                           {"wl_proxy_destroy", reinterpret_cast<void**>(&c.wl_proxy_destroy)},
                           {"wl_registry_interface", &registryInterface}}))
        return std::nullopt;
    c.wl_registry_interface = static_cast<const wl_interface*>(registryInterface);
    wl_display* display = c.wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    bool seat = false;
    wl_proxy* registry =
        c.wl_proxy_marshal_constructor(reinterpret_cast<wl_proxy*>(display), getRegistry, c.wl_registry_interface, nullptr);
    static const RegistryListener listener{[](void* data, wl_proxy*, std::uint32_t, const char* interface, std::uint32_t) {
                                               if (std::strcmp(interface, "wl_seat") == 0)
                                                   *static_cast<bool*>(data) = true;
                                           },
                                           [](void*, wl_proxy*, std::uint32_t) {}};
    std::optional<bool> answer;
    if (registry) {
        c.wl_proxy_add_listener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&listener)), &seat);
        if (c.wl_display_roundtrip(display) >= 0)
            answer = seat;
        c.wl_proxy_destroy(registry);
    }
    c.wl_display_disconnect(display);
    return answer;
}

bool WaylandSeat::guardTextInput()
{
    if (qEnvironmentVariableIsSet("QT_IM_MODULE"))
        return false; // the user's input method: Qt's Wayland text input is not used then
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("wayland"))
        return false;
    if (offered() != false)
        return false;
    // Qt's plain compose input method instead of its Wayland text input, which would ask the
    // missing seat; a session without a seat has no keyboard to type with anyway.
    qputenv("QT_IM_MODULE", "compose");
    return true;
}

} // namespace orvelle
