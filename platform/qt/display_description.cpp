#include "display_description.h"

#include <QGuiApplication>
#include <QScreen>

#include "profile_file.h"
#include "system_paths.h"

namespace platform {

namespace {

// A default no profile value can hold, so that a key that is present but
// empty is told apart from a missing one.
constexpr std::string_view kMissing = "\x01";

// Device bitmaps here are always in the screen's 32-bit layout.
constexpr int kScreenBitsPerPixel = 32;

} // namespace

std::string describeDisplay(std::string_view platformName, int bitsPerPixel, int dpiX, int dpiY) {
    std::string text(platformName.empty() ? "none" : platformName);
    text += " " + std::to_string(bitsPerPixel) + "bpp " + std::to_string(dpiX) + "x" +
            std::to_string(dpiY) + "dpi";
    if (text.size() > kDisplayDescriptionChars)
        text.resize(kDisplayDescriptionChars);
    return text;
}

std::string displayDescription() {
    const std::string configured =
        getPrivateProfileString("boot.description", "display.drv", kMissing,
                                kDisplayDescriptionChars, windowsFile("system.ini"));
    if (configured != kMissing)
        return configured;

    int dpiX = 0;
    int dpiY = 0;
    std::string name;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        name = QGuiApplication::platformName().toStdString();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            dpiX = qRound(screen->logicalDotsPerInchX());
            dpiY = qRound(screen->logicalDotsPerInchY());
        }
    }
    return describeDisplay(name, kScreenBitsPerPixel, dpiX, dpiY);
}

} // namespace platform
