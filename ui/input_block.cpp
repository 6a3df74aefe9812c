// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_block.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        // Hovering changes how a button or a combo box is drawn.
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputBlock::InputBlock(QWidget& window) : QObject(&window), window_(window) {
    // Qt tells the window when a modal window blocks it and lets it go again.
    window_.installEventFilter(this);
}

void InputBlock::setBlocked(bool blocked) {
    if (blocked == blocked_) {
        return;
    }
    blocked_ = blocked;
    // The window system hands input to the window, Qt to a widget on it, and tests and
    // assistive tools send it straight to a widget: one filter of the application's events sees
    // every way in, and costs nothing while the window takes input.
    if (blocked_) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    reportStateChange();
}

// A screen reader learns that the window and what is on it take input or none.
void InputBlock::reportStateChange() {
    QAccessible::State changed;
    changed.disabled = true;
    for (QWidget* widget : window_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleStateChangeEvent event(&window_, changed);
    QAccessible::updateAccessibility(&event);
}

bool InputBlock::blocks(const QWidget& widget) {
    const auto* block =
        widget.window()->findChild<InputBlock*>(QString(), Qt::FindDirectChildrenOnly);
    return block != nullptr && (block->isBlocked() || block->modallyBlocked_);
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event) {
    const bool modal =
        event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked;
    if (modal && watched == &window_) {
        modallyBlocked_ = event->type() == QEvent::WindowBlocked;
        reportStateChange();
        return false;
    }
    // The window's own filter sees its events while it takes input too.
    if (!blocked_ || !isInput(event->type())) {
        return false;
    }
    if (watched->isWidgetType()) {
        return static_cast<QWidget*>(watched)->window() == &window_;
    }
    return watched->isWindowType() && watched == window_.windowHandle();
}

}  // namespace ui
