#include "highlighter.h"

#include <QSettings>

Highlighter::Highlighter(QTextDocument *parent, const QString &theme)
    : QSyntaxHighlighter(parent)
{
    const bool light = theme == QLatin1String("Light");
    const bool dark = theme == QLatin1String("Dark");

    if (light || dark)
        letterFormat.setForeground(Qt::darkCyan);
    rules.append({QRegExp(QStringLiteral("(?=)+[\\#,P,D,T,G,F]+(?=)")), letterFormat});

    if (light)
        numberFormat.setForeground(Qt::darkMagenta);
    else if (dark)
        numberFormat.setForeground(Qt::red);
    rules.append({QRegExp(QStringLiteral("(?=)+[0-9]+(?=)")), numberFormat});

    commentStartPattern = QRegExp(QStringLiteral("/\\*"));
    commentEndPattern = QRegExp(QStringLiteral("\\*/"));
}

Highlighter::~Highlighter() = default;

void Highlighter::highlightBlock(const QString &text)
{
    for (const HighlightingRule &rule : qAsConst(rules)) {
        int index = rule.pattern.indexIn(text);
        while (index >= 0) {
            const int length = rule.pattern.matchedLength();
            // A zero-length match would be found again at the same index forever.
            if (length <= 0)
                break;
            setFormat(index, length, rule.format);
            index = rule.pattern.indexIn(text, index + length);
        }
    }

    setCurrentBlockState(0);

    int start = 0;
    // State 1 from the previous line means this text opens inside a comment, so the span starts at
    // 0.
    if (previousBlockState() != 1)
        start = commentStartPattern.indexIn(text);

    while (start >= 0) {
        const int end = commentEndPattern.indexIn(text, start);
        int length;
        // No closing marker: the rest of the line is comment, and state 1 carries on to the next
        // line.
        if (end == -1) {
            setCurrentBlockState(1);
            length = text.length() - start;
        } else {
            length = end - start + commentEndPattern.matchedLength();
        }
        setFormat(start, length, commentFormat);
        start = commentStartPattern.indexIn(text, start + length);
    }
}

Highlighter *highlightIfEnabled(QTextDocument *document, const QSettings &settings, const QString &theme)
{
    const QString wanted = settings.value(QStringLiteral("HighlightInstruction")).toString();
    // For example, "false" or "True" gives null, while a missing or empty value highlights.
    if (wanted != QLatin1String("true") && !wanted.isEmpty())
        return nullptr;
    return new Highlighter(document, theme);
}
