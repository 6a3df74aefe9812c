#include "pictures.h"

#include <QPainter>

namespace ui {

QImage windowIconImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QIcon windowIcon() { return QIcon(QPixmap::fromImage(windowIconImage())); }

void drawTube(QPainter& /*painter*/, const QRectF& /*box*/) {}
void drawGlassTop(QPainter& /*painter*/, const QRectF& /*box*/) {}
void drawViscosityUnit(QPainter& /*painter*/, const QPointF& /*topLeft*/) {}
void drawTitlePicture(QPainter& /*painter*/, const QRectF& /*box*/) {}

}  // namespace ui
