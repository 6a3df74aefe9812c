// Writes the program's icon for the desktop's icon theme, all from the one 32 × 32 window icon:
//   icon_export <folder> <name> <side>...
// gives <folder>/scalable/apps/<name>.svg and <folder>/<side>x<side>/apps/<name>.png.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include "packaging/tools/icon_export.h"
#include "ui/pictures.h"

namespace {

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Creates the parent folders first. If that fails, opening the file fails too and is reported from
// there; a short write also counts as failure.
bool writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Runs during the build, where no display need exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is built, so the variable has to be set
    // before it.
    QGuiApplication application(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = QGuiApplication::arguments();
    // The program's own name is the first argument, so four means a folder, a name and at least
    // one side.
    if (arguments.size() < 4) {
        errors << "usage: icon_export <folder> <name> <side>...\n";
        return 2;
    }
    const QString folder = arguments[1];
    const QString name = arguments[2];
    const QImage icon = ui::windowIconImage();

    const QString svgPath = folder + "/scalable/apps/" + name + ".svg";
    if (!writeFile(svgPath, packaging::pixelRunSvg(icon))) {
        errors << "cannot write " << svgPath << '\n';
        return 1;
    }
    // Sides are checked one at a time as they are reached, so a bad one ends the run with the SVG
    // and the earlier PNGs already written.
    for (const QString& sideText : arguments.mid(3)) {
        bool isNumber = false;
        const int side = sideText.toInt(&isNumber);
        // "48px" fails as a number, while "0" and "-5" parse and are stopped by the range check,
        // which keeps resampledIcon from dividing by zero.
        if (!isNumber || side <= 0) {
            errors << "not a size in pixels: " << sideText << '\n';
            return 2;
        }
        const QString pngPath =
            QStringLiteral("%1/%2x%2/apps/%3.png").arg(folder).arg(side).arg(name);
        if (!writeFile(pngPath, png(packaging::resampledIcon(icon, side)))) {
            errors << "cannot write " << pngPath << '\n';
            return 1;
        }
    }
    return 0;
}
