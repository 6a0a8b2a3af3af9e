#pragma once

#include <array>
#include <string_view>

// The desktop services the application relies on, in the order the program has always registered
// them, with what serves each one here. On Linux the application reaches the desktop through Qt in
// its own process; the host adds a channel only where Qt has nothing: the stream of links that
// later starts hand over.
struct HostPlugin
{
    std::string_view name;
    std::string_view servedBy;
};

inline constexpr std::array<HostPlugin, 10> kHostPlugins { {
    { "deep links", "the host: single-instance socket (QLocalServer) and the links channel of the entry contract" },
    { "push kit core", "none: no push messaging on this desktop" },
    { "device id", "DeviceId: a keyed hash (HMAC-SHA-256) of the machine id (QSysInfo::machineUniqueId)" },
    { "permissions", "granted: PermissionHandler asks for nothing" },
    { "printing", "QPrintDialog and QPrinter (Qt Print Support)" },
    { "screen", "QScreen (QGuiApplication::screens)" },
    { "share", "ShareService: text to the QClipboard, a file shown in its folder (xdg-open)" },
    { "sqlite", "Qt SQL, driver QSQLITE" },
    { "url launcher", "UrlLauncher over the desktop's xdg-open (http, https, mailto, tel only)" },
    { "window manager", "QWindow: minimum size, title, maximise (Responsive::setDesktopToFixedSize)" },
} };
