// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the icon file of the Windows build: the window icon at 32 × 32, as the title bar
// shows it, and the menu icon's drawings at the other sizes Explorer and the Start menu ask for.
//   windows_icon <icon.ico> <side> <drawing.svg> [<side> <drawing.svg>]...
#include <QFile>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <QTextStream>
#include <map>

#include "icon_file.h"
#include "rendered_drawing.h"
#include "ui/pictures.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4 || arguments.size() % 2 != 0) {
        errors << "usage: windows_icon <icon.ico> <side> <drawing.svg> [<side> <drawing.svg>]...\n";
        return 2;
    }
    std::map<int, QImage> pictures{{32, ui::windowIconImage()}};
    for (QStringList::size_type index = 2; index < arguments.size(); index += 2) {
        bool isNumber = false;
        const int side = arguments[index].toInt(&isNumber);
        if (!isNumber || side <= 0 || side > 256 || side == 32) {
            errors << "not a size from 1 to 256 other than 32: " << arguments[index] << '\n';
            return 2;
        }
        QSvgRenderer drawing(arguments[index + 1]);
        if (!drawing.isValid()) {
            errors << "cannot read the drawing " << arguments[index + 1] << '\n';
            return 1;
        }
        pictures[side] = renderedDrawing(drawing, side);
    }

    const QByteArray bytes = iconFile(pictures);
    QFile file(arguments[1]);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        errors << "cannot write " << arguments[1] << '\n';
        return 1;
    }
    return 0;
}
