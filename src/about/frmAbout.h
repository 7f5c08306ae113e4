#pragma once

#include "platform/Registry.h"

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QSvgWidget;

// The About box: the application title, the version label, the program's
// icon, and a button that starts the system information program found in
// the registry.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    QSvgWidget* Image1;
    QLabel* lblTitle;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label1;
    // The etched rule: index 0 the white lower half, index 1 the grey upper half.
    std::array<QFrame*, 2> Line1;
    QLabel* Label2;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    void StartSysInfo();
    // Reads value SubKeyRef of key KeyName below KeyRoot into KeyVal: text
    // as it is, a 32-bit number as its decimal text, any other type leaves
    // KeyVal alone. False (and KeyVal empty) when the key or the value is
    // missing or the value does not fit in 1,024 bytes.
    bool GetKeyValue(Registry::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

    // Esc and the close box act as the cancel button, cmdOK.
    void reject() override;
};
