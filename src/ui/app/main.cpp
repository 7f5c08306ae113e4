/*
 * Creates the application object, starts the program, then runs the event loop.
 */
#include "ui/app/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app::start();
    return QApplication::exec();
}
