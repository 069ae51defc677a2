#include "MIME/PlainTextMail.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace kaplo {

namespace {

const QString signatureSeparator = QStringLiteral("-- ");

// A line of flowed text with its quote depth taken off.
struct FlowedLine {
    int depth = 0;
    QString content;
    bool soft = false;  // ends in a soft line break
};

FlowedLine readFlowedLine(QStringView line, bool deleteSpace)
{
    FlowedLine read;
    while (read.depth < line.size() && line[read.depth] == u'>')
        ++read.depth;
    QStringView content = line.sliced(read.depth);
    if (content.startsWith(u' '))
        content = content.sliced(1);
    read.soft = content.endsWith(u' ') && content != signatureSeparator;
    if (read.soft && deleteSpace)
        content.chop(1);
    read.content = content.toString();
    return read;
}

QString quotePrefix(int depth)
{
    return depth == 0 ? QString() : QString(depth, u'>') + u' ';
}

// The quote depth of a line as people write it in any plain text ("> > ", ">>", "> "), and where its
// own text starts.
std::pair<int, qsizetype> quoteOf(QStringView line)
{
    int depth = 0;
    qsizetype at = 0;
    while (at < line.size() && line[at] == u'>') {
        ++depth;
        ++at;
        if (at < line.size() && line[at] == u' ' && at + 1 < line.size() && line[at + 1] == u'>')
            ++at;
    }
    if (depth > 0 && at < line.size() && line[at] == u' ')
        ++at;
    return { depth, at };
}

// Whether the text ends in a closing bracket that no opening one before it matches.
bool closesNoBracketOf(QStringView text)
{
    static constexpr std::array<std::pair<char16_t, char16_t>, 3> pairs { {
        { u'(', u')' },
        { u'[', u']' },
        { u'{', u'}' },
    } };
    for (const auto& [open, close] : pairs) {
        if (text.back() == close)
            return text.count(close) > text.count(open);
    }
    return false;
}

// The escaped text with its web and mail addresses as links. A mail address starts only where no
// character of one stands before it, so that a long run of such characters is read once, not once from
// each of its characters.
QString linkedText(QStringView text)
{
    static const QRegularExpression address(
        QStringLiteral(
            "\\b(?:https?://"
            "|www\\.)[^\\s<>\"]+|(?<![A-Za-z0-9._%+-])[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*"
            "\\.[A-Za-z]{2,}"),
        QRegularExpression::CaseInsensitiveOption);
    QString html;
    qsizetype copied = 0;
    for (auto matches = address.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        QStringView found = match.capturedView();
        // Punctuation after an address ends the sentence, not the address; a closing bracket too,
        // unless it closes one the address opened ("…/Foo_(bar)" in brackets keeps one).
        while (!found.isEmpty()
            && (QStringView(u".,;:!?'\"").contains(found.back()) || closesNoBracketOf(found)))
            found.chop(1);
        if (found.isEmpty())
            continue;
        const qsizetype start = match.capturedStart();
        QString target = found.toString();
        if (target.startsWith(u"www.", Qt::CaseInsensitive))
            target.prepend(QStringLiteral("https://"));
        else if (!target.contains(u"://"))
            target.prepend(QStringLiteral("mailto:"));
        html += text.sliced(copied, start - copied).toString().toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(target.toHtmlEscaped(), found.toString().toHtmlEscaped());
        copied = start + found.size();
    }
    return html + text.sliced(copied).toString().toHtmlEscaped();
}

}  // namespace

QString unflowText(const QString& text, bool deleteSpace)
{
    // The lines end as they ended in the part.
    const QString lineEnd = text.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(u'\n');
    QStringList out;
    std::optional<FlowedLine> open;
    for (QString& raw : lines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const FlowedLine line = readFlowedLine(raw, deleteSpace);
        if (open && open->depth == line.depth) {
            open->content += line.content;
            open->soft = line.soft;
        } else {
            if (open)
                out.append(quotePrefix(open->depth) + open->content);
            open = line;
        }
        if (!open->soft) {
            out.append(quotePrefix(open->depth) + open->content);
            open.reset();
        }
    }
    if (open)
        out.append(quotePrefix(open->depth) + open->content);
    return out.join(lineEnd);
}

QString plainTextMailHTML(const QString& text)
{
    QString html;
    int openQuotes = 0;
    QStringList paragraph;
    const auto closeParagraph = [&] {
        if (paragraph.isEmpty())
            return;
        html += QStringLiteral("<p dir=\"auto\" style=\"white-space: pre-wrap\">")
            + paragraph.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
        paragraph.clear();
    };
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const auto [depth, textStart] = quoteOf(line);
        if (depth != openQuotes) {
            closeParagraph();
            for (; openQuotes < depth; ++openQuotes)
                html += QStringLiteral("<blockquote>");
            for (; openQuotes > depth; --openQuotes)
                html += QStringLiteral("</blockquote>");
        }
        const QStringView own = line.sliced(textStart);
        if (own.trimmed().isEmpty())
            closeParagraph();
        else
            paragraph.append(linkedText(own));
    }
    closeParagraph();
    for (; openQuotes > 0; --openQuotes)
        html += QStringLiteral("</blockquote>");
    return html;
}

}  // namespace kaplo
