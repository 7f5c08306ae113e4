/*
 * Opens the settings INI file at <config>/<title>/<title>.conf under the user's writable
 * configuration location, already inside the Settings group, so callers use plain keys.
 */
#include "ui/widgets/Settings.h"

#include "core/system/AppInfo.h"

#include <QSettings>
#include <QStandardPaths>

QSettings* openSettings(QObject* parent)
{
    const QString title = QString::fromUtf8(ApplicationTitle);
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/")
        + title + QStringLiteral("/") + title + QStringLiteral(".conf");
    auto* settings = new QSettings(path, QSettings::IniFormat, parent);
    settings->beginGroup(QStringLiteral("Settings"));
    return settings;
}
