// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program builds on Qt 5.15 (Debian 11 and the school systems built like it) and on every
// Qt 6 from 6.2 on. Where the two ask for different code, the program calls the name here, and
// this header alone knows which Qt it is built with; the rest of the sources use only what both
// have.

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "x_resources.h"

namespace ui::compat {

// The type of the result a native event filter may set: Qt 6 widened it to a pointer's size.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using NativeEventResult = qintptr;
#else
using NativeEventResult = long;
#endif

// Where Qt's own translations are installed.
inline QString qtTranslationsPath() {
#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
    // Built into the program (ui/CMakeLists.txt).
    return QStringLiteral(":/qt-translations");
#elif QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// The families of the installed faces.
inline QStringList fontFamilies() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase::families();
#else
    return QFontDatabase().families();
#endif
}

// Whether an installed family has outlines, and so every size.
inline bool isScalableFamily(const QString& family) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase::isSmoothlyScalable(family);
#else
    return QFontDatabase().isSmoothlyScalable(family);
#endif
}

// The menus, menu bars and tool bars that show an action.
inline QList<QObject*> associatedObjects(const QAction& action) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return action.associatedObjects();
#else
    QList<QObject*> objects;
    for (QWidget* widget : action.associatedWidgets()) {
        objects.append(widget);
    }
    return objects;
#endif
}

// Brush patterns (the hatches) drawn in user coordinates, so that they grow with the painter's
// scale like every other stroke. Qt 5 and Qt 6 before 6.4 always draw them so; Qt 6.4 made
// them a fixed pixel size unless asked.
inline void scaleBrushPatterns(QPainter& painter) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0)
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
#else
    Q_UNUSED(painter)
#endif
}

// Before the application exists: windows drawn at the screen's scale (200 % as sharp as 100 %),
// which Qt 6 always does and Qt 5 only when asked, with the scale passed through unrounded as
// Qt 6 does. The scale is the logical dpi over 96, and on X Qt 6 takes the logical dpi from the
// X resources' Xft.dpi, else 96; Qt 5 without Xft.dpi took the screen's physical size instead
// (100 dpi on a bare X server such as Xvfb, every box 4 % too large), so a Qt 5 build is told
// 96 there, unless the user has set the dpi.
inline void enableHighDpiScaling() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI") && !xftDpiOfDisplay()) {
        qputenv("QT_FONT_DPI", "96");
    }
#endif
}

// QWidget::setTabOrder. An editable combo box's edit field stays in the focus chain where it was
// made, and Qt 5.15.2 (Debian 11) takes it for its combo box when it looks for the widget before
// another: Shift+Tab from the widget after the last combo box went back to that combo box. Under
// Qt 5 the field is moved right behind its combo box, where it is passed over.
inline void setTabOrder(QWidget* first, QWidget* second) {
    QWidget::setTabOrder(first, second);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    auto* combo = qobject_cast<QComboBox*>(first);
    QLineEdit* edit = combo != nullptr ? combo->lineEdit() : nullptr;
    if (edit != nullptr) {
        // Without its focus proxy for a moment, as setTabOrder would put the combo box itself.
        edit->setFocusProxy(nullptr);
        QWidget::setTabOrder(combo, edit);
        QWidget::setTabOrder(edit, second);
        edit->setFocusProxy(combo);
    }
#endif
}

// One value for as long as the application lives, made on first use and destroyed with the
// application (Q_APPLICATION_STATIC, which came with Qt 6.3). One value for each `Make`, the
// type of the lambda that makes it.
template <typename T, typename Make>
T& applicationStatic(Make make) {
    static std::optional<T> value;
    if (!value) {
        value.emplace(make());
        qAddPostRoutine([] { value.reset(); });
    }
    return *value;
}

// Tells a screen reader `message` once it has finished what it is saying, as coming from
// `source`. Qt has announcements from 6.8 on; before, a screen reader reads the new text where it
// is shown.
inline void announce(QObject& source, const QString& message) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&source, message);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(source)
    Q_UNUSED(message)
#endif
}

}  // namespace ui::compat
