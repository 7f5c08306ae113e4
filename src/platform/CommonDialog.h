#pragma once

#include <QObject>
#include <QString>

// The main window's invisible common dialog. Only its help function is used:
// set HelpFile and HelpCommand, then ShowHelp hands them to the help engine
// (our own help window) and returns at once.
class CommonDialog : public QObject
{
    Q_OBJECT
public:
    explicit CommonDialog(QObject* parent = nullptr);

    // Help commands understood here.
    enum { cdlHelpQuit = 2, cdlHelpContents = 3 };

    QString HelpFile;
    int HelpCommand = 0;

    void ShowHelp();

    // The page the help engine shows for a help file's contents. The program
    // still names its help the classic way, "<dir>/Cardeno.hlp"; its help is
    // HTML in help/ beside that name, so any "*.hlp" maps to
    // "<dir>/help/index.html", the contents page. Another name is taken as
    // the page itself.
    static QString contentsPage(const QString& helpFile);
};
