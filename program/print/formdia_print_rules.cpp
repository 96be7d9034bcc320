/*
 * Decides whether a chosen printer setup becomes the form's own. takeChosenSetup compares the
 * choice with the default printer's setup and, where needed, with the form's previous one, each
 * time through devModeDiffers, which walks a table of mask bits and the settings they mark.
 */
#include "formdia_print_rules.h"

#include <cstring>

namespace zorvan {

using platform::DevMode;

namespace {

// The settings a mask bit marks as present.
struct MaskedField {
    std::uint32_t bits;
    std::int16_t DevMode::*field;
};

constexpr MaskedField kMaskedFields[] = {
    {platform::DM_ORIENTATION, &DevMode::dmOrientation},
    {platform::DM_PAPERSIZE, &DevMode::dmPaperSize},
    {platform::DM_PAPERLENGTH, &DevMode::dmPaperLength},
    {platform::DM_PAPERWIDTH, &DevMode::dmPaperWidth},
    {platform::DM_SCALE, &DevMode::dmScale},
    {platform::DM_COPIES, &DevMode::dmCopies},
    {platform::DM_DEFAULTSOURCE, &DevMode::dmDefaultSource},
    {platform::DM_PRINTQUALITY, &DevMode::dmPrintQuality},
    {platform::DM_COLOR, &DevMode::dmColor},
    {platform::DM_DUPLEX, &DevMode::dmDuplex},
};

// The settings whose meaning depends on the version of the record.
constexpr std::uint32_t kVersionedFields = platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH |
                                           platform::DM_COPIES | platform::DM_DEFAULTSOURCE;

} // namespace

int devModeDiffers(const DevMode& a, const DevMode& b) {
    // The names are compared up to their zero bytes, never beyond the field.
    if (std::strncmp(a.dmDeviceName.data(), b.dmDeviceName.data(), a.dmDeviceName.size()) != 0)
        return 1;
    if (a.dmFields != b.dmFields)
        return 1;
    // The masks are equal by now, so a's mask speaks for both records. Settings it leaves unmarked
    // may hold different values without counting.
    for (const MaskedField& masked : kMaskedFields)
        if ((a.dmFields & masked.bits) && a.*masked.field != b.*masked.field)
            return 1;
    if ((a.dmFields & kVersionedFields) && a.dmSpecVersion != b.dmSpecVersion)
        return 1;
    return 0;
}

void takeChosenSetup(FormPrinterSetup& form, const DevMode& chosen, const DevMode& defaults) {
    // Saved before the overwrite, since the comparison below needs the old setup.
    const DevMode before = form.devMode;
    form.devMode = chosen;
    // With a portrait default and a form of its own in landscape, choosing portrait drops the own
    // setup and marks a change; choosing landscape again, otherwise equal, leaves both flags
    // alone.
    if (devModeDiffers(chosen, defaults)) {
        if (!form.ownSetup) {
            form.ownSetup = true;
            form.changed = true;
        } else if (devModeDiffers(chosen, before)) {
            form.changed = true;
        }
    } else if (form.ownSetup) {
        form.ownSetup = false;
        form.changed = true;
    }
}

} // namespace zorvan
