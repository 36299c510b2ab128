#include "window/qt/platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <string>

#include <dlfcn.h>

namespace makimakin {

bool CompositorDecorates(const std::vector<std::string_view> &globals)
{
    return std::find(globals.begin(), globals.end(), "zxdg_decoration_manager_v1") != globals.end();
}

bool QtOptionGiven(int argc, const char *const *argv, std::string_view name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument.starts_with('-') && argument.substr(1) == name)
            return true;
    }
    return false;
}

namespace {

// The few calls of libwayland-client needed to list a compositor's globals. The library is
// opened only here, on a Wayland session, so that the program neither links it nor pays for
// it anywhere else; these calls are stable since Wayland 1.4.
struct WaylandClient
{
    struct Registry;
    struct Listener
    {
        void (*global)(void *data, Registry *registry, std::uint32_t name, const char *interface,
                       std::uint32_t version);
        void (*globalRemove)(void *data, Registry *registry, std::uint32_t name);
    };

    using Connect = void *(*)(const char *name);
    using Disconnect = void (*)(void *display);
    using Roundtrip = int (*)(void *display);
    using MarshalConstructor
            = Registry *(*)(void *proxy, std::uint32_t opcode, const void *interface, ...);
    using AddListener = int (*)(Registry *proxy, void (**implementation)(), void *data);
    using Destroy = void (*)(Registry *proxy);

    void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);

    ~WaylandClient()
    {
        if (library != nullptr)
            dlclose(library);
    }

    template<typename Function> Function Symbol(const char *name) const
    {
        return reinterpret_cast<Function>(dlsym(library, name));
    }

    // The names of the interfaces the compositor offers; empty when none can be reached.
    std::vector<std::string> Globals() const
    {
        std::vector<std::string> globals;
        if (library == nullptr)
            return globals;
        const auto connect = Symbol<Connect>("wl_display_connect");
        const auto disconnect = Symbol<Disconnect>("wl_display_disconnect");
        const auto roundtrip = Symbol<Roundtrip>("wl_display_roundtrip");
        const auto marshal = Symbol<MarshalConstructor>("wl_proxy_marshal_constructor");
        const auto addListener = Symbol<AddListener>("wl_proxy_add_listener");
        const auto destroy = Symbol<Destroy>("wl_proxy_destroy");
        const void *registryInterface = dlsym(library, "wl_registry_interface");
        if (connect == nullptr || disconnect == nullptr || roundtrip == nullptr
            || marshal == nullptr || addListener == nullptr || destroy == nullptr
            || registryInterface == nullptr)
            return globals;

        void *display = connect(nullptr);
        if (display == nullptr)
            return globals;
        constexpr std::uint32_t GetRegistry = 1; // wl_display.get_registry
        Registry *registry = marshal(display, GetRegistry, registryInterface, nullptr);
        static const Listener listener{
            [](void *data, Registry *, std::uint32_t, const char *interface, std::uint32_t) {
                static_cast<std::vector<std::string> *>(data)->emplace_back(interface);
            },
            [](void *, Registry *, std::uint32_t) {},
        };
        if (registry != nullptr) {
            // A listener is a table of function pointers, as the library takes it.
            addListener(registry, reinterpret_cast<void (**)()>(const_cast<Listener *>(&listener)),
                        &globals);
            roundtrip(display);
            destroy(registry);
        }
        disconnect(display);
        return globals;
    }
};

} // namespace

void PreferDesktopTitleBar(int argc, const char *const *argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || QtOptionGiven(argc, argv, "platform"))
        return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // A socket handed over by the compositor can be connected to once only: it is Qt's.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return;
    const std::vector<std::string> globals = WaylandClient().Globals();
    if (globals.empty())
        return; // no compositor to ask: Qt's own choice
    if (CompositorDecorates({ globals.begin(), globals.end() }))
        return;
    // X11 first, Wayland should the X server fail after all.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

} // namespace makimakin
