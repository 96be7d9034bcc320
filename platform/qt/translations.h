// Qt's own German translations, so standard buttons and dialogs speak German.
#pragma once

class QCoreApplication;

namespace platform {

// Installs the German Qt translations into `app`; false if none were found.
bool installGermanTranslations(QCoreApplication& app);

} // namespace platform
