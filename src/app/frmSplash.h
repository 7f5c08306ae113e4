#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QSvgWidget;

// The window shown while the program starts: no title bar, centred.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QFrame* fraMainFrame;
    QSvgWidget* Image1;
    QLabel* lblProductName;
    QLabel* Label3;
    QLabel* lblVersion;
    QLabel* lblPlatform;
    QLabel* Label1;
    QLabel* Label2;

private:
    void Form_Load();
};
