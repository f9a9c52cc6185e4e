#pragma once

#include <memory>
#include <utility>

#include <QColor>
#include <QString>
#include <QStringList>

class QImage;
class QTextDocument;
class QWidget;
class TextLabel;

// What the skin tests share: the screen the design grid is set for, a window to hold the
// widgets under test, and pictures of them to look at.
namespace SkinTestKit {

// Gives the design grid the factor the application computes for a screen of this size.
void useScreen(double width, double height);

// A shown 640×400 window on the given background, with the grid set for a 640×960 screen: the
// parent of one test's widgets.
std::unique_ptr<QWidget> showWindow(const QString& background);

// Gives the widget a background of one plain colour, for a grab to tell apart what its children
// paint and what they leave. Through the palette: a style sheet's background would reach the
// children under test as well.
void fill(QWidget& widget, const QColor& color);

// What a label lays out, its rows one after another as laid out.
QString laidText(const TextLabel& label);

// The rows of each block of a document that a screen laid out, and those a plain text layout
// makes of the same block's text, formats, font and width: equal where the screen wraps every
// run where its line is full.
std::pair<QStringList, QStringList> shownAndPlainRows(const QTextDocument& document);

// Saves what the widget shows as <temp>/quorvel-uikit/<name>.png.
void save(QWidget& widget, const QString& name);

// How many pixels of the picture lie within `tolerance` of `color` in each channel.
int pixelsNear(const QImage& image, const QColor& color, int tolerance = 40);

} // namespace SkinTestKit
