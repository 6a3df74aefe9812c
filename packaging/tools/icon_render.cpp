// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's icon drawings into the icon theme's PNGs during the build:
//   icon_render <drawing.svg> <side> <picture.png> [<side> <picture.png>]...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <QTextStream>

#include "rendered_drawing.h"

int main(int argc, char* argv[]) {
    // Runs during the build, where no display need exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4 || arguments.size() % 2 != 0) {
        errors
            << "usage: icon_render <drawing.svg> <side> <picture.png> [<side> <picture.png>]...\n";
        return 2;
    }
    QSvgRenderer drawing(arguments[1]);
    if (!drawing.isValid()) {
        errors << "cannot read the drawing " << arguments[1] << '\n';
        return 1;
    }
    for (QStringList::size_type index = 2; index < arguments.size(); index += 2) {
        bool isNumber = false;
        const int side = arguments[index].toInt(&isNumber);
        if (!isNumber || side <= 0) {
            errors << "not a size in pixels: " << arguments[index] << '\n';
            return 2;
        }
        const QImage picture = renderedDrawing(drawing, side);
        const QString path = arguments[index + 1];
        QDir().mkpath(QFileInfo(path).path());
        if (!picture.save(path, "PNG")) {
            errors << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
