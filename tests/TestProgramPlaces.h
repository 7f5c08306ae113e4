#pragma once

#include "core/system/ProgramDirectory.h"
#include "ui/widgets/MessageBox.h"
#include "ScopedEnv.h"
#include "TempDir.h"

// For one window test: a fresh directory, with every message box noted
// instead of shown while it lives.
class ScriptedTempDir : public TempDir
{
private:
    MessageBoxTesting::Script m_boxes;
};

// The same, taken by the program for its own directory (sets, score table,
// history), and a settings store of the test's own, while it lives.
class TestProgramPlaces : public ScriptedTempDir
{
public:
    TestProgramPlaces() : m_programDirectory(path()) {}

private:
    ProgramDirectoryForTesting m_programDirectory;
    TempDir m_settingsDir;
    ScopedEnv m_settings{"XDG_CONFIG_HOME", m_settingsDir.path()};
};
