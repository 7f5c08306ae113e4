/*
 * Sets a dark palette and a large font the way a desktop colour-scheme tool would, starts the
 * application, and then visits every window through visitEveryWindow to check that its text can be
 * read. checkWindow goes through each visible, enabled widget and, by its class, records text
 * whose contrast ratio falls below ReadableContrast and captions wider than the room they get.
 * checkPage does the same for each text run of a rich-text page. Problems gathers every finding as
 * a line, so one failure lists them all. Other slots check the contrast measure against known
 * pairs and that the program's own font survives the desktop's.
 */
#include "ui/app/Startup.h"
#include "ui/widgets/FixedColours.h"
#include "TempDir.h"
#include "WindowGallery.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <memory>

namespace {

// The "darker" scheme of Debian's qt6ct colour scheme chooser, role by role.
QPalette darkPalette()
{
    // Indexed by role number in the loop below, so it needs an entry for every role up to
    // QPalette::NColorRoles.
    const char* const colours[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                                   "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                                   "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#80ffffff"};
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(QString::fromLatin1(colours[role])));
    // The disabled text roles get a grey of their own rather than their active colours.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

// A desktop's general font set large, as a font setting hands it out.
QFont largeDesktopFont()
{
    // 16 points, against the 9 that fontsStayAsDesigned expects of the program's own font.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(16);
    return font;
}

// The classes a platform theme gives fonts of their own.
const char* const ThemedClasses[]
    = {"QMenu",     "QMenuBar",    "QMessageBox", "QLabel",      "QTipLabel",   "QToolButton", "QAbstractItemView",
       "QListView", "QHeaderView", "QGroupBox",   "QPushButton", "QRadioButton"};

// The colour a widget's text is drawn on: its own background where it fills
// one, else that of the nearest ancestor that does.
QColor backgroundBehind(const QWidget* w)
{
    // The walk starts at the parent and stops at the first ancestor that fills its background or
    // is a window. w's own palette is used only when no such ancestor is found.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p->backgroundRole());
    return w->palette().color(w->backgroundRole());
}

QString plainCaption(QString text)
{
    // "&&" stands for "&"; a single "&" marks the access key and is not drawn.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QColor brushColour(const QBrush& brush, const QColor& otherwise)
{
    // NoBrush means no colour was set, so the caller's fallback applies.
    return brush.style() == Qt::NoBrush ? otherwise : brush.color();
}

// Collects findings as text lines instead of failing at the first, so one run reports every
// window's problems.
struct Problems
{
    QStringList found;

    void contrast(const QString& window, const QWidget* w, const QString& what, const QColor& text,
                  const QColor& background)
    {
        const double ratio = contrastRatio(text, background);
        // Only ratios below ReadableContrast are recorded, each with window, object name, both
        // colours and the ratio to two decimals.
        if (ratio < ReadableContrast)
            found << QStringLiteral("%1/%2 %3: %4 on %5, %6:1")
                         .arg(window, w->objectName(), what, text.name(), background.name())
                         .arg(ratio, 0, 'f', 2);
    }
    void fit(const QString& window, const QWidget* w, const QString& caption, int needed, int room)
    {
        // Only a caption that needs more pixels than its room is recorded; equal widths pass.
        if (needed > room)
            found << QStringLiteral("%1/%2 \"%3\": needs %4 px, has %5")
                         .arg(window, w->objectName(), caption)
                         .arg(needed)
                         .arg(room);
    }
};

// Every run of text of a rich-text page (the help) against the background it
// is drawn on: its own, its table cell's, its block's, or the page's.
void checkPage(const QString& name, const QTextBrowser* browser, Problems& problems)
{
    const QTextDocument* document = browser->document();
    const QPalette& pal = browser->palette();
    // The page colour is the root frame's background if one is set, otherwise the browser's Base
    // colour. Each block, and then each table cell, may override it in turn.
    const QColor page = brushColour(document->rootFrame()->frameFormat().background(), pal.color(QPalette::Base));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QColor behind = brushColour(block.blockFormat().background(), page);
        const QTextCursor cursor(block);
        if (const QTextTable* table = cursor.currentTable())
            behind = brushColour(table->cellAt(cursor).format().background(), behind);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments of only whitespace draw no visible ink and are skipped.
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor text
                = brushColour(format.foreground(), pal.color(format.isAnchor() ? QPalette::Link : QPalette::Text));
            problems.contrast(name, browser, QStringLiteral("\"%1\"").arg(fragment.text().left(20)), text,
                              brushColour(format.background(), behind));
        }
    }
}

// Every text of the window against its background, and every caption
// against the room its control has for it.
void checkWindow(const QString& name, QWidget* window, Problems& problems)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // The window itself is checked along with its descendants.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // Hidden and disabled widgets are skipped.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const QPalette& pal = w->palette();
        const QFontMetrics metrics(w->font());
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            problems.contrast(name, w, QStringLiteral("text"), pal.color(w->foregroundRole()), backgroundBehind(w));
            // Rich-text and word-wrapped labels get no fit check, since their text is not laid out
            // as one plain line.
            const bool rich = label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            // Trailing spaces of a fixed-width field show as nothing.
            const QString caption = plainCaption(label->text()).remove(QRegularExpression(QStringLiteral("\\s+$")));
            if (!rich && !label->wordWrap())
                problems.fit(name, w, caption, metrics.horizontalAdvance(caption), label->contentsRect().width());
        } else if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty()) {
            problems.contrast(name, w, QStringLiteral("caption"), pal.color(QPalette::ButtonText),
                              pal.color(QPalette::Button));
            // A centred caption: its ink stays inside the button's frame.
            QStyleOptionButton option;
            option.initFrom(button);
            // The room is the button's width less one frame on each side. Against it goes the
            // caption's tight ink box, measured after the access-key ampersands are removed.
            const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
            problems.fit(name, w, button->text(), metrics.tightBoundingRect(plainCaption(button->text())).width(),
                         button->width() - 2 * frame);
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            problems.contrast(name, w, QStringLiteral("caption"), pal.color(w->foregroundRole()), backgroundBehind(w));
            QStyleOptionButton opt;
            opt.initFrom(option);
            opt.text = option->text();
            // The caption's room starts where the style puts the radio button's contents, after
            // its indicator.
            const QRect contents = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, option);
            problems.fit(name, w, option->text(), metrics.horizontalAdvance(plainCaption(option->text())),
                         option->width() - contents.left());
        } else if (auto* group = qobject_cast<QGroupBox*>(w); group && !group->title().isEmpty()) {
            problems.contrast(name, w, QStringLiteral("title"), pal.color(QPalette::WindowText), backgroundBehind(w));
            // A group title is measured against the box's full width.
            problems.fit(name, w, group->title(), metrics.horizontalAdvance(group->title()), group->width());
        } else if (auto* browser = qobject_cast<QTextBrowser*>(w)) {
            checkPage(name, browser, problems);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            problems.contrast(name, w, QStringLiteral("text"), pal.color(QPalette::Text), pal.color(QPalette::Base));
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            problems.contrast(name, w, QStringLiteral("heading"), pal.color(QPalette::ButtonText),
                              pal.color(QPalette::Button));
            const QFontMetrics headerMetrics(header->font());
            // Each horizontal section must fit its caption plus 4 pixels; vertical sections are
            // checked for contrast only.
            for (int s = 0; s < header->count(); ++s) {
                const QString caption = header->model()->headerData(s, header->orientation()).toString();
                if (header->orientation() == Qt::Horizontal && !caption.isEmpty())
                    problems.fit(name, w, caption, headerMetrics.horizontalAdvance(caption) + 4,
                                 header->sectionSize(s));
            }
        } else if (qobject_cast<QTableView*>(w)) {
            problems.contrast(name, w, QStringLiteral("cells"), pal.color(QPalette::Text), pal.color(QPalette::Base));
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            problems.contrast(name, w, QStringLiteral("items"), pal.color(QPalette::Text), pal.color(QPalette::Base));
            // The caption of each visible action that is not a separator must fit its item's
            // rectangle.
            for (QAction* a : menu->actions()) {
                if (!a->isVisible() || a->isSeparator())
                    continue;
                const QRect item = menu->actionGeometry(a);
                problems.fit(name, w, a->text(), metrics.horizontalAdvance(plainCaption(a->text())), item.width());
            }
        }
    }
}

} // namespace

class DesktopSettingsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDir> m_fixture;

private slots:
    void initTestCase()
    {
        // The temporary directory lasts through all the test functions; its path goes to
        // visitEveryWindow.
        m_fixture = std::make_unique<TempDir>();
        // As a colour scheme chooser hands its settings to the program: a
        // font for each class before the program sets its own, then the
        // general font and the palette again once it runs.
        for (const char* className : ThemedClasses)
            QApplication::setFont(largeDesktopFont(), className);
        QApplication::setPalette(darkPalette());
        app::initApplication();
        QApplication::setFont(largeDesktopFont());
    }

    void contrastMeasure_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colours") << QColor(0x42, 0x42, 0x45) << QColor(0x42, 0x42, 0x45) << 1.0;
        QTest::newRow("white on the drill's green") << QColor(Qt::white) << QColor(0x00, 0xFF, 0x00) << 1.37;
        QTest::newRow("black on the drill's grey") << QColor(Qt::black) << QColor(0xC0, 0xC0, 0xC0) << 11.54;
    }
    void contrastMeasure()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // Passes within 0.01 of the table and prints the actual ratio on failure. The swapped call
        // shows that the order of the two colours does not change the result.
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
        QCOMPARE(contrastRatio(a, b), contrastRatio(b, a));
    }

    void fontsStayAsDesigned()
    {
        const QFont font = QApplication::font();
        // 9 points, not the 16 the desktop handed out both before and after startup.
        QCOMPARE(font.pointSizeF(), 9.0);
        for (const char* className : ThemedClasses)
            QCOMPARE(QApplication::font(className), font);
    }

    void everyTextReadsAndEveryCaptionFits()
    {
        Problems problems;
        QStringList visited;
        // visitEveryWindow calls back with each window's name, and the order of the calls is part
        // of the check.
        visitEveryWindow(QString::fromStdString(m_fixture->path()), [&](const QString& name, QWidget* window) {
            visited << name;
            checkWindow(name, window, problems);
        });
        // Each window was there to look at; a window missing would go unchecked.
        const QStringList windows{"splash",      "main",          "menu-file",     "menu-view",     "menu-help",
                                  "set-chooser", "order-chooser", "open-set",      "import",        "drill-question",
                                  "drill-known", "drill-next",    "drill-unknown", "result-filter", "result-list",
                                  "score-table", "about",         "help",          "message-box"};
        // Compared as a list, so a window visited out of order, twice or not at all fails.
        QCOMPARE(visited, windows);
        // Every finding is printed, one per line.
        QVERIFY2(problems.found.isEmpty(), qPrintable(problems.found.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN supplies main() and creates the QApplication that the fonts and palette above are set
// on.
QTEST_MAIN(DesktopSettingsTest)
#include "DesktopSettingsTest.moc"
