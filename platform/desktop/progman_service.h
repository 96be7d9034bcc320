// Our stand-in for Program Manager's DDE service "PROGMAN": it answers a
// connection request for application and topic "PROGMAN" while the desktop
// can take menu entries, carries out each WM_DDE_EXECUTE with the desktop
// menu (desktop_menu.h) and acknowledges it, positively when its files were
// written.
#pragma once

#include "dde.h"
#include "desktop_menu.h"

namespace platform {

class ProgmanService final : public DdeServer {
public:
    explicit ProgmanService(DesktopHomes homes = desktopHomes());

    bool event(QEvent* event) override;

private:
    DesktopMenu menu_;
};

} // namespace platform
