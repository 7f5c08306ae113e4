#pragma once

#include <QComboBox>

// A drop-down list of the drives, the roots of the mounted volumes (see
// Volumes). Change is emitted whenever the chosen drive becomes another one,
// by the user or by setDrive; choosing the drive already shown is no change.
// Choosing a drive never fails here: whether it can be read shows when a
// directory list is set to it.
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The root of the chosen volume.
    QString drive() const { return m_drive; }
    // Chooses the volume that holds path (a drive root or any path on it).
    void setDrive(const QString& path);

signals:
    void changed();

private:
    void showDrive();

    QString m_drive;
};
