// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_widget.h"

#include <QPainter>

namespace ui {

// `draw` must not be empty, and whatever it refers to must outlive the widget: each repaint calls
// it.
PictureWidget::PictureWidget(Draw draw, QWidget* parent)
    : QWidget(parent), draw_(std::move(draw)) {}

void PictureWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    draw_(painter, QRectF(rect()));
}

}  // namespace ui
