#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QSvgWidget;

// The window shown while the program starts: no title bar, centred.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    QFrame* frame;
    QSvgWidget* icon;
    QLabel* productNameLabel;
    QLabel* editionLabel;
    QLabel* versionLabel;
    QLabel* platformLabel;
    QLabel* brandLabel;
    QLabel* copyrightLabel;

private:
    void showVersion();
};
