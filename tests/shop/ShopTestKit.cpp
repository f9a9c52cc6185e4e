/*
 * Builds list replies, works the shop's widgets as a player would, and reads back what reached the
 * fake web service. A test usually places its page, taps through pick() and answer(), then calls
 * settle() before counting requests with sent(). A failed check inside a helper returns from that
 * helper only, and the calling test runs on.
 */
#include "ShopTestKit.h"

#include <memory>

#include <QDir>
#include <QtTest>

#include "LobbyFixture.h"
#include "app/AlertShow.h"
#include "app/Global.h"
#include "shop/ShopList.h"
#include "skins/SkinButton.h"

namespace ShopTestKit {

QByteArray rows(const QStringList& cells)
{
    QByteArray xml = "<NewDataSet>";
    for (const QString& row : cells) {
        xml += "<ds>";
        // Empty parts are skipped, so a trailing ";" adds no cell. Only the first "=" divides:
        // "Name=a=b" gives the name "Name" and the text "a=b".
        for (const QString& cell : row.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = cell.section(QLatin1Char('='), 0, 0);
            const QString text = cell.section(QLatin1Char('='), 1);
            xml += "<" + name.toUtf8() + ">" + text.toHtmlEscaped().toUtf8() + "</" + name.toUtf8() + ">";
        }
        xml += "</ds>";
    }
    return xml + "</NewDataSet>";
}

void pick(ShopList* list, int row)
{
    QListWidgetItem* item = list->item(row);
    QVERIFY(item);
    // visualItemRect() is in viewport coordinates, so a row scrolled out of sight would be clicked
    // outside the visible list.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void answer(AlertShow* box, const QString& caption)
{
    QVERIFY(box);
    for (SkinButton* button : box->buttons()) {
        if (button->label() == caption) {
            LobbyBackends::tap(button);
            return;
        }
    }
    QFAIL(qPrintable("no button " + caption));
}

void settle(LobbyBackends& env)
{
    env.web.setReply(QStringLiteral("Probe"), "probe");
    // Two round trips one after the other: a request started before the first has had the
    // whole second one to arrive.
    for (int i = 0; i < 2; ++i) {
        // The flag is shared with the callback because a timeout leaves this function while the
        // request may still be under way, and a late reply must not write to a dead local.
        auto back = std::make_shared<bool>(false);
        Global::GetService(QStringLiteral("Probe"), [back](const QString&) { *back = true; });
        QTRY_VERIFY_WITH_TIMEOUT(*back, 10000);
    }
}

int sent(const LobbyBackends& env, const QByteArray& method)
{
    return int(env.requests(method).size());
}

QStringList sentQueries(const LobbyBackends& env, const QByteArray& method)
{
    QStringList lines;
    for (const QByteArray& line : env.requests(method))
        lines << QString::fromLatin1(line.mid(line.indexOf("&method=")));
    return lines;
}

void place(QWidget* page, LobbyBackends& env)
{
    page->setGeometry(20, 100, 600, 800);
    // A child hidden explicitly stays hidden when its window is shown, so the page appears only
    // once the test opens it.
    page->hide();
    env.window.show();
}

QWidget* shownAt(LobbyBackends& env, QWidget* widget)
{
    return env.window.childAt(widget->mapTo(&env.window, widget->rect().center()));
}

void save(QWidget& widget, const QString& name)
{
    const QDir dir(QDir::temp().filePath(QStringLiteral("quorvel-shop")));
    dir.mkpath(QStringLiteral("."));
    widget.grab().save(dir.filePath(name + QStringLiteral(".png")));
}

} // namespace ShopTestKit
