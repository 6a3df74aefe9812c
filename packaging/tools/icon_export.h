#pragma once

#include <QByteArray>
#include <QImage>

namespace packaging {

// The image as an SVG of the same size, one rectangle per run of equal pixels: a run is a
// horizontal stretch of one colour, and runs of the same place and width in consecutive rows
// share a rectangle. Transparent pixels draw nothing.
QByteArray pixelRunSvg(const QImage& image);

// The image resampled to side × side pixels. Each new pixel averages the part of the picture
// it covers, so at whole multiples of the size every pixel becomes a sharp block, and below the
// size a one-pixel stroke turns faint instead of vanishing.
QImage resampledIcon(const QImage& image, int side);

}  // namespace packaging
