#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QSvgWidget;

// The About box: the application title, the version label, the program's
// icon, and a button that starts the system information program found in
// the system information store (core/system/SystemInfoProgram.h).
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner = nullptr);

    QSvgWidget* icon;
    QLabel* titleLabel;
    QLabel* editionLabel;
    QLabel* versionLabel;
    QLabel* copyrightLabel;
    // The etched rule: index 0 the white lower half, index 1 the grey upper half.
    std::array<QFrame*, 2> etchedRule;
    QLabel* licenceLabel;
    QPushButton* okButton;
    QPushButton* systemInfoButton;

    void showTitle();
    void closeBox();
    void startSystemInfo();

    // Esc and the close box act as the cancel button, okButton.
    void reject() override;
};
