// The yardstick of startup_bench: a Qt main window with a menu bar and
// nothing else, shown as zorvan shows its window.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("&Beenden"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Hilfe"))->addAction(QStringLiteral("&Inhalt"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
