/*
 * Turns each request into a reply by looking it up in tables that the setters fill. The
 * constructor installs answer() as the server's handler, so a changed table takes effect with the
 * next request. The lookup order matters: redirects come first, then service methods, pages and
 * pictures, and what is left gets a 404.
 */
#include "FakeWebService.h"

FakeWebService::FakeWebService(QObject* parent)
    : QObject(parent)
{
    m_server.setHandler([this](const FakeRequest& request) { return answer(request); });
}

bool FakeWebService::start(const QString& certFile, const QString& keyFile, quint16 port)
{
    return m_server.start(certFile, keyFile, port);
}

void FakeWebService::setReply(const QString& method, const QByteArray& reply)
{
    m_methods.insert(method, [reply](const FakeRequest&) { return reply; });
}

void FakeWebService::setAnswer(const QString& method, Answer answer)
{
    m_methods.insert(method, std::move(answer));
}

void FakeWebService::setPage(const QByteArray& path, Answer answer)
{
    m_pages.insert(path, std::move(answer));
}

void FakeWebService::setPictures(Answer answer)
{
    m_pictures = std::move(answer);
}

void FakeWebService::setRedirect(const QString& method, const QByteArray& location)
{
    // Removing the redirect is enough to restore the method, because its entry in m_methods was
    // never touched.
    if (location.isEmpty())
        m_redirects.remove(method);
    else
        m_redirects.insert(method, location);
}

void FakeWebService::setPageRedirect(const QByteArray& path, const QByteArray& location)
{
    m_pageRedirects.insert(path, location);
}

FakeReply FakeWebService::answer(const FakeRequest& request)
{
    const QString method = QString::fromLatin1(request.query("method"));
    if (request.path == "/Service/Service.aspx" && m_redirects.contains(method))
        return FakeReply{302, "moved", "text/plain; charset=utf-8", m_redirects.value(method)};
    // This compares the path alone, so a redirect set for the service path catches every method
    // that has no redirect of its own.
    if (m_pageRedirects.contains(request.path))
        return FakeReply{302, "moved", "text/plain; charset=utf-8", m_pageRedirects.value(request.path)};
    if (request.path == "/Service/Service.aspx") {
        const auto method = m_methods.constFind(QString::fromLatin1(request.query("method")));
        // A method without an entry still gets status 200, with an empty body rather than a 404.
        return FakeReply{200, method != m_methods.constEnd() ? (*method)(request) : QByteArray()};
    }
    const auto page = m_pages.constFind(request.path);
    if (page != m_pages.constEnd())
        return FakeReply{200, (*page)(request), "text/html; charset=utf-8"};
    // Calling an empty std::function throws, so m_pictures is tested before use.
    if (m_pictures && request.path.startsWith("/game/")) {
        const QByteArray picture = m_pictures(request);
        if (!picture.isEmpty())
            return FakeReply{200, picture, "image/png"};
    }
    return FakeReply{404, "not found"};
}
