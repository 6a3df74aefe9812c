/*
 * Turns one picture into two kinds of icon data: SVG text made of rectangles, and a square raster
 * of a chosen side. Both paths first convert to 32-bit ARGB, because they read scan lines as QRgb
 * values. The SVG path splits each row into runs and carries them down the picture, writing a
 * rectangle once it can grow no further. The raster path averages source pixels by covered area
 * and opacity. Neither path keeps state between calls.
 */
#include "icon_export.h"

#include <QColor>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace packaging {

namespace {

struct Run {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 1;
    QRgb colour = 0;
};

// Compares neither y nor height: the candidates all end in the row directly above, so equal place,
// width and colour are enough to join them.
bool sameStretch(const Run& a, const Run& b) {
    return a.x == b.x && a.width == b.width && a.colour == b.colour;
}

// The visible runs of one row, left to right.
std::vector<Run> rowRuns(const QImage& image, int y) {
    // The cast below needs 32-bit pixels, so the image must already be converted. A row coloured A
    // A B gives runs at x 0, width 2, and x 2, width 1.
    std::vector<Run> runs;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width();) {
        const QRgb colour = line[x];
        int end = x + 1;
        while (end < image.width() && line[end] == colour) {
            ++end;
        }
        if (qAlpha(colour) != 0) {
            runs.push_back({x, y, end - x, 1, colour});
        }
        x = end;
    }
    return runs;
}

// QColor built from a QRgb drops the alpha, so opacity goes out separately: an alpha of 128
// becomes 0.502, and 255 is left out.
void writeRect(QTextStream& out, const Run& run) {
    out << "<rect x=\"" << run.x << "\" y=\"" << run.y << "\" width=\"" << run.width
        << "\" height=\"" << run.height << "\" fill=\"" << QColor(run.colour).name(QColor::HexRgb)
        << '"';
    if (qAlpha(run.colour) != 255) {
        out << " fill-opacity=\"" << QString::number(qAlpha(run.colour) / 255.0, 'g', 4) << '"';
    }
    out << "/>\n";
}

}  // namespace

QByteArray pixelRunSvg(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pixels.width() << "\" height=\""
        << pixels.height() << "\" viewBox=\"0 0 " << pixels.width() << ' ' << pixels.height()
        << "\" shape-rendering=\"crispEdges\">\n";

    // Rectangles still growing downwards; one that finds no twin in the next row is finished.
    std::vector<Run> open;
    // One pass more than there are rows: the last one has no runs, so the rectangles still open at
    // the bottom edge get written.
    for (int y = 0; y <= pixels.height(); ++y) {
        std::vector<Run> runs = y < pixels.height() ? rowRuns(pixels, y) : std::vector<Run>{};
        for (Run& run : runs) {
            const auto above = std::find_if(open.begin(), open.end(), [&](const Run& candidate) {
                return sameStretch(candidate, run);
            });
            if (above != open.end()) {
                // A run in row 5 under a rectangle with y 3 and height 2 becomes y 3, height 3.
                // Erasing the old one keeps it from being written as finished.
                run.y = above->y;
                run.height = above->height + 1;
                open.erase(above);
            }
        }
        for (const Run& finished : open) {
            writeRect(out, finished);
        }
        open = std::move(runs);
    }
    out << "</svg>\n";
    // The stream buffers its text, so it must be flushed before the array is returned.
    out.flush();
    return svg;
}

// The side must be positive, since both steps divide by it.
QImage resampledIcon(const QImage& image, int side) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QImage result(side, side, QImage::Format_ARGB32);
    const double stepX = double(pixels.width()) / side;
    const double stepY = double(pixels.height()) / side;

    // The share of source cell `cell` that the span [from, to) covers.
    const auto overlap = [](int cell, double from, double to) {
        // At a step of 2/3 the second new pixel spans 0.667 to 1.333 and takes 0.333 from cell 0
        // and from cell 1.
        return std::min(to, cell + 1.0) - std::max(from, double(cell));
    };

    for (int y = 0; y < side; ++y) {
        const double top = y * stepY;
        const double bottom = (y + 1) * stepY;
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double left = x * stepX;
            const double right = (x + 1) * stepX;
            // Colours are weighted by their opacity, so a transparent neighbour dims a stroke
            // without tinting it.
            double alpha = 0, red = 0, green = 0, blue = 0;
            // The height check matters when rounding puts the last bottom edge just past the
            // picture.
            for (int row = int(top); row < pixels.height() && row < bottom; ++row) {
                const double height = overlap(row, top, bottom);
                const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(row));
                for (int column = int(left); column < pixels.width() && column < right; ++column) {
                    const double weight =
                        height * overlap(column, left, right) * qAlpha(in[column]);
                    alpha += weight;
                    red += weight * qRed(in[column]);
                    green += weight * qGreen(in[column]);
                    blue += weight * qBlue(in[column]);
                }
            }
            // Nothing visible is covered, and the averages below would divide by zero.
            if (alpha == 0) {
                out[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // Colour is divided by the summed opacity, alpha by the covered area. One opaque red
            // pixel among four at half size stays pure red with alpha 255 / 4, rounded to 64.
            out[x] =
                qRgba(int(std::lround(red / alpha)), int(std::lround(green / alpha)),
                      int(std::lround(blue / alpha)), int(std::lround(alpha / (stepX * stepY))));
        }
    }
    return result;
}

}  // namespace packaging
