#pragma once

#include <QString>
#include <QtGlobal>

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

// Loads the module (it stays loaded) and resolves its entry function; callers
// keep what they get, so each module is looked for once.
ModuleEntry loadModuleEntry(const char* name, const char* entry);

// A module's entry function: `linkedIn` when the program has the module's
// code linked in (its weak declaration is then not null), else the module's
// own, loaded now. Null when the module cannot be loaded; why goes to the log.
template <class Function>
Function moduleFunction(Function linkedIn, const char* name, const char* entry)
{
    if (linkedIn)
        return linkedIn;
    const ModuleEntry found = loadModuleEntry(name, entry);
    if (!found.function)
        qWarning("%s module: %s", name, qPrintable(found.error));
    return reinterpret_cast<Function>(found.function);
}
