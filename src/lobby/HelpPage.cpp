#include "lobby/HelpPage.h"

#include <QStringList>

#include "platform/ShownText.h"

namespace {

// The tags that start a new line or block: each block has a text budget of its own, so a long
// page keeps every paragraph that fits a screen.
bool startsBlock(QStringView tag)
{
    static const QStringList blocks = {QStringLiteral("p"),  QStringLiteral("br"), QStringLiteral("div"),
                                       QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
                                       QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"),
                                       QStringLiteral("li"), QStringLiteral("tr"), QStringLiteral("td"),
                                       QStringLiteral("th"), QStringLiteral("hr"), QStringLiteral("table"),
                                       QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("body")};
    qsizetype from = 1;
    if (from < tag.size() && tag[from] == u'/')
        ++from;
    qsizetype to = from;
    while (to < tag.size() && tag[to].isLetterOrNumber())
        ++to;
    return blocks.contains(tag.mid(from, to - from).toString().toLower());
}

} // namespace

QString HelpPage::shown(const QString& html)
{
    const QStringView page = ShownText::leftWhole(html, MaxChars);
    QString out;
    out.reserve(page.size() + 1);
    ShownText block;
    // The first '>' at or after the current '<'; found once per stretch, so a run of '<' without
    // one is not searched again and again.
    qsizetype close = -1;
    qsizetype at = 0;
    while (at < page.size()) {
        const qsizetype open = page.indexOf(u'<', at);
        if (open > at || open < 0) {
            block.appendMarkupText(out, page.mid(at, (open < 0 ? page.size() : open) - at));
            if (open < 0)
                break;
        }
        if (close < open && close != -2) {
            close = page.indexOf(u'>', open);
            if (close < 0)
                close = -2;
        }
        if (close == -2) {
            // No tag is ever closed again: what is left is text.
            block.appendMarkupText(out, page.mid(open));
            break;
        }
        const QStringView tag = page.mid(open, close + 1 - open);
        if (startsBlock(tag)) {
            out += tag;
            block = ShownText();
        } else {
            block.appendTag(out, tag);
        }
        at = close + 1;
    }
    if (page.size() < html.size())
        out += ShownText::Ellipsis;
    return out;
}
