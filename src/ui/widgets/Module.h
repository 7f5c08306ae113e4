#pragma once

#include <QString>

// The program's modules: the parts with many libraries of their own (speech,
// charts), built as libcardeno-<name>.so and loaded on first use, so that
// starting the program does not wait for libraries its first window never
// uses. A module lies beside the program when it runs in place, and in
// <prefix>/<libdir>/cardeno when installed.
struct ModuleEntry
{
    void* function = nullptr; // the entry function; null when it could not be had
    QString file;             // the module file looked for
    QString error;            // why it could not be loaded, for the log
};

// Loads the module once (it stays loaded) and resolves its entry function.
ModuleEntry loadModuleEntry(const char* name, const char* entry);
