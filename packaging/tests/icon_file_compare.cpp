// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a freshly written icon file of the Windows build agrees with the committed one:
//   icon_file_compare <fresh.ico> <committed.ico>
// Exits with 0 when they agree, printing how many translucent pixels are one level off, and with
// 1 and the first disagreement when they do not.
#include <QFile>
#include <QTextStream>

#include "icon_file_difference.h"

int main(int argc, char* argv[]) {
    QTextStream out(stdout);
    QTextStream errors(stderr);
    if (argc != 3) {
        errors << "usage: icon_file_compare <fresh.ico> <committed.ico>\n";
        return 2;
    }
    QByteArray contents[2];
    for (int index = 0; index < 2; ++index) {
        QFile file(QString::fromLocal8Bit(argv[index + 1]));
        if (!file.open(QIODevice::ReadOnly)) {
            errors << "cannot read " << file.fileName() << '\n';
            return 2;
        }
        contents[index] = file.readAll();
    }
    const IconFileDifference difference = iconFileDifference(contents[0], contents[1]);
    if (!difference.fault.isEmpty()) {
        errors << argv[1] << " against " << argv[2] << ": " << difference.fault << '\n';
        return 1;
    }
    out << argv[1] << " agrees with " << argv[2] << ": " << difference.pixelsOneLevelOff
        << " translucent pixels one level off (" << difference.channelsOneLevelOff
        << " channels)\n";
    return 0;
}
