// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "window_manager.h"
#include "window_system_events.h"

namespace ui {
namespace {

// The states a window manager may put either window in although neither can be resized.
constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

bool enlarged(const QWidget& window) {
    return (window.windowState() & kEnlarged) != 0;
}

// Centres the window again whenever its frame has a size it was not centred for. Qt shows a new
// frame by no event of its own (the window often keeps its place on the screen while the frame
// grows around it), so the window system's reports are watched as well as moves and resizes.
class FrameCentring : public QObject {
    Q_OBJECT

  public:
    explicit FrameCentring(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
        connect(&WindowSystemEvents::of(window_), &WindowSystemEvents::frameMayHaveChanged, this,
                &FrameCentring::centreForNewFrame);
    }

    void centre() {
        const QMargins margins = frameMargins();
        centredMargins_ = margins;
        centredFrame_ = window_.size().grownBy(margins);
        QRect frame(QPoint(), centredFrame_);
        frame.moveCenter(window_.screen()->availableGeometry().center());
        window_.setGeometry(
            QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window_.size()));
    }

    // The frame's sides count, not only its size: while the window manager is still framing the
    // window, Qt may find the frame's size right with all of it on the right and below.
    void centreForNewFrame() {
        // A maximised or full-screen window stands where the window manager puts it, for as long
        // as it takes to bring it back (below). A frame that has gone is a full screen's too, even
        // before Qt knows of the state, or one Qt has not read back yet: the window manager puts
        // the window back in its place with its frame, and the window is not moved for the gap.
        const QMargins margins = frameMargins();
        if (enlarged(window_) || (margins.isNull() && !centredMargins_.isNull())) {
            return;
        }
        if (margins != centredMargins_ || window_.size().grownBy(margins) != centredFrame_) {
            centre();
        }
    }

  private:
    // The frame as the window system has it now. QWidget::frameGeometry() and move() go by a
    // copy that Qt refreshes only when the window moves or is resized, which a new frame need
    // not do.
    QMargins frameMargins() const {
        const QWindow* handle = window_.windowHandle();
        return handle != nullptr ? handle->frameMargins() : QMargins();
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
                centreForNewFrame();
                break;
            default:
                break;
        }
        return false;
    }

    QWidget& window_;
    QMargins centredMargins_;
    QSize centredFrame_;
};

// Takes the window back to its normal state whenever the window manager maximises it or puts it
// full screen: neither window can be resized, yet a window manager may do either all the same
// (openbox puts a fixed-size window full screen on request, and some window managers ignore the
// size hints altogether). It is undone once Qt has handled the change.
//
// Under Wine the window never hears of a full screen: Wine passes on only the move that comes
// with it. The window keeps its size (it has a fixed one), and the X window manager puts its
// client area on a corner of the screen, the frame gone, so that the Windows frame around it
// stands out of the screen above and to the left. Wine itself keeps the X window's state, and
// tells the window manager again which state the window's rectangle calls for whenever the
// program places the window: put back where it stood, the window is not full screen any more.
// A move by the user (by the title bar, or with Alt and a drag anywhere on the window) keeps the
// title bar on the screen or would have to land on that very pixel, so it stays where it was put.
class NormalStateKeeping : public QObject {
    Q_OBJECT

  public:
    explicit NormalStateKeeping(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
#ifdef Q_OS_WIN
        // Qt may tell of a move by a resize or a show alone: openbox's placement of the main
        // window reached it with the resize that makes room for the menu bar.
        if (runsUnderWine() && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                event->type() == QEvent::Show)) {
            keepPlaceUnderWine();
        }
#endif
        if (event->type() == QEvent::WindowStateChange && enlarged(window_)) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (enlarged(window_)) {
                        window_.setWindowState(window_.windowState() & ~kEnlarged);
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
#ifdef Q_OS_WIN
    // Whether the X window stands on the top left corner of a screen: how Wine passes on a full
    // screen. The X window is the client area, with the Windows frame sticking out of the screen
    // above and to the left, or, where Wine draws the caption itself, the whole frame.
    bool putOnCornerOfScreen() const {
        if (const std::optional<QPoint> frame = captionDrawnByWine(window_)) {
            const QScreen* screen = QGuiApplication::screenAt(*frame);
            return screen != nullptr && screen->geometry().topLeft() == *frame;
        }
        const QPoint corner = window_.geometry().topLeft();
        const QScreen* screen = QGuiApplication::screenAt(corner);
        return screen != nullptr && screen->geometry().topLeft() == corner &&
               window_.frameGeometry().top() < corner.y();
    }

    void keepPlaceUnderWine() {
        if (!putOnCornerOfScreen()) {
            normalPlace_ = window_.geometry();
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!putOnCornerOfScreen()) {
                    return;
                }
                if (normalPlace_.isValid()) {
                    window_.setGeometry(normalPlace_);
                } else {
                    centreOnScreen(window_);
                }
            },
            Qt::QueuedConnection);
    }
#endif

    QWidget& window_;
#ifdef Q_OS_WIN
    // Under Wine: where the window stood before the window manager put it full screen.
    QRect normalPlace_;
#endif
};

}  // namespace

#ifdef Q_OS_WASM
namespace {

// In a browser the screen is the part of the page that Qt's platform is given, which changes with
// the browser's window, a phone turned on its side and the page's scale. The window stands in its
// middle and goes back there whenever the screen changes; a frame larger than the screen keeps its
// title bar and left edge on it. The frame is what Qt's platform draws around the window, known
// only while the window is shown.
class ScreenCentring : public QObject {
    Q_OBJECT

  public:
    explicit ScreenCentring(QWidget& window) : QObject(&window), window_(window) {
        connect(window_.screen(), &QScreen::availableGeometryChanged, this,
                &ScreenCentring::centre);
    }

    void centre() {
        const QWindow* handle = window_.windowHandle();
        const QMargins margins = handle != nullptr ? handle->frameMargins() : QMargins();
        const QRect area = window_.screen()->availableGeometry();
        QRect frame(QPoint(), window_.size().grownBy(margins));
        frame.moveCenter(area.center());
        frame.moveTopLeft(
            QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
        window_.setGeometry(
            QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window_.size()));
    }

  private:
    QWidget& window_;
};

}  // namespace

void centreOnScreen(QWidget& window) {
    auto* centring = window.findChild<ScreenCentring*>(QString(), Qt::FindDirectChildrenOnly);
    if (centring == nullptr) {
        centring = new ScreenCentring(window);
    }
    centring->centre();
}
#else
void centreOnScreen(QWidget& window) {
    auto* centring = window.findChild<FrameCentring*>(QString(), Qt::FindDirectChildrenOnly);
    if (centring == nullptr) {
        centring = new FrameCentring(window);
    }
    centring->centre();
}
#endif

void showWindow(QWidget& window) {
    centreOnScreen(window);
#ifndef Q_OS_WASM
    if (window.findChild<NormalStateKeeping*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new NormalStateKeeping(window);
    }
#endif
    // The control the window gives the focus first keeps it: Qt's platform for WebAssembly moves
    // the focus to the first field in the chain while it shows the window.
    const QPointer<QWidget> focus = window.focusWidget();
    window.setVisible(true);
#ifdef Q_OS_WASM
    // Its frame has a size now.
    centreOnScreen(window);
#endif
    if (focus != nullptr && focus != window.focusWidget()) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace ui

#include "placement.moc"
