// help_show COLLECTION [TOPIC]: opens the help viewer on a help collection
// at topic TOPIC (default 2, the contents), as the program does on F1. For
// reading the pages while writing them, and for the help's screenshots.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "help.h"
#include "message_seam.h"
#include "qt_message_box.h"
#include "settings.h"
#include "translations.h"

using namespace zorvan;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: help_show COLLECTION [TOPIC]\n");
        return 2;
    }
    platform::installGermanTranslations(app);
    platform::QtMessageSeam boxes;
    platform::installMessageSeam(&boxes);
    settings().theHelpFile = argv[1];
    helpShowTopic(nullptr, argc == 3 ? static_cast<std::uint32_t>(std::atol(argv[2])) : 2);
    const int result = helpViewer() ? QApplication::exec() : 1;
    helpQuit();
    platform::installMessageSeam(nullptr);
    return result;
}
