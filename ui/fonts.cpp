// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <algorithm>

#include "qt_compat.h"

namespace ui {

namespace {

// The first of `families` that is installed, or an empty text. Asked once for each list of faces:
// QFontDatabase::hasFamily has fontconfig resolve the name as an alias on every call, about
// 2.5 million instructions each, and the main window asks for its fonts twenty times.
QString installedFamily(const QStringList& families) {
    const QStringList installed = compat::fontFamilies();
    const auto found =
        std::find_if(families.begin(), families.end(), [&installed](const QString& family) {
            return installed.contains(family, Qt::CaseInsensitive);
        });
    return found != families.end() ? *found : QString();
}

QFont designFont(const QStringList& families, const QString& installed, QFont::StyleHint styleHint,
                 qreal pointSize) {
    QFont font;
    // Only the installed face is named: a font naming several families makes Qt ask fontconfig
    // at once for the fallback faces of each, which only a missing glyph needs.
    if (!installed.isEmpty()) {
        font.setFamily(installed);
    } else {
        font.setFamilies(families);
    }
    // Should none of the faces be installed, the platform's own sans-serif or serif face is
    // taken rather than whatever the application default happens to be.
    font.setStyleHint(styleHint, QFont::PreferAntialias);
    font.setPixelSize(pixelSizeForPoints(pointSize));
    // Light hinting snaps the glyphs vertically only, so the texts stay crisp while their widths
    // keep the face's own metrics whatever hinting the desktop asks for; full hinting would
    // widen "Расстояние между метками (м):" to 165 pixels, past its designed 164.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace

#ifdef Q_OS_WIN
// Windows has the design's own faces. Microsoft Sans Serif is the scalable face drawn to the
// metrics of the bitmap MS Sans Serif, with Cyrillic in every edition of Windows; MS Sans Serif
// itself comes second (on Windows the bitmap face, which has Cyrillic only where the system's
// code page is Cyrillic).
QStringList sansFamilies() {
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif")};
}

QStringList serifFamilies() {
    return {QStringLiteral("Times New Roman")};
}
#else
// Liberation Sans comes closest to the design's sans-serif labels: every label keeps clear of the
// control beside it, where the wider DejaVu faces would run into the input fields.
QStringList sansFamilies() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
            QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
}

// Liberation Serif has the metrics of the design's serif face.
QStringList serifFamilies() {
    return {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
            QStringLiteral("DejaVu Serif")};
}
#endif

int pixelSizeForPoints(qreal pointSize) {
    return qRound(pointSize * 96.0 / 72.0);
}

QFont sansFont(qreal pointSize, bool bold, bool underline) {
    static const QString installed = installedFamily(sansFamilies());
    QFont font = designFont(sansFamilies(), installed, QFont::SansSerif, pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont serifFont(qreal pointSize, bool bold, bool italic) {
    static const QString installed = installedFamily(serifFamilies());
    QFont font = designFont(serifFamilies(), installed, QFont::Serif, pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont defaultFont() {
    return sansFont(8.25);
}

}  // namespace ui
