// Server-composed markup as the table logs and the labels lay it out, and the same text as a
// player's line (its first line taken as the sender's name) on the loudspeaker and guide pages
// (whose lines take every shape the channel pages give theirs) and on the message ticker, laid
// out and painted; and the same text as a help page that the newcomer guide shows.
#include <QApplication>
#include <QTextLayout>
#include <QVariantMap>

#include "FuzzInput.h"
#include "FuzzScreen.h"
#include "FuzzSignIn.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "channels/ChannelLog.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "channels/ZhiDaoServerClass.h"
#include "channels/zhidao.h"
#include "lobby/xinshouzhinan.h"
#include "platform/ChatLine.h"
#include "platform/ChatLineDocument.h"
#include "platform/ManualClock.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

namespace {

// The loudspeaker, guide and help pages side by side on the screen. Made once: a page takes far
// longer to make than a line to show.
struct Pages {
    Pages()
    {
        loudspeaker = window.page<DaLaBa>();
        guide = window.page<zhidao>();
        help = window.page<xinshouzhinan>();
        window.show();
    }

    ManualClock clock;
    FuzzScreen window;
    DaLaBa* loudspeaker = nullptr;
    zhidao* guide = nullptr;
    xinshouzhinan* help = nullptr;
};

Pages* pages = nullptr;

// A line as each page composes it, laid out and painted; the pages are empty again afterwards.
void showOnPages(const QString& user, const QString& text, int zdy)
{
    // A ticker of its own, gone with its line: letting the line cross the screen would take
    // hundreds of steps.
    auto* ticker = new MessageTicker(&pages->window);
    // A loudspeaker line reaches its page and the ticker alike.
    emit GlobalObject::dlbserver()->newmessage(MessageEvent(
        QStringLiteral("newmessage"), QVariantMap{{"user", user}, {"msg", text}, {"type", 1}, {"time", "9:5:7"}}));
    pages->guide->zdserver()->AddMessage({{"user", user}, {"text", text}, {"zdy", zdy}});
    for (ChannelLog* log : {pages->loudspeaker->txtMessages(), pages->guide->txtMessages()}) {
        log->showWaiting();
        FuzzScreen::paint(log);
        log->clearLines();
    }
    for (MyLabel* line : ticker->lines()) {
        line->textFitSize();
        FuzzScreen::paint(line);
    }
    qDeleteAll(ticker->lines());
    delete ticker;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    signInForChannels();
    static Pages made;
    pages = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = fuzzText(data, size);
    const QString filtered = ServerMarkup::filter(html);
    ChatLineDocument line;
    line.setHtml(filtered);
    line.setTextWidth(300);
    line.size();
    // The table log's own reader of the same markup.
    if (const std::optional<ChatLine> read = ChatLine::read(filtered)) {
        QTextLayout layout;
        QFont font;
        font.setPixelSize(22);
        read->layout(layout, font, 300);
        read->plainText();
    }
    TextLabel label;
    label.setMultiline(size % 2);
    label.setHtmlText(html);
    label.textFitSize();

    pages->help->LoadHtmlComplete(html);
    FuzzScreen::paint(pages->help);

    const qsizetype nameEnd = html.indexOf(QLatin1Char('\n'));
    showOnPages(nameEnd < 0 ? QString() : html.left(nameEnd), html.mid(nameEnd + 1), int(size % 3));
    return 0;
}
