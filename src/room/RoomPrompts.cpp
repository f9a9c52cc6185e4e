#include "room/RoomPrompts.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/Timer.h"

namespace {

QMessageBox* makeBox(QWidget* parent, const QString& title, const QString& message)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(title);
    box->setText(message);
    // Unanswered boxes close by themselves after five one-second ticks, calling nobody.
    auto* autoClose = new Timer(1000, 5, box);
    QObject::connect(autoClose, &Timer::timerComplete, box, [box] {
        box->disconnect();
        box->close();
    });
    autoClose->start();
    return box;
}

} // namespace

RoomPrompts RoomPrompts::standard(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    RoomPrompts prompts;
    prompts.alert = [owner](const QString& message) {
        makeBox(owner, QStringLiteral("系统提示"), message)->show();
    };
    prompts.show = [owner](const QString& message) { makeBox(owner, QString(), message)->show(); };
    prompts.ask = [owner](const QString& message, const QString& title, std::function<void(bool)> answered) {
        QMessageBox* box = makeBox(owner, title, message);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        QObject::connect(box, &QMessageBox::buttonClicked, box, [box, answered](QAbstractButton* button) {
            if (answered)
                answered(box->standardButton(button) == QMessageBox::Yes);
        });
        box->show();
    };
    return prompts;
}
