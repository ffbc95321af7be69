#ifndef HIGHLIGHTER_H
#define HIGHLIGHTER_H

// Colours the command characters and digit runs of instruction and
// group-list lines by theme; text inside /* ... */ stays uncoloured.

#include <QList>
#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QSettings;

struct HighlightingRule
{
    QRegExp pattern;
    QTextCharFormat format;
};

class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *parent = nullptr, const QString &theme = QStringLiteral("Light"));
    ~Highlighter() override;

    QList<HighlightingRule> rules;
    QRegExp commentStartPattern;
    QRegExp commentEndPattern;
    QTextCharFormat commentFormat;
    QTextCharFormat letterFormat;
    QTextCharFormat numberFormat;

protected:
    void highlightBlock(const QString &text) override;
};

// Attaches a highlighter with the theme's colours to an editor's document
// when the setting "HighlightInstruction" asks for one: "true" (exact case),
// empty or missing. Returns it, or null when highlighting is off.
Highlighter *highlightIfEnabled(QTextDocument *document, const QSettings &settings, const QString &theme);

#endif // HIGHLIGHTER_H
