// help_index COLLECTION: builds the full-text search index of a help
// collection in the folder where the help engine looks for it, beside the
// collection. Built with the collection, so the viewer searches at once and
// never needs to write beside the installed program.
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_index COLLECTION\n");
        return 2;
    }
    const QString collection = QFile::decodeName(argv[1]);
    QHelpEngine engine(collection);
    if (!QFileInfo(collection).isFile() || !engine.setupData()) {
        std::fprintf(stderr, "help_index: cannot open %s\n", argv[1]);
        return 1;
    }
    QHelpSearchEngine* search = engine.searchEngine();
    QEventLoop loop;
    bool finished = false;
    QObject::connect(search, &QHelpSearchEngine::indexingFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // The indexer gives up silently on some failures; do not wait forever.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    search->reindexDocumentation();
    loop.exec();
    if (!finished) {
        std::fprintf(stderr, "help_index: indexing %s did not finish\n", argv[1]);
        return 1;
    }
    return 0;
}
