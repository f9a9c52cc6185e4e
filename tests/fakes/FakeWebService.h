#pragma once

#include <functional>
#include "TestFailure.h"

#include <QHash>
#include <QObject>

#include "FakeHttpServer.h"

// The web service over HTTPS on loopback: each method answers from a table of replies (a fixed
// text or a function of the request). Methods without an entry answer the empty text.
class FakeWebService : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<QByteArray(const FakeRequest&)>;

    explicit FakeWebService(QObject* parent = nullptr);

    bool start(const QString& certFile, const QString& keyFile, quint16 port = 0);
    QString host() const { return m_server.hostAndPort(); }
    FakeHttpServer& server() { return m_server; }

    void setReply(const QString& method, const QByteArray& reply);
    void setAnswer(const QString& method, Answer answer);
    // The answer a method has now (none when it has no entry), so another can be built on it.
    Answer answerOf(const QString& method) const { return m_methods.value(method); }
    // Other paths of the web host (pages, "/2015/checkreg.aspx", …).
    void setPage(const QByteArray& path, Answer answer);
    // Pictures below "/game/" that no page names (the avatar shop's, fetched over plain HTTP):
    // the answer gets the request; an empty answer is a 404.
    void setPictures(Answer answer);
    // Answers requests of `method` (or of the page `path`) with a 302 to `location`; an empty
    // location answers the method as before.
    void setRedirect(const QString& method, const QByteArray& location);
    void setPageRedirect(const QByteArray& path, const QByteArray& location);
    const QList<QByteArray>& requestLines() const { return m_server.requestLines(); }
    // The request lines sent before a marker request made now (see FakeHttpServer).
    QList<QByteArray> requestsBeforeMarker(CallerLine caller = CallerLine::here())
    {
        return m_server.requestsBeforeMarker(caller);
    }

private:
    FakeReply answer(const FakeRequest& request);

    FakeHttpServer m_server;
    QHash<QString, Answer> m_methods;
    QHash<QByteArray, Answer> m_pages;
    Answer m_pictures;
    QHash<QString, QByteArray> m_redirects;
    QHash<QByteArray, QByteArray> m_pageRedirects;
};
