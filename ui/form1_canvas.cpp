// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_canvas.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

#include "number_shortening.h"
#include "twips.h"

namespace ui {
namespace {

// Runs draw with the painter in twips, the window's design units.
template <typename Draw>
void inTwips(QPainter& painter, Draw&& draw) {
    painter.save();
    painter.scale(exactPixels(1), exactPixels(1));
    std::forward<Draw>(draw)();
    painter.restore();
}

// Fills the disc inscribed in `box` with the whole pixels whose centres lie inside its circle:
// as round as pixels allow, and without an edge blended into what lies behind.
void fillDisc(QPainter& painter, const QRect& box, const QColor& colour) {
    const QPointF centre = QRectF(box).center();
    const double radius = box.width() / 2.0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const double across = y + 0.5 - centre.y();
        const double half = std::sqrt(std::max(0.0, radius * radius - across * across));
        const int left = int(std::ceil(centre.x() - half - 0.5));
        const int right = int(std::floor(centre.x() + half - 0.5));
        painter.fillRect(QRect(left, y, right - left + 1, 1), colour);
    }
}

// A place in a text: an int in Qt 5, a qsizetype in Qt 6.
using Index = decltype(QString().size());

// Where a line of a label's text may end: at a blank, never inside a word. A number is one
// word: Qt's own wrapping breaks "1.58322801211118" after its point, and a box one line high
// would show "1." alone, a different number.
bool breaksLine(QChar character) {
    return character.isSpace() && character != QChar::Nbsp && character != QChar(0x2007) &&
           character != QChar(0x202F);
}

bool endsParagraph(QChar character) {
    return character == u'\n' || character == u'\r' || character == QChar::LineSeparator ||
           character == QChar::ParagraphSeparator;
}

// The text broken into the lines a box of `width` shows, at most `lines` of them: each line
// takes as many words as fit, and a word wider than the box stands on a line of its own, to be
// cut at the box's edge. The blanks at a break are dropped, as a word processor drops them.
QStringList wrappedAtBlanks(const QString& text, const QFontMetricsF& metrics, qreal width,
                            Index lines) {
    QStringList shown;
    Index at = 0;
    while (at <= text.size() && shown.size() < lines) {
        Index end = at;
        while (end < text.size() && !endsParagraph(text[end])) {
            ++end;
        }
        const QString paragraph = text.mid(at, end - at);
        // A line runs from `start`; `fits` is where it can end after the last word that fits.
        Index start = 0;
        while (shown.size() < lines) {
            Index fits = -1;
            Index scan = start;
            while (scan < paragraph.size()) {
                // The blanks before the next word, then the word.
                Index wordEnd = scan;
                while (wordEnd < paragraph.size() && breaksLine(paragraph[wordEnd])) {
                    ++wordEnd;
                }
                while (wordEnd < paragraph.size() && !breaksLine(paragraph[wordEnd])) {
                    ++wordEnd;
                }
                if (fits >= 0 &&
                    metrics.horizontalAdvance(paragraph.mid(start, wordEnd - start)) > width) {
                    break;
                }
                fits = wordEnd;
                scan = wordEnd;
            }
            const Index lineEnd = fits < 0 ? paragraph.size() : fits;
            shown.append(paragraph.mid(start, lineEnd - start));
            start = lineEnd;
            while (start < paragraph.size() && breaksLine(paragraph[start])) {
                ++start;
            }
            if (start >= paragraph.size()) {
                break;
            }
        }
        at = end + 1;
    }
    return shown;
}

class DrawnLine : public QObject, public Drawable {
  public:
    DrawnLine(QObject* canvas, const QString& name, const QLineF& twips, const LineLook& look)
        : QObject(canvas), line_(twips), look_(look) {
        setObjectName(name);
        // Half the pen across the line, and a pixel more for the shift and the rounding below.
        const double reach = look_.width / 2.0 + 1;
        bounds_ = exactPixelRect(QRectF(line_.p1(), line_.p2()).normalized())
                      .adjusted(-reach, -reach, reach, reach)
                      .toAlignedRect();
    }

    void draw(QPainter& painter, const QPalette& palette) const override {
        inTwips(painter, [&] {
            // Widths in pixels of the design, so the lines scale with the screen. A line of odd
            // width is moved across by half a pixel to fill whole pixels; along its length it
            // ends before its end point.
            const double width = exactTwips(look_.width);
            const double across = look_.width % 2 == 1 ? exactTwips(0.5) : 0;
            const QPointF shift = line_.dx() == 0 ? QPointF(across, 0) : QPointF(0, across);
            painter.setPen(QPen(look_.colour.value_or(palette.color(QPalette::WindowText)), width,
                                look_.style, Qt::FlatCap));
            painter.drawLine(line_.translated(shift));
        });
    }

    QRect bounds() const override { return bounds_; }

  private:
    QLineF line_;
    LineLook look_;
    QRect bounds_;
};

}  // namespace

// A picture kept as an image of its bounds in device pixels, so that a ball tick copies the few
// pixels it repaints instead of rasterising the picture's paths again. The image holds what lies
// behind the picture too: copied, it gives exactly the pixels that drawing the picture there
// gives, where a transparent image laid over them would round the blending of its edges anew.
class Form1Canvas::Picture : public QObject, public Drawable {
  public:
    Picture(Form1Canvas* canvas, const QString& name, const QRectF& twipsBox,
            std::function<void(QPainter&, const QRectF&)> draw)
        : QObject(canvas),
          canvas_(canvas),
          place_(canvas->drawables_.size()),
          box_(twipsBox),
          bounds_(exactPixelRect(twipsBox).toAlignedRect().adjusted(-1, -1, 1, 1)),
          draw_(std::move(draw)) {
        setObjectName(name);
    }

    void draw(QPainter& painter, const QPalette& /*palette*/) const override {
        // The pixel ratio of what is painted on: the screen's, or that of an image the canvas
        // is rendered into.
        const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
        if (ratio != std::round(ratio)) {
            // The canvas's pixels then do not fall on whole device pixels, and no image could be
            // copied onto them pixel for pixel.
            inTwips(painter, [&] { draw_(painter, box_); });
            return;
        }
        // What lies beyond the canvas's edge is never shown.
        const QRect shown = bounds_ & canvas_->rect();
        if (image_.isNull() || image_.devicePixelRatio() != ratio || shownAt_ != shown) {
            render(shown, ratio);
        }
        painter.drawImage(shown.topLeft(), image_);
    }

    QRect bounds() const override { return bounds_; }
    std::size_t place() const { return place_; }
    void forget() { image_ = QImage(); }

  private:
    void render(const QRect& shown, qreal ratio) const {
        shownAt_ = shown;
        image_ = QImage(shown.size() * ratio, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        QPainter painter(&image_);
        painter.translate(-shown.topLeft());
        canvas_->paintBehind(painter, shown, place_);
        inTwips(painter, [&] { draw_(painter, box_); });
    }

    Form1Canvas* canvas_;
    std::size_t place_;  // in the drawing order
    QRectF box_;
    QRect bounds_;
    std::function<void(QPainter&, const QRectF&)> draw_;
    mutable QImage image_;
    mutable QRect shownAt_;
};

DrawnLabel::DrawnLabel(Form1Canvas* canvas, const QString& name, const QRect& box,
                       const QFont& font, LabelSizing sizing, std::optional<QColor> colour)
    : QLabel(canvas), canvas_(canvas), sizing_(sizing), colour_(colour) {
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setWordWrap(sizing == LabelSizing::FixedBox);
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
    canvas_->redraw(*this, old);
    canvas_->redraw(*this, box);
}

void DrawnLabel::showText(const QString& text) {
    if (text == this->text()) {
        return;
    }
    setText(text);
    canvas_->redraw(*this, geometry());
    if (sizing_ == LabelSizing::ToText) {
        const QFontMetrics metrics(font());
        place(QRect(pos(), QSize(metrics.horizontalAdvance(text), metrics.height())));
    }
}

void DrawnLabel::showNumbers(std::function<std::string()> decimalSeparator) {
    decimalSeparator_ = std::move(decimalSeparator);
    canvas_->redraw(*this, geometry());
}

bool DrawnLabel::fits(const QFontMetricsF& metrics, const QString& text) const {
    // No character is narrower than a pixel: a long paste is not laid out to learn that.
    if (text.size() > geometry().width()) {
        return false;
    }
    // The room a last glyph leaves after its ink is not drawn.
    const QRectF ink = metrics.tightBoundingRect(text);
    return ink.left() >= 0 && ink.right() <= geometry().width();
}

std::optional<QString> DrawnLabel::shortened(const QFontMetricsF& metrics) const {
    if (!decimalSeparator_) {
        return std::nullopt;
    }
    const std::optional<std::string> shown =
        shortenedNumber(text().toStdString(), decimalSeparator_(), [&](std::string_view candidate) {
            return fits(metrics, QString::fromUtf8(candidate.data(), Index(candidate.size())));
        });
    if (!shown) {
        return std::nullopt;
    }
    return QString::fromStdString(*shown);
}

QString DrawnLabel::shownText() const {
    return shortened(QFontMetricsF(font(), canvas_)).value_or(text());
}

bool DrawnLabel::showsPartOfNumber() const {
    const QFontMetricsF metrics(font(), canvas_);
    return shortened(metrics).has_value() && !fits(metrics, text());
}

void DrawnLabel::draw(QPainter& painter, const QPalette& palette) const {
    const QRect box = geometry();
    painter.save();
    // The box is opaque: it hides whatever was drawn behind it.
    painter.fillRect(box, palette.color(QPalette::Button));
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font());
    painter.setPen(colour_.value_or(palette.color(QPalette::ButtonText)));
    QString shown = text();
    if (sizing_ == LabelSizing::FixedBox) {
        const QFontMetricsF metrics(font(), painter.device());
        if (const std::optional<QString> number = shortened(metrics)) {
            shown = *number;
        } else {
            // Only the lines that begin inside the box, so that a long paste costs no more than
            // what shows.
            const auto lines = Index(box.height() / std::max(1.0, metrics.height())) + 1;
            shown = wrappedAtBlanks(text(), metrics, box.width(), lines).join(u'\n');
        }
    }
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, shown);
    painter.restore();
}

DrawnBall::DrawnBall(Form1Canvas* canvas, const QString& name, const QRectF& twipsBox)
    : QObject(canvas), canvas_(canvas), box_(twipsBox), top_(twipsBox.top()) {
    setObjectName(name);
}

QRect DrawnBall::disc() const {
    // Checked in double before anything becomes an int: the top may be infinite or huge.
    if (!std::isfinite(top_) || top_ + box_.height() <= 0 ||
        top_ >= exactTwips(canvas_->height())) {
        return {};
    }
    // On whole pixels, so that the outline is a pixel of its own.
    const double diameter = std::min(box_.width(), box_.height());
    return {roundedPixels(box_.left() + (box_.width() - diameter) / 2), roundedPixels(top_),
            roundedPixels(diameter), roundedPixels(diameter)};
}

void DrawnBall::setTop(double twipsTop) {
    const QRect old = bounds();
    top_ = twipsTop;
    const QRect now = bounds();
    if (old == now) {
        return;
    }
    if (!old.isEmpty()) {
        canvas_->redraw(*this, old);
    }
    if (!now.isEmpty()) {
        canvas_->redraw(*this, now);
    }
}

void DrawnBall::draw(QPainter& painter, const QPalette& palette) const {
    const QRect disc = this->disc();
    if (disc.isEmpty()) {
        return;
    }
    painter.save();
    // In device pixels: at a screen scale of 2 the outline is two of them, as every line is.
    const QTransform toDevice = painter.deviceTransform();
    painter.setWorldTransform(toDevice.inverted(), true);
    const QRect box = toDevice.mapRect(QRectF(disc)).toRect();
    const int outline = std::max(1, qRound(toDevice.m11()));
    const QColor outlineColour = palette.color(QPalette::WindowText);
    if (image_.size() != box.size() || imageOutline_ != outlineColour ||
        imageOutlineWidth_ != outline) {
        // Every pixel of the disc is opaque and every other one untouched, so the copy lays
        // down exactly the pixels that filling the disc would.
        image_ = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
        QPainter onImage(&image_);
        const QRect local(QPoint(), box.size());
        fillDisc(onImage, local, outlineColour);
        fillDisc(onImage, local.adjusted(outline, outline, -outline, -outline), QColor(64, 64, 64));
        imageOutline_ = outlineColour;
        imageOutlineWidth_ = outline;
    }
    painter.drawImage(box.topLeft(), image_);
    painter.restore();
}

Form1Canvas::Form1Canvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("canvas"));
    // Every pixel is painted below: the background, then everything over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

DrawnLabel* Form1Canvas::addLabel(const QString& name, const QRect& twipsBox, const QFont& font,
                                  LabelSizing sizing, const QString& text,
                                  std::optional<QColor> colour) {
    auto* label = new DrawnLabel(this, name, pixelRect(twipsBox), font, sizing, colour);
    label->showText(text);
    drawables_.push_back(label);
    return label;
}

void Form1Canvas::addLine(const QString& name, const QLineF& twips, const LineLook& look) {
    drawables_.push_back(new DrawnLine(this, name, twips, look));
}

void Form1Canvas::addPicture(const QString& name, const QRectF& twipsBox,
                             std::function<void(QPainter&, const QRectF&)> draw) {
    auto* picture = new Picture(this, name, twipsBox, std::move(draw));
    drawables_.push_back(picture);
    pictures_.push_back(picture);
}

DrawnBall* Form1Canvas::addBall(const QString& name, const QRectF& twipsBox) {
    auto* ball = new DrawnBall(this, name, twipsBox);
    drawables_.push_back(ball);
    return ball;
}

void Form1Canvas::redraw(const Drawable& changed, const QRect& area) {
    update(area);
    const auto place = static_cast<std::size_t>(
        std::find(drawables_.begin(), drawables_.end(), &changed) - drawables_.begin());
    for (Picture* picture : pictures_) {
        if (picture->place() > place && picture->bounds().intersects(area)) {
            picture->forget();
        }
    }
}

void Form1Canvas::paintBehind(QPainter& painter, const QRegion& area, std::size_t end) const {
    painter.fillRect(area.boundingRect(), palette().color(QPalette::Button));
    for (std::size_t place = 0; place < end; ++place) {
        if (area.intersects(drawables_[place]->bounds())) {
            drawables_[place]->draw(painter, palette());
        }
    }
}

bool Form1Canvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The label on top at that point.
        for (auto drawable = drawables_.rbegin(); drawable != drawables_.rend(); ++drawable) {
            const auto* label = dynamic_cast<const DrawnLabel*>(*drawable);
            if (label == nullptr || !label->geometry().contains(help->pos())) {
                continue;
            }
            if (label->showsPartOfNumber()) {
                QToolTip::showText(help->globalPos(), label->text(), this, label->geometry());
                return true;
            }
            break;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void Form1Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintBehind(painter, event->region(), drawables_.size());
}

void Form1Canvas::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // The pictures' images hold the background.
        for (Picture* picture : pictures_) {
            picture->forget();
        }
    }
    QWidget::changeEvent(event);
}

}  // namespace ui
