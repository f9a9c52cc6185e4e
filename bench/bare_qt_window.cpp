// The baseline of the start-up benchmark: the least a Qt Widgets program does to put a phone-sized
// window on the screen, a 640×960 window with one label, quitting once it is shown, as the client
// does with QUORVEL_QUIT_AFTER_START.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(640, 960);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("狼人杀"), &window), 0, Qt::AlignCenter);
    window.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
