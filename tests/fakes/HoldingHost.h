#pragma once

#include <QList>
#include <QTcpServer>

class QTcpSocket;

// A plain HTTP host over loopback that takes requests and answers none until released: pictures
// sent to it hold places of the picture lane for as long as a test needs.
class HoldingHost : public QTcpServer {
    Q_OBJECT
public:
    explicit HoldingHost(QObject* parent = nullptr);

    QString url(int n) const;
    // Takes every place of the picture lane with loads held here: the lane is full once `held`
    // reaches `UrlLoader::PicturesAtOnce`.
    void takePictureLane();
    // Requests that have arrived and wait for their answer.
    int held() const;
    // Connections still open.
    int open() const;
    // Connections accepted so far.
    int accepted() const { return int(m_sockets.size()); }
    // Ends the first held request without an answer, which frees its place in the lane: the
    // waiting pictures then go out one at a time, in the order the web host sees them.
    void releaseOne();
    void release();
    // Answers every held request with its own target as the body, keeping the connection open
    // for the client's next request.
    void answerHeld();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QList<QTcpSocket*> m_sockets;
};
