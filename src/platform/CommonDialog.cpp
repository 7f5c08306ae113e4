/*
 * Answers help requests from the program's own help viewer. ShowHelp reads HelpFile and
 * HelpCommand, which must be set first, and then either opens the contents page or closes the
 * viewer.
 */
#include "platform/CommonDialog.h"

#include "platform/HelpViewer.h"

#include <QFileInfo>

CommonDialog::CommonDialog(QObject* parent) : QObject(parent) {}

QString CommonDialog::contentsPage(const QString& helpFile)
{
    const QFileInfo file(helpFile);
    // The suffix test ignores case, so "/opt/x/Guide.HLP" maps to "/opt/x/help/index.html" and
    // "/opt/x/a.html" is returned unchanged.
    if (file.suffix().compare(QStringLiteral("hlp"), Qt::CaseInsensitive) == 0)
        return file.path() + QStringLiteral("/help/index.html");
    return helpFile;
}

void CommonDialog::ShowHelp()
{
    switch (HelpCommand) {
    case cdlHelpContents:
        HelpViewer::showPage(contentsPage(HelpFile));
        break;
    case cdlHelpQuit:
        HelpViewer::quit();
        break;
    default:
        // Context and keyword look-ups: the program asks for none.
        break;
    }
}
