/*
 * Builds form rows from plain Qt widgets and keeps no state: each helper hands back a widget for
 * the caller to place in a layout, owned by its Qt parent. Widths go through Size::GetHeight just
 * as heights do, so both sides of a control follow one scale.
 */
#include "login/RegRows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>

#include "app/MyLabel.h"
#include "app/Size.h"

QLineEdit* RegRows::input(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(Size::GetHeight(400));
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(Size::GetHeight(26));
    edit->setFont(font);
    // QString::arg fills the lowest marker everywhere it occurs, so the first call sets both the
    // radius and the side padding (%1) and the second the top and bottom padding (%2).
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #FFFFFF;"
                                       " border: 1px solid rgba(255, 255, 255, 110); border-radius: %1px;"
                                       " padding: %2px %1px; selection-background-color: #FF9900; }")
                            .arg(Size::GetHeight(6))
                            .arg(Size::GetHeight(4)));
    return edit;
}

QWidget* RegRows::inputRow(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Size::GetHeight(6));
    auto* label = new MyLabel(row);
    label->setColor(0xFF9900);
    label->setFixedWidth(Size::GetHeight(120));
    label->setText(caption);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    // The control may come with another parent; from here on the row owns it and deletes it.
    control->setParent(row);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    // Takes the spare width, so caption and control stay together at the left.
    layout->addStretch(1);
    return row;
}

QWidget* RegRows::hintRow(const QString& hint, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // 600 wide; a hint that measures wider runs on past that instead of squeezing the star.
    row->setMinimumWidth(Size::GetHeight(600));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Size::GetHeight(6));
    auto* star = new MyLabel(row);
    star->setColor(0xFF0000);
    star->setText(QStringLiteral("*"));
    star->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(star, 0, Qt::AlignVCenter);
    auto* text = new MyLabel(row);
    text->setColor(0xCCCCCC);
    text->setText(hint);
    text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

MyLabel* RegRows::message(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new MyLabel(parent);
    label->setObjectName(name);
    label->setColor(0xFF0000);
    label->setText(text);
    // An explicit hide outlasts showing the parent, so the message stays away until a caller makes
    // it visible.
    label->hide();
    return label;
}

QWidget* RegRows::rule(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* line = new QFrame(row);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QFrame { background: rgba(255, 255, 255, 77); border: none; }"));
    layout->addStretch(1);
    // Stretches of 1, 98 and 1 share the width: in a row 500 wide the line gets 490, with 5 on
    // each side.
    layout->addWidget(line, 98);
    layout->addStretch(1);
    return row;
}
