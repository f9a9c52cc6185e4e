/*
 * Wraps the handler the server has at install time, so a handler set earlier still answers, after
 * the note is written.
 */
#include "WebCallNote.h"

#include "FakeWebService.h"
#include "FloodNote.h"

namespace WebCallNote {

void install(FakeWebService& web)
{
    web.server().setHandler([answer = web.server().handler()](const FakeRequest& request) {
        if (request.path == "/Service/Service.aspx")
            FloodNote::write(QStringLiteral("call"), QString::fromLatin1(request.query("method")));
        return answer(request);
    });
}

} // namespace WebCallNote
