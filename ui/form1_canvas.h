// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "label_sizing.h"

class QFontMetricsF;
class QPainter;
class QPalette;

namespace ui {

class Form1Canvas;

// Something the main window draws itself: a label, a line, a picture or the ball. The painter
// it gets is in pixels of the canvas.
class Drawable {
  public:
    virtual void draw(QPainter& painter, const QPalette& palette) const = 0;
    // The pixels of the canvas that draw() may change; a repaint that misses them skips it.
    virtual QRect bounds() const = 0;

  protected:
    ~Drawable() = default;
};

// A label of the window. The QLabel holds the text, the font and the box, so that screen readers
// find it; the canvas draws it in its place among the lines and pictures.
class DrawnLabel : public QLabel, public Drawable {
  public:
    DrawnLabel(Form1Canvas* canvas, const QString& name, const QRect& box, const QFont& font,
               LabelSizing sizing, std::optional<QColor> colour);

    // Shows a new text; a label sized to its text takes the size of its one line.
    void showText(const QString& text);
    // Makes a text that reads as a number in the separator `decimalSeparator` gives show as the
    // same value in fewer digits where it is too wide for the box (ui/number_shortening.h).
    void showNumbers(std::function<std::string()> decimalSeparator);
    // What the label draws on the canvas of a number too wide for its box; otherwise its text.
    QString shownText() const;
    // Whether it shows a number of which the box has no room for the whole.
    bool showsPartOfNumber() const;

    void draw(QPainter& painter, const QPalette& palette) const override;
    QRect bounds() const override { return geometry(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void place(const QRect& box);
    // The text as drawn in the box with these metrics where it is a number, else nothing.
    std::optional<QString> shortened(const QFontMetricsF& metrics) const;
    // Whether `text` drawn with these metrics has its ink inside the box.
    bool fits(const QFontMetricsF& metrics, const QString& text) const;

    Form1Canvas* canvas_;
    LabelSizing sizing_;
    std::optional<QColor> colour_;
    std::function<std::string()> decimalSeparator_;
};

// A straight line; without a colour of its own it takes the window text colour.
struct LineLook {
    std::optional<QColor> colour;
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
};

// The ball, a disc as high as its box and centred across it, filled dark grey inside an outline
// of one pixel of window text. Its top may be anywhere, also far outside the window or infinite;
// only a ball that overlaps the canvas is drawn.
class DrawnBall : public QObject, public Drawable {
  public:
    DrawnBall(Form1Canvas* canvas, const QString& name, const QRectF& twipsBox);

    void setTop(double twipsTop);

    void draw(QPainter& painter, const QPalette& palette) const override;
    QRect bounds() const override { return disc(); }

  private:
    // The pixels of the canvas the disc covers; empty while it lies wholly outside the canvas.
    QRect disc() const;

    Form1Canvas* canvas_;
    QRectF box_;
    double top_;
    // The disc as last drawn, in device pixels, and the outline's colour and width it was drawn
    // with: a tick copies it instead of filling the disc row by row again.
    mutable QImage image_;
    mutable QColor imageOutline_;
    mutable int imageOutlineWidth_ = 0;
};

// The window's client area: draws the labels, lines, pictures and the ball, back to front in the
// order they were added, designed in twips; a repaint draws those whose bounds meet its region.
// Text boxes, combo boxes and buttons are its child widgets and lie above all of them.
class Form1Canvas : public QWidget {
  public:
    explicit Form1Canvas(QWidget* parent = nullptr);

    DrawnLabel* addLabel(const QString& name, const QRect& twipsBox, const QFont& font,
                         LabelSizing sizing, const QString& text,
                         std::optional<QColor> colour = std::nullopt);
    void addLine(const QString& name, const QLineF& twips, const LineLook& look);
    // A picture that draws itself into its box, the painter and the box in twips. Its strokes
    // may reach a pixel past the box, no further. It is kept as an image at the screen's pixel
    // ratio and drawn again only when that ratio, or what lies behind it, changes.
    void addPicture(const QString& name, const QRectF& twipsBox,
                    std::function<void(QPainter&, const QRectF&)> draw);
    DrawnBall* addBall(const QString& name, const QRectF& twipsBox);

    // Repaints `area`, where `changed` now looks different, and lets go of the images of the
    // pictures over it.
    void redraw(const Drawable& changed, const QRect& area);

  protected:
    // A label showing a number in fewer digits gives the whole text as its tooltip; the labels
    // take no mouse events of their own, so the canvas gets the request.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    class Picture;

    // Fills `area` with the background and draws over it, back to front, the drawables before
    // the one at `end` that meet it.
    void paintBehind(QPainter& painter, const QRegion& area, std::size_t end) const;

    std::vector<const Drawable*> drawables_;
    std::vector<Picture*> pictures_;
};

}  // namespace ui
