#include "fonts.h"

namespace ui {

QFont sansFont(qreal pointSize, bool bold, bool underline) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont serifFont(qreal pointSize, bool bold, bool italic) {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont defaultFont() { return sansFont(8.25); }

}  // namespace ui
