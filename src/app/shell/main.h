#pragma once

#include <QWidget>

namespace views {

// The first and only view: it holds every screen of the client, switched by visibility.
class main : public QWidget {
    Q_OBJECT
public:
    explicit main(QWidget* parent = nullptr);
};

} // namespace views
