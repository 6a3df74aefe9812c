// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <thread>

#include "accessibility.h"
#include "contrast.h"
#include "design.h"
#include "fonts.h"
#include "picture_widget.h"
#include "pictures.h"
#include "placement.h"
#include "qt_compat.h"
#include "twips.h"
#include "window_manager.h"
#include "window_system_events.h"

namespace ui {
namespace {

// The client area, 6630 × 4065 twips.
constexpr int kClientWidth = 6630;
constexpr int kClientHeight = 4065;

// How far a press moves `ok` right and down.
constexpr float kOkPress = 30;

// How About is owned by the main window (see about_window.h). An owned window stays above its
// owner whatever raises the owner: on Windows any top-level window with a parent is owned, and
// there it is also modal to the main window, since Qt hands the activation of a window its modal
// child blocks to that child. On X Qt names the parent to the window manager (WM_TRANSIENT_FOR)
// only for a dialog, and there the main window blocks its own input and brings About forward
// itself, so About is a dialog and not modal. Under Wine the owned window reaches the X window
// manager as a transient dialog too. A browser has no window manager to tell: there About stays
// a window of its own, with no parent, as the page's windows are stacked by Qt alone and the main
// window blocks its own input there as well.
#if defined(Q_OS_WIN)
constexpr bool kOwnedByMainWindow = true;
constexpr Qt::WindowType kOwnedWindow = Qt::Window;
constexpr bool kModalToMainWindow = true;
#elif defined(Q_OS_WASM)
constexpr bool kOwnedByMainWindow = false;
constexpr Qt::WindowType kOwnedWindow = Qt::Window;
constexpr bool kModalToMainWindow = false;
#else
constexpr bool kOwnedByMainWindow = true;
constexpr Qt::WindowType kOwnedWindow = Qt::Dialog;
constexpr bool kModalToMainWindow = false;
#endif

using design::Box;
using design::colourOf;
using design::label;
using design::Look;
using design::part;

enum class Kind {
    HatchedRectangle,  // a blue border around a blue hatch
    TitlePicture,      // the title, stretched into its box
    Label,
    Line,      // a rule from (X1, Y1) to (X2, Y2): only across
    OkButton,  // "OK", sized to its text
};

using Control = design::Control<Kind>;

// The title picture, named for a screen reader.
constexpr Control titlePicture(const char* name, Box box, const char* accessibleName) {
    return {.kind = Kind::TitlePicture, .name = name, .box = box, .accessibleName = accessibleName};
}

// The OK button at the top left corner of `box`, and what a screen reader says it does.
constexpr Control okButton(const char* name, Box box, const char* text, const char* description) {
    return {.kind = Kind::OkButton,
            .name = name,
            .box = box,
            .look = Look::Ok,
            .text = text,
            .description = description};
}

// A one-pixel border along the inside of `box`.
void fillBorder(QPainter& painter, const QRect& box, const QColor& colour) {
    const QRect edges[] = {
        {box.left(), box.top(), box.width(), 1},
        {box.left(), box.bottom(), box.width(), 1},
        {box.left(), box.top() + 1, 1, box.height() - 2},
        {box.right(), box.top() + 1, 1, box.height() - 2},
    };
    for (const QRect& edge : edges) {
        painter.fillRect(edge, colour);
    }
}

// `Форма1`: the rectangle behind everything, a blue border around a blue hatch whose lines run
// from upper left to lower right; between the lines the window's black shows.
class HatchedRectangle : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const QColor blue = colourOf(Look::Hatch).value();
        // The hatch grows with the window under a screen scale, as every other stroke does.
        compat::scaleBrushPatterns(painter);
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        painter.fillRect(inside, QBrush(blue, Qt::FDiagPattern));
        fillBorder(painter, rect(), blue);
    }
};

// "OK": red on opaque black in a single-line border, sized to its text. It is a button to Qt, and
// so to a screen reader, which can press it; it never takes the focus, so no key presses it.
class OkButton : public QAbstractButton {
  public:
    OkButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setFocusPolicy(Qt::NoFocus);
        setFont(design::fontOf(Look::Ok));
    }

    QSize sizeHint() const override {
        const QSize textSize =
            fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text()).size();
        return textSize + QSize(2 * kBorder, 2 * kBorder);
    }

  protected:
    // Pressed or not, it looks the same: the press shows as the move of ok_Click.
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const QColor red = colourOf(Look::Ok).value();
        painter.fillRect(rect(), Qt::black);
        fillBorder(painter, rect(), red);
        painter.setPen(red);
        painter.drawText(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder), Qt::AlignCenter,
                         text());
    }

  private:
    static constexpr int kBorder = 1;
};

// The controls from back to front: each is drawn over the ones before it. A transparent label
// draws its text only, so the black and the hatch show around the letters.
constexpr Control kControls[] = {
    part(Kind::HatchedRectangle, "Форма1", {0, 0, 6615, 4095}, Look::Hatch),
    titlePicture("Изображение2", {1440, 120, 4215, 855}, "Метод Стокса"),
    label("Метка6", {5160, 720, 825, 195}, "Версия " STOKES_VERSION, Look::HighlightText,
          LabelSizing::ToText),
    label("Label2", {120, 3720, 3735, 255}, "Исходный код: проект stokes-demo", Look::LightGrey),
    label("Label1", {120, 3480, 3735, 255}, "Выпуск " STOKES_VERSION ", свободная программа, 2026",
          Look::LightGrey),
    okButton("ok", {5760, 3360, 345, 285}, "OK", "Закрывает окно «О программе...»"),
    label("Метка2", {1320, 2640, 735, 255}, "Авторы:", Look::HighlightText),
    label("Метка3", {2400, 2880, 2310, 195}, "участники названы в истории", Look::HighlightText,
          LabelSizing::ToText),
    label("Метка4", {2400, 2640, 2415, 255}, "команда проекта stokes-demo;", Look::HighlightText),
    label("Метка5", {2400, 3120, 2175, 195}, "изменений исходного кода", Look::HighlightText,
          LabelSizing::ToText),
    label("Метка9", {960, 1800, 4920, 675},
          "Учебная программа для лабораторного практикума по физике", Look::LightCyan,
          LabelSizing::FixedBox, Qt::AlignHCenter),
    part(Kind::Line, "Line1", {480, 2520, 6120, 2520}, Look::RedRule),
    label("Label3", {480, 1200, 5775, 495},
          "Интерактивная лабораторная работа по измерению вязкости жидкости методом Стокса",
          Look::HighlightText, LabelSizing::FixedBox, Qt::AlignHCenter),
    part(Kind::Line, "Line2", {480, 1680, 6120, 1680}, Look::RedRule),
};

// A label's colour: its look's own, else the scheme's highlight text or window text, where it
// reads on the window's fixed black.
QColor labelColour(Look look, const QPalette& palette) {
    if (const std::optional<QColor> own = colourOf(look)) {
        return *own;
    }
    return readableOn(palette.color(look == Look::HighlightText ? QPalette::HighlightedText
                                                                : QPalette::WindowText),
                      palette.color(QPalette::Window));
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* makeLabel(const Control& control, QWidget* window) {
    auto* label = new QLabel(QString::fromUtf8(control.text), window);
    setColour(label, QPalette::WindowText, labelColour(control.look, window->palette()));
    label->setAlignment(control.alignment | Qt::AlignTop);
    const QRect box = pixelRect(control.box.rect());
    if (control.sizing == LabelSizing::ToText) {
        label->move(box.topLeft());
        label->adjustSize();
    } else {
        label->setWordWrap(true);
        label->setGeometry(box);
    }
    return label;
}

QWidget* makeRule(const Control& control, QWidget* window) {
    auto* rule = new QWidget(window);
    setColour(rule, QPalette::Window, colourOf(control.look).value());
    rule->setAutoFillBackground(true);
    const int x1 = pixels(control.box.left);
    rule->setGeometry(x1, pixels(control.box.top), pixels(control.box.width) - x1, 1);
    return rule;
}

QWidget* makeControl(const Control& control, QWidget* window) {
    const QRect box = pixelRect(control.box.rect());
    QWidget* widget = nullptr;
    switch (control.kind) {
        case Kind::HatchedRectangle:
            widget = new HatchedRectangle(window);
            widget->setGeometry(box);
            break;
        case Kind::TitlePicture:
            widget = new PictureWidget(drawTitlePicture, window);
            widget->setGeometry(box);
            break;
        case Kind::Label:
            widget = makeLabel(control, window);
            break;
        case Kind::OkButton:
            widget = new OkButton(QString::fromUtf8(control.text), window);
            widget->adjustSize();
            break;
        case Kind::Line:
            widget = makeRule(control, window);
            break;
    }
    widget->setObjectName(QString::fromUtf8(control.name));
    if (*control.accessibleName != '\0') {
        widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
    }
    if (*control.description != '\0') {
        widget->setAccessibleDescription(QString::fromUtf8(control.description));
    }
    return widget;
}

#ifndef Q_OS_WASM
// The pause of the pressed `ok`: it holds the thread, so no event of any window is handled
// until it ends, at the first reading of the clock past an eighth of a second.
void pauseForAnEighthOfASecond() {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start <= 125ms) {
        std::this_thread::sleep_for(1ms);
    }
}
#endif

}  // namespace

AboutWindow::AboutWindow(QWidget* mainWindow)
    // A title bar without a system menu or any button, and a fixed border (on Windows the
    // style's, as for the main window).
    : DialogWindow(kOwnedByMainWindow ? mainWindow : nullptr,
                   kOwnedWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::MSWindowsFixedSizeDialogHint) {
    if (kModalToMainWindow) {
        setWindowModality(Qt::WindowModal);
    }
    installAccessibility();
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("О программе..."));
    // A minimised window is named by its icon text.
    setWindowIconText(windowTitle());
    setWindowIcon(ui::windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(pixels(kClientWidth), pixels(kClientHeight));
    setFont(defaultFont());
    setColour(this, QPalette::Window, Qt::black);
    // A window destroyed by another client ends as if closed, so the main window takes input
    // again; Qt itself only sees the window unmapped, as when it is minimised.
    connect(&WindowSystemEvents::of(*this), &WindowSystemEvents::destroyedUnderUs, this,
            &QWidget::close);

    // Each child is drawn over the ones made before it.
    for (const Control& control : kControls) {
        QWidget* widget = makeControl(control, this);
        if (control.kind == Kind::OkButton) {
            ok_ = static_cast<QAbstractButton*>(widget);
            setOkLeft(static_cast<float>(control.box.left));
            setOkTop(static_cast<float>(control.box.top));
            connect(ok_, &QAbstractButton::clicked, this, &AboutWindow::ok_Click);
        }
    }
    askForTitleBarWithoutButtons(*this);
}

AboutWindow::~AboutWindow() {
    emitClosedOnce();
}

void AboutWindow::setOkLeft(float left) {
    okLeft_ = left;
    ok_->move(roundedPixels(okLeft_), roundedPixels(okTop_));
}

void AboutWindow::setOkTop(float top) {
    okTop_ = top;
    ok_->move(roundedPixels(okLeft_), roundedPixels(okTop_));
}

void AboutWindow::ok_Click() {
    const float left = okLeft_;
    const float top = okTop_;
    const QRect released = ok_->geometry();
    setOkTop(top + kOkPress);
    setOkLeft(left + kOkPress);
#ifdef Q_OS_WASM
    // A browser shows what the page painted only once the program gives the thread back, so
    // there the pressed label is held by a timer, and a second press meanwhile does nothing.
    Q_UNUSED(released)
    ok_->blockSignals(true);
    QTimer::singleShot(std::chrono::milliseconds(125), this, [this, left, top] {
        setOkTop(top);
        setOkLeft(left);
        close();
    });
#else
    // Paint the pressed label now and put it on the screen: the event loop gets no turn before the
    // window closes.
    repaint(released.united(ok_->geometry()));
    WindowSystemEvents::showPaintedNow();
    pauseForAnEighthOfASecond();
    setOkTop(top);
    setOkLeft(left);
    close();
#endif
}

void AboutWindow::bringForward() {
    // Restored first: under Wine a minimised window is not unrolled.
    showNormal();
    unroll(*this);
    raise();
    activateWindow();
}

void AboutWindow::changeEvent(QEvent* event) {
    DialogWindow::changeEvent(event);
    // The window has no minimise button, yet a window manager may minimise it (from a menu or a
    // key of its own), and then nothing on the screen would bring it back while the main window
    // takes no input: minimised on its own, it comes back at once, once the change has been
    // handled. Minimised with the main window (a window manager minimises an owned window with its
    // owner), it comes back with the main window.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QWidget* owner = parentWidget();
                if (isMinimized() && (owner == nullptr || !owner->isMinimized())) {
                    bringForward();
                }
            },
            Qt::QueuedConnection);
    }
}

void AboutWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is the window coming back from being minimised: it stays where it was.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emitClosedOnce();
}

void AboutWindow::emitClosedOnce() {
    if (closedEmitted_) {
        return;
    }
    closedEmitted_ = true;
    emit closed();
}

}  // namespace ui
