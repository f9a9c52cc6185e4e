// Server-composed markup as the table logs and the labels lay it out.
#include <QApplication>
#include <QTextLayout>

#include "FuzzInput.h"
#include "platform/ChatLine.h"
#include "platform/ChatLineDocument.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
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
    return 0;
}
