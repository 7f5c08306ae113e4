#pragma once

class QObject;
class QSettings;

// The learner's settings (window placement, speech): the INI file
// $XDG_CONFIG_HOME/Cardeno/Cardeno.conf, group [Settings]. The caller owns
// the store unless `parent` does.
QSettings* openSettings(QObject* parent = nullptr);
