#include "ui/widgets/Module.h"

#include "core/system/ProgramDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

ModuleEntry loadModuleEntry(const char* name, const char* entry)
{
    // Only the program's own folders: never a path from the environment.
    const QString program = QString::fromStdString(programDirectory());
    const QString folder = installedShareDirectory().empty()
        ? program
        : QDir::cleanPath(program + QStringLiteral("/../") + QStringLiteral(CARDENO_MODULE_DIR));
    ModuleEntry found;
    found.file = folder + QStringLiteral("/libcardeno-") + QString::fromUtf8(name) + QStringLiteral(".so");
    // Looked for by its exact name: left to itself, QLibrary would try
    // other spellings of it and report the last one.
    if (!QFileInfo::exists(found.file)) {
        found.error = QStringLiteral("no such file: ") + found.file;
        return found;
    }
    QLibrary library(found.file);
    // Resolve every symbol now: a module that does not fit the program fails
    // here, not in the middle of a drill.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    found.function = reinterpret_cast<void*>(library.resolve(entry));
    if (!found.function)
        found.error = library.errorString();
    return found;
}
