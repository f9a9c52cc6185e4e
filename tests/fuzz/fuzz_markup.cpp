// Server-composed markup as the table logs and the labels lay it out.
#include <QApplication>

#include "FuzzInput.h"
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
    ChatLineDocument line;
    line.setHtml(ServerMarkup::filter(html));
    line.setTextWidth(300);
    line.size();
    TextLabel label;
    label.setMultiline(size % 2);
    label.setHtmlText(html);
    label.textFitSize();
    return 0;
}
