// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <algorithm>

#include "qt_compat.h"

namespace ui {

namespace {

// The first of `families` that is installed with outlines, or an empty text. A bitmap face is
// passed over: it has only the sizes it was drawn in, and at a screen scale where none of them
// fits, the face put in its place may be of any kind (Wine's MS Sans Serif at 150 % gave a
// serif). Asked once for each list of faces: QFontDatabase::hasFamily has fontconfig resolve the
// name as an alias on every call, about 2.5 million instructions each, and the main window asks
// for its fonts twenty times.
QString installedFamily(const QStringList& families) {
#ifdef Q_OS_WASM
    // A browser lets the page use none of the system's faces: the design's faces are built into
    // the program (ui/CMakeLists.txt) and added to Qt's database before it is first asked.
    static const bool added = [] {
        const QDir folder(QStringLiteral(":/fonts"));
        for (const QString& file : folder.entryList(QDir::Files)) {
            QFontDatabase::addApplicationFont(folder.filePath(file));
        }
        return true;
    }();
    Q_UNUSED(added)
#endif
    const QStringList installed = compat::fontFamilies();
    const auto found =
        std::find_if(families.begin(), families.end(), [&installed](const QString& family) {
            return installed.contains(family, Qt::CaseInsensitive) &&
                   compat::isScalableFamily(family);
        });
    return found != families.end() ? *found : QString();
}

// The width at 100 px of a line of the windows' texts in Liberation Sans and in Liberation Serif,
// whose metrics (those of the design's faces) the fixed labels are laid out for; Arimo and Tinos
// share them.
constexpr qreal kSansReferenceWidth = 4302.95;
constexpr qreal kSerifReferenceWidth = 3943.58;
constexpr int kMetricCompatibleFaces = 2;

QFont designFont(const QStringList& families, const QString& installed, QFont::StyleHint styleHint,
                 qreal pointSize, bool bold, int stretch) {
    QFont font;
    font.setBold(bold);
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
    font.setStretch(stretch);
    return font;
}

// How far the face the design font resolves to is narrowed: not at all where a face with the
// design's metrics is installed, else as far as its texts need to take no more room than in
// Liberation's. A wider face would have the fixed labels cut their texts (without the fonts,
// Debian's DejaVu Sans showed "Диаметр дробинки (м" and "Вязкость").
int designStretch(const QStringList& families, const QString& installed, QFont::StyleHint styleHint,
                  qreal referenceWidth) {
    const auto place = families.indexOf(installed);
    if (place >= 0 && place < kMetricCompatibleFaces) {
        return 100;
    }
    QFont font = designFont(families, installed, styleHint, 75.0, false, 100);
    return stretchToFit(font, referenceWidth);
}

}  // namespace

#ifdef Q_OS_WIN
// Windows has the design's own faces. Microsoft Sans Serif is the scalable face drawn to the
// metrics of the bitmap MS Sans Serif, with Cyrillic in every edition of Windows; MS Sans Serif
// itself comes second, where it has outlines (on Windows it is the bitmap face, passed over). The
// list ends with sans-serif faces every Windows has, so that it never ends where the fallback is a
// serif: Tahoma, MS Sans Serif's successor on its metrics, and Arial.
QStringList sansFamilies() {
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif"),
            QStringLiteral("Tahoma"), QStringLiteral("Arial")};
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

QString referenceText() {
    return QStringLiteral(
        "Расстояние между метками (м): Диаметр дробинки Вязкость кг/(м*с) "
        "Parameters 0123456789");
}

int stretchToFit(QFont font, qreal referenceWidth) {
    font.setPixelSize(100);
    const QString text = referenceText();
    // Each step asks the font database anew: a narrower stretch may bring a condensed face of
    // the family instead of a synthesised one.
    const auto widthAt = [&font, &text](int stretch) {
        font.setStretch(stretch);
        return QFontMetricsF(font).horizontalAdvance(text);
    };
    int stretch = 100;
    for (qreal width = widthAt(stretch); width > referenceWidth && stretch > 50;
         width = widthAt(stretch)) {
        stretch = std::min(stretch - 1, static_cast<int>(stretch * referenceWidth / width));
    }
    // The estimate may overshoot by a step where the face's widths do not scale evenly.
    while (stretch < 100 && widthAt(stretch + 1) <= referenceWidth) {
        ++stretch;
    }
    return stretch;
}

QFont sansFont(qreal pointSize, bool bold, bool underline) {
    static const QString installed = installedFamily(sansFamilies());
    static const int stretch =
        designStretch(sansFamilies(), installed, QFont::SansSerif, kSansReferenceWidth);
    QFont font = designFont(sansFamilies(), installed, QFont::SansSerif, pointSize, bold, stretch);
    font.setUnderline(underline);
    return font;
}

QFont serifFont(qreal pointSize, bool bold, bool italic) {
    static const QString installed = installedFamily(serifFamilies());
    static const int stretch =
        designStretch(serifFamilies(), installed, QFont::Serif, kSerifReferenceWidth);
    QFont font = designFont(serifFamilies(), installed, QFont::Serif, pointSize, bold, stretch);
    font.setItalic(italic);
    return font;
}

QFont defaultFont() {
    return sansFont(8.25);
}

}  // namespace ui
