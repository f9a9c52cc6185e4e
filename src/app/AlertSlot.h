#pragma once

#include <memory>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/Alert.h"
#include "app/AlertShow.h"

// At most one box of a kind on show. While the slot's box is open, a later notice joins it (the
// box shows the newest MaxLines notices, newest last, comes on top and its 5 seconds start
// again) and a later question takes its place (the earlier one closes unanswered, as when its
// time runs out). A server that sends results faster than a player reads them thus costs one
// box, never a stack of them, and the game goes on underneath. A later question of the same
// buttons is asked in the box on show (its text, title and answer replaced, the box on top, its
// time started again), so that a flood of questions does not build a box for each.
class AlertSlot {
public:
    static constexpr qsizetype MaxLines = 5;

    // A notice closing by itself, as Alert::show with no callback.
    AlertShow* notify(const QString& message, const QString& title, const QString& type = QString());
    // A question, as Alert::show with a callback.
    AlertShow* ask(const QString& message, const QString& title, const QString& type, Alert::Callback callback);
    // Closes the slot's box unanswered, as when its time runs out.
    void close();
    // The slot's box while it is open.
    AlertShow* box() const { return m_box && m_box->isOpen() ? m_box.data() : nullptr; }

private:
    QPointer<AlertShow> m_box;
    QStringList m_lines;
    // The answer of the question on show and its buttons; none while a notice is on show.
    std::shared_ptr<Alert::Callback> m_answer;
    QString m_questionType;
};
