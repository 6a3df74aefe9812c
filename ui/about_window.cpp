// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <chrono>
#include <thread>

#include "accessibility.h"
#include "fonts.h"
#include "picture_widget.h"
#include "pictures.h"
#include "placement.h"
#include "twips.h"
#include "window_system_events.h"

namespace ui {
namespace {

// The client area, 6630 × 4065 twips.
constexpr int kClientWidth = 6630;
constexpr int kClientHeight = 4065;

// How far a press moves `ok` right and down.
constexpr float kOkPress = 30;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// `Форма1`: the rectangle behind everything, a blue border around a blue hatch whose lines run
// from upper left to lower right; between the lines the window's black shows.
class HatchedRectangle : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        // The hatch grows with the window under a screen scale, as every other stroke does.
        painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        painter.fillRect(inside, QBrush(kBlue, Qt::FDiagPattern));
        const QRect border[] = {
            {0, 0, width(), 1},
            {0, height() - 1, width(), 1},
            {0, 1, 1, height() - 2},
            {width() - 1, 1, 1, height() - 2},
        };
        for (const QRect& edge : border)
            painter.fillRect(edge, kBlue);
    }
};

// "OK": red on opaque black in a single-line border, sized to its text. It is a button to Qt, and
// so to a screen reader, which can press it; it never takes the focus, so no key presses it.
class OkButton : public QAbstractButton {
  public:
    OkButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setFocusPolicy(Qt::NoFocus);
        setFont(serifFont(9.75, true));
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
        painter.fillRect(rect(), Qt::black);
        const QRect border[] = {
            {0, 0, width(), kBorder},
            {0, height() - kBorder, width(), kBorder},
            {0, kBorder, kBorder, height() - 2 * kBorder},
            {width() - kBorder, kBorder, kBorder, height() - 2 * kBorder},
        };
        for (const QRect& edge : border)
            painter.fillRect(edge, kRed);
        painter.setPen(kRed);
        painter.drawText(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder), Qt::AlignCenter,
                         text());
    }

  private:
    static constexpr int kBorder = 1;
};

enum class Kind {
    HatchedRectangle,
    Picture,
    // A transparent label in a box of its own: the text is wrapped at word boundaries and cut
    // off at the box's edges.
    Label,
    // A transparent label that takes the size of its one line of text, keeping Left and Top.
    OneLineLabel,
    // The button "OK".
    Ok,
    // A red line one pixel wide from (X1, Y1) to (X2, Y1), leaving out its end point.
    Rule,
};

enum class Colour { None, HighlightText, LightGrey, LightCyan };

// One control of the window. For a rule, the four numbers are X1, Y1, X2, Y2.
struct Control {
    Kind kind;
    const char* name;
    int left;
    int top;
    int width;
    int height;
    const char* text = "";
    Colour colour = Colour::None;
    Qt::AlignmentFlag alignment = Qt::AlignLeft;
};

// The controls from back to front: each is drawn over the ones before it.
constexpr Control kControls[] = {
    {Kind::HatchedRectangle, "Форма1", 0, 0, 6615, 4095},
    {Kind::Picture, "Изображение2", 1440, 120, 4215, 855},
    {Kind::OneLineLabel, "Метка6", 5160, 720, 825, 195, "Версия " STOKES_VERSION,
     Colour::HighlightText},
    {Kind::Label, "Label2", 120, 3720, 3735, 255, "Исходный код: проект stokes-demo",
     Colour::LightGrey},
    {Kind::Label, "Label1", 120, 3480, 3735, 255,
     "Выпуск " STOKES_VERSION ", свободная программа, 2026", Colour::LightGrey},
    {Kind::Ok, "ok", 5760, 3360, 345, 285, "OK"},
    {Kind::Label, "Метка2", 1320, 2640, 735, 255, "Авторы:", Colour::HighlightText},
    {Kind::OneLineLabel, "Метка3", 2400, 2880, 2310, 195, "участники названы в истории",
     Colour::HighlightText},
    {Kind::Label, "Метка4", 2400, 2640, 2415, 255, "команда проекта stokes-demo;",
     Colour::HighlightText},
    {Kind::OneLineLabel, "Метка5", 2400, 3120, 2175, 195, "изменений исходного кода",
     Colour::HighlightText},
    {Kind::Label, "Метка9", 960, 1800, 4920, 675,
     "Учебная программа для лабораторного практикума по физике", Colour::LightCyan,
     Qt::AlignHCenter},
    {Kind::Rule, "Line1", 480, 2520, 6120, 2520},
    {Kind::Label, "Label3", 480, 1200, 5775, 495,
     "Интерактивная лабораторная работа по измерению вязкости жидкости методом Стокса",
     Colour::HighlightText, Qt::AlignHCenter},
    {Kind::Rule, "Line2", 480, 1680, 6120, 1680},
};

QColor colourOf(Colour colour, const QPalette& palette) {
    switch (colour) {
        case Colour::HighlightText:
            return palette.color(QPalette::HighlightedText);
        case Colour::LightGrey:
            return {224, 224, 224};
        case Colour::LightCyan:
            return {128, 255, 255};
        case Colour::None:
            break;
    }
    return palette.color(QPalette::WindowText);
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* makeLabel(const Control& control, QWidget* window) {
    auto* label = new QLabel(QString::fromUtf8(control.text), window);
    setColour(label, QPalette::WindowText, colourOf(control.colour, window->palette()));
    label->setAlignment(control.alignment | Qt::AlignTop);
    const QRect box = pixelRect(control.left, control.top, control.width, control.height);
    if (control.kind == Kind::OneLineLabel) {
        label->move(box.topLeft());
        label->adjustSize();
    } else {
        label->setWordWrap(true);
        label->setGeometry(box);
    }
    return label;
}

QAbstractButton* makeOk(const Control& control, QWidget* window) {
    auto* ok = new OkButton(QString::fromUtf8(control.text), window);
    ok->setAccessibleDescription(QStringLiteral("Закрывает окно «О программе...»"));
    ok->adjustSize();
    return ok;
}

QWidget* makeRule(const Control& control, QWidget* window) {
    auto* rule = new QWidget(window);
    setColour(rule, QPalette::Window, kRed);
    rule->setAutoFillBackground(true);
    const int x1 = pixels(control.left);
    rule->setGeometry(x1, pixels(control.top), pixels(control.width) - x1, 1);
    return rule;
}

QWidget* makeControl(const Control& control, QWidget* window) {
    QWidget* widget = nullptr;
    switch (control.kind) {
        case Kind::HatchedRectangle:
            widget = new HatchedRectangle(window);
            break;
        case Kind::Picture:
            widget = new PictureWidget(drawTitlePicture, window);
            break;
        case Kind::Label:
        case Kind::OneLineLabel:
            return makeLabel(control, window);
        case Kind::Ok:
            return makeOk(control, window);
        case Kind::Rule:
            return makeRule(control, window);
    }
    widget->setGeometry(pixelRect(control.left, control.top, control.width, control.height));
    return widget;
}

// The pause of the pressed `ok`: it holds the thread, so no event of any window is handled
// until it ends, at the first reading of the clock past an eighth of a second.
void pauseForAnEighthOfASecond() {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start <= 125ms)
        std::this_thread::sleep_for(1ms);
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : DialogWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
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
        widget->setObjectName(QString::fromUtf8(control.name));
        if (control.kind == Kind::Ok) {
            ok_ = static_cast<QAbstractButton*>(widget);
            setOkLeft(static_cast<float>(control.left));
            setOkTop(static_cast<float>(control.top));
            connect(ok_, &QAbstractButton::clicked, this, &AboutWindow::ok_Click);
        } else if (control.kind == Kind::Picture) {
            widget->setAccessibleName(QStringLiteral("Метод Стокса"));
        }
    }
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
    // Paint the pressed label now: the event loop gets no turn before the window closes.
    repaint(released.united(ok_->geometry()));
    pauseForAnEighthOfASecond();
    setOkTop(top);
    setOkLeft(left);
    close();
}

void AboutWindow::changeEvent(QEvent* event) {
    DialogWindow::changeEvent(event);
    // The window has no minimise button, yet a window manager may minimise it (with everything
    // else, or from a menu of its own), and then nothing on the screen would bring it back while
    // the main window takes no input. It comes back at once, once the change has been handled.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isMinimized()) {
                    showNormal();
                    raise();
                    activateWindow();
                }
            },
            Qt::QueuedConnection);
    }
}

void AboutWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is the window coming back from being minimised: it stays where it was.
    if (!event->spontaneous())
        centreOnScreen(*this);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emitClosedOnce();
}

void AboutWindow::emitClosedOnce() {
    if (closedEmitted_)
        return;
    closedEmitted_ = true;
    emit closed();
}

}  // namespace ui
