/*
 * Creates the application object, runs start-up, then the event loop.
 */
#include "app/Module1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Module1::Main();
    return QApplication::exec();
}
