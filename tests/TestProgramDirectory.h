#pragma once

#include "core/system/ProgramDirectory.h"
#include "ui/widgets/MessageBox.h"
#include "TempDir.h"

// For one window test: a fresh directory that the program takes for its own
// (sets, score table, history), with every message box noted instead of
// shown. When it goes, the message boxes and the program's directory are put
// back before the directory is removed.
class TestProgramDirectory : public TempDir
{
public:
    TestProgramDirectory() : m_programDirectory(path()) {}

private:
    ProgramDirectoryForTesting m_programDirectory;
    MessageBoxTesting::Script m_boxes;
};
