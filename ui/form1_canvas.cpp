#include "form1_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>
#include <utility>

#include "twips.h"

namespace ui {
namespace {

constexpr double kTwipsPerPixelF = kTwipsPerPixel;

QRect toPixels(const QRect& twips) {
    return pixelRect(twips.left(), twips.top(), twips.width(), twips.height());
}

// Runs draw with the painter in twips, the window's design units.
template <typename Draw>
void inTwips(QPainter& painter, Draw&& draw) {
    painter.save();
    painter.scale(1 / kTwipsPerPixelF, 1 / kTwipsPerPixelF);
    std::forward<Draw>(draw)();
    painter.restore();
}

class DrawnLine : public QObject, public Drawable {
  public:
    DrawnLine(QObject* canvas, const QString& name, const QLineF& twips, const LineLook& look)
        : QObject(canvas), line_(twips), look_(look) {
        setObjectName(name);
    }

    void draw(QPainter& painter, const QPalette& palette) const override {
        inTwips(painter, [&] {
            // Widths in pixels of the design, so the lines scale with the screen. A line of odd
            // width is moved across by half a pixel to fill whole pixels; along its length it
            // ends before its end point.
            const double width = look_.width * kTwipsPerPixelF;
            const double across = look_.width % 2 == 1 ? kTwipsPerPixelF / 2 : 0;
            const QPointF shift = line_.dx() == 0 ? QPointF(across, 0) : QPointF(0, across);
            painter.setPen(QPen(look_.colour.value_or(palette.color(QPalette::WindowText)), width,
                                look_.style, Qt::FlatCap));
            painter.drawLine(line_.translated(shift));
        });
    }

  private:
    QLineF line_;
    LineLook look_;
};

class DrawnPicture : public QObject, public Drawable {
  public:
    DrawnPicture(QObject* canvas, const QString& name, std::function<void(QPainter&)> draw)
        : QObject(canvas), draw_(std::move(draw)) {
        setObjectName(name);
    }

    void draw(QPainter& painter, const QPalette& /*palette*/) const override {
        inTwips(painter, [&] { draw_(painter); });
    }

  private:
    std::function<void(QPainter&)> draw_;
};

}  // namespace

DrawnLabel::DrawnLabel(QWidget* canvas, const QString& name, const QRect& box, const QFont& font,
                       Sizing sizing, std::optional<QColor> colour)
    : QLabel(canvas), sizing_(sizing), colour_(colour) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setWordWrap(sizing == Sizing::FixedBox);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(box);
}

void DrawnLabel::paintEvent(QPaintEvent* /*event*/) {
    // Drawn by the canvas, in its place among the lines and pictures.
}

void DrawnLabel::place(const QRect& box) {
    if (box == geometry()) {
        return;
    }
    const QRect old = geometry();
    setGeometry(box);
    parentWidget()->update(old);
    parentWidget()->update(box);
}

void DrawnLabel::showText(const QString& text) {
    if (text == this->text()) {
        return;
    }
    setText(text);
    parentWidget()->update(geometry());
    if (sizing_ == Sizing::ToText) {
        const QFontMetrics metrics(font());
        place(QRect(pos(), QSize(metrics.horizontalAdvance(text), metrics.height())));
    }
}

void DrawnLabel::moveTo(const QPoint& topLeft) {
    place(QRect(topLeft, size()));
}

void DrawnLabel::draw(QPainter& painter, const QPalette& palette) const {
    const QRect box = geometry();
    painter.save();
    // The box is opaque: it hides whatever was drawn behind it.
    painter.fillRect(box, palette.color(QPalette::Button));
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font());
    painter.setPen(colour_.value_or(palette.color(QPalette::ButtonText)));
    const int wrap = sizing_ == Sizing::FixedBox ? Qt::TextWordWrap : 0;
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | wrap, text());
    painter.restore();
}

DrawnBall::DrawnBall(QWidget* canvas, const QString& name, const QRectF& twipsBox)
    : QObject(canvas), canvas_(canvas), box_(twipsBox), top_(twipsBox.top()) {
    setObjectName(name);
}

QRect DrawnBall::bounds() const {
    // Checked in double before anything becomes an int: the top may be infinite or huge.
    const double canvasHeight = canvas_->height() * kTwipsPerPixelF;
    if (!std::isfinite(top_) || top_ + box_.height() <= 0 || top_ >= canvasHeight) {
        return {};
    }
    const double diameter = std::min(box_.width(), box_.height());
    const QRectF disc(box_.left() + (box_.width() - diameter) / 2, top_, diameter, diameter);
    const QRectF pixels(disc.left() / kTwipsPerPixelF, disc.top() / kTwipsPerPixelF,
                        disc.width() / kTwipsPerPixelF, disc.height() / kTwipsPerPixelF);
    // One pixel more on each side for the outline and its antialiasing.
    return pixels.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void DrawnBall::setTop(double twipsTop) {
    const QRect old = bounds();
    top_ = twipsTop;
    const QRect now = bounds();
    if (old == now) {
        return;
    }
    if (!old.isEmpty()) {
        canvas_->update(old);
    }
    if (!now.isEmpty()) {
        canvas_->update(now);
    }
}

void DrawnBall::draw(QPainter& painter, const QPalette& palette) const {
    if (bounds().isEmpty()) {
        return;
    }
    const double diameter = std::min(box_.width(), box_.height());
    const QRectF disc(box_.left() + (box_.width() - diameter) / 2, top_, diameter, diameter);
    inTwips(painter, [&] {
        painter.setRenderHint(QPainter::Antialiasing);
        // A one-pixel outline inside the disc's box.
        const double half = kTwipsPerPixelF / 2;
        painter.setPen(QPen(palette.color(QPalette::WindowText), kTwipsPerPixelF));
        painter.setBrush(QColor(64, 64, 64));
        painter.drawEllipse(disc.adjusted(half, half, -half, -half));
    });
}

Form1Canvas::Form1Canvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("canvas"));
    // Every pixel is painted below: the background, then everything over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

DrawnLabel* Form1Canvas::addLabel(const QString& name, const QRect& twipsBox, const QFont& font,
                                  DrawnLabel::Sizing sizing, const QString& text,
                                  std::optional<QColor> colour) {
    auto* label = new DrawnLabel(this, name, toPixels(twipsBox), font, sizing, colour);
    label->showText(text);
    drawables_.push_back(label);
    return label;
}

void Form1Canvas::addLine(const QString& name, const QLineF& twips, const LineLook& look) {
    drawables_.push_back(new DrawnLine(this, name, twips, look));
}

void Form1Canvas::addPicture(const QString& name, const QRectF& twipsBox,
                             void (*draw)(QPainter&, const QRectF&)) {
    addPicture(name, [twipsBox, draw](QPainter& painter) { draw(painter, twipsBox); });
}

void Form1Canvas::addPicture(const QString& name, std::function<void(QPainter&)> draw) {
    drawables_.push_back(new DrawnPicture(this, name, std::move(draw)));
}

DrawnBall* Form1Canvas::addBall(const QString& name, const QRectF& twipsBox) {
    auto* ball = new DrawnBall(this, name, twipsBox);
    drawables_.push_back(ball);
    return ball;
}

void Form1Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    for (const Drawable* drawable : drawables_) {
        drawable->draw(painter, palette());
    }
}

}  // namespace ui
