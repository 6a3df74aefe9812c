// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace ui {

// A picture of its own on a window, drawn into its whole box by a function of pictures.h. A
// screen reader reads it as an image, by its accessible name.
class PictureWidget : public QWidget {
  public:
    using Draw = std::function<void(QPainter&, const QRectF&)>;

    PictureWidget(Draw draw, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Draw draw_;
};

}  // namespace ui
