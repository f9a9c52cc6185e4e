#pragma once

#include <functional>

#include <QObject>

class QWidget;

// What the phone offers the program beside its screen: staying awake, the back key, quitting.
// On the desktop the back key is Escape and the window's close button.
class Device : public QObject {
    Q_OBJECT
public:
    explicit Device(QObject* parent = nullptr);

    // Watches `window` for the back key; its close button no longer closes it by itself.
    void attach(QWidget* window);
    // The phone would keep its screen lit; a desktop screen does not dim for us, so this only
    // remembers the wish.
    void setKeepAwake(bool on) { m_keepAwake = on; }
    bool keepAwake() const { return m_keepAwake; }
    // Ends the program at once with `code`.
    void exit(int code);
    // Replaces the ending of the program (tests); an empty handler restores it.
    void setExitHandler(std::function<void(int code)> handler) { m_exitHandler = std::move(handler); }

signals:
    void backKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window = nullptr;
    bool m_keepAwake = false;
    std::function<void(int)> m_exitHandler;
};
