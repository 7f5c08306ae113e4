// Saves a grab of every window (see WindowGallery.h) as NAME.png into the
// directory given, so two trees can be compared pixel for pixel:
//   QT_QPA_PLATFORM=offscreen grab_windows FIXTURE-DIR OUTPUT-DIR
#include "ui/app/Startup.h"
#include "WindowGallery.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: grab_windows FIXTURE-DIR OUTPUT-DIR\n";
        return 2;
    }
    const QString fixture = QString::fromLocal8Bit(argv[1]);
    const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(fixture) || !QDir().mkpath(output)) {
        QTextStream(stderr) << "cannot create " << fixture << " or " << output << "\n";
        return 1;
    }
    app::initApplication();
    int failures = 0;
    visitEveryWindow(fixture, [&](const QString& name, QWidget* window) {
        if (!window->grab().save(output + QStringLiteral("/") + name + QStringLiteral(".png"))) {
            QTextStream(stderr) << "cannot save " << name << "\n";
            ++failures;
        }
    });
    return failures == 0 ? 0 : 1;
}
