// Reference for the start-up measurement: a bare Qt main window with a menu
// bar (the same three menu titles, so both load the same fonts), nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()
        ->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"))
        ->addAction(QStringLiteral("終了(&X)"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("表示(&V)"));
    window.menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    window.setGeometry(67, 67, 433, 433);
    window.show();
    return QApplication::exec();
}
