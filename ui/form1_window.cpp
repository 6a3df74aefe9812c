// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <type_traits>
#include <variant>

#include "about_window.h"
#include "accessibility.h"
#include "alphabet_order.h"
#include "fonts.h"
#include "form1_canvas.h"
#include "form1_design.h"
#include "input_block.h"
#include "pictures.h"
#include "placement.h"
#include "qt_compat.h"
#include "twips.h"
#include "window_system_events.h"

namespace ui {
namespace {

using design::colourOf;
using design::fontOf;
using design::Look;
using experiment::PropertyName;
using form1_design::Control;
using form1_design::Kind;

// The most characters a text box or combo box field takes; a longer paste keeps its beginning.
// A one-line field draws its whole text again on every blink of the cursor, and past a few
// million characters laying it out takes minutes. At 10 000 a 10 MB paste is cut in a few
// milliseconds and a full, focused field costs about half a per cent of a core; Qt's usual 32 767
// costs one and a half (bench/paste_bench). No number or name a student types comes near it.
constexpr int kLongestFieldText = 10'000;

QString fromStore(const std::string& text) {
    return QString::fromStdString(text);
}

// The store's control of type T that a row shows; none when it shows none, or one of another type.
template <typename T>
T* shownBy(const design::StoreMember& shows, experiment::Form1& form) {
    T experiment::Form1::*const* member = std::get_if<T experiment::Form1::*>(&shows);
    return member == nullptr ? nullptr : &(form.**member);
}

// The store's control a row shows, whatever its kind; none when it shows none.
experiment::Control* storeControlOf(const design::StoreMember& shows, experiment::Form1& form) {
    return std::visit(
        [&form](auto member) -> experiment::Control* {
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                return nullptr;
            } else {
                return &(form.*member);
            }
        },
        shows);
}

LineLook lineLookOf(Look look) {
    switch (look) {
        case Look::Mark:
        case Look::Dimension:
            return {colourOf(look), 1, Qt::DashDotDotLine};
        case Look::Divider:
            return {colourOf(look), 2};
        default:
            return {colourOf(look)};
    }
}

// A push button that is never a default button: Enter and Return press it only while it has the
// focus, like Space.
class CommandButtonWidget : public QPushButton {
  public:
    CommandButtonWidget(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        setAutoDefault(false);
        setDefault(false);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && event->modifiers() == Qt::NoModifier) {
            event->accept();
            if (!event->isAutoRepeat()) {
                click();
            }
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QString noResultText(experiment::StartOutcome outcome) {
    using experiment::StartOutcome;
    QString cause;
    switch (outcome) {
        case StartOutcome::ZeroDiameter:
            // A comma ends a typed number, though the results show one in a Russian locale.
            cause = QStringLiteral(
                "средний диаметр дробинки равен нулю или слишком мал. Дробную часть отделяйте "
                "точкой, например 0.004.");
            break;
        case StartOutcome::EqualDensities:
            // Every material is denser than every liquid: only two unknown names read alike.
            cause = QStringLiteral(
                "материал дробинки и жидкость неизвестны: выберите материал и жидкость из "
                "списков.");
            break;
        case StartOutcome::NoViscosity:
            cause = QStringLiteral("вязкость жидкости неизвестна: выберите жидкость из списка.");
            break;
        case StartOutcome::OutOfRange:
        case StartOutcome::FallTime:
            cause = QStringLiteral("значения вне допустимого диапазона.");
            break;
    }
    return QStringLiteral("Время падения не вычислено: ") + cause +
           QStringLiteral(" Нажмите «Сброс».");
}

}  // namespace

Form1Window::Form1Window(experiment::Form1& form, QWidget* parent)
    : QMainWindow(parent),
      form_(form),
      canvas_(new Form1Canvas(this)),
      inputBlock_(new InputBlock(*this)) {
    installAccessibility();
    setObjectName(fromStore(form_.form1.name()));
    // A fixed border with minimise and close buttons, and no maximise button. On Windows the
    // border is fixed only by its style: a window without MSWindowsFixedSizeDialogHint gets a
    // sizing frame, which resizes it (and maximises it) whatever its fixed size; X ignores it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(fromStore(form_.form1.Caption));
    // A minimised window is named by its icon text.
    setWindowIconText(windowTitle());
    setWindowIcon(ui::windowIcon());

    canvas_->setFixedSize(pixels(form1_design::kClientWidth), pixels(form1_design::kClientHeight));
    canvas_->setFont(defaultFont());
    setCentralWidget(canvas_);
    buildMenu();
    build();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    mirrors_[&form_.form1] = [this](PropertyName property) {
        if (property == PropertyName::Enabled) {
            showEnabled(form_.form1.Enabled);
        }
    };
    bindTimer(form_.time, [this] { form_.time_Timer(); });
    bindTimer(form_.time2, [this] { form_.time2_Timer(); });
    form_.addListener(*this);
    // Destroyed by another client, the window can neither show nor take anything again: the
    // program ends as when it is closed, About closing first if it is open.
    connect(&WindowSystemEvents::of(*this), &WindowSystemEvents::destroyedUnderUs, this, [this] {
        if (about_) {
            about_->close();
        }
        close();
    });
    // Under Wine a press on this window while About blocks it comes by no Qt event (below).
    connect(&WindowSystemEvents::of(*this), &WindowSystemEvents::pressedWhileBlocked, this, [this] {
        if (about_) {
            bringAboutForward();
        }
    });
}

Form1Window::~Form1Window() {
    form_.removeListener(*this);
    delete about_;
}

void Form1Window::buildMenu() {
    menuBar()->setNativeMenuBar(false);
    // An ampersand in the caption is shown as it is, not taken for a mnemonic.
    QString caption = fromStore(form_.help.Caption);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* help = menuBar()->addAction(caption);
    help->setObjectName(fromStore(form_.help.name()));
    // What a screen reader says of "?"; the window has no status bar to show it.
    help->setStatusTip(QStringLiteral("О программе"));
    connect(help, &QAction::triggered, this, &Form1Window::openAbout);
}

void Form1Window::build() {
    // The widget of each control of the store, and the labels that name one of them.
    std::unordered_map<const experiment::Control*, QWidget*> widgets;
    std::vector<std::pair<QLabel*, const experiment::Control*>> buddies;
    std::vector<std::pair<int, QWidget*>> focusOrder;
    QList<QLabel*> stopwatch;
    for (const Control& control : form1_design::kControls) {
        experiment::Control* shown = storeControlOf(control.shows, form_);
        const QString name =
            shown == nullptr ? QString::fromUtf8(control.name) : fromStore(shown->name());
        const QRect box = control.box.rect();
        QWidget* widget = nullptr;
        switch (control.kind) {
            case Kind::GlassTop:
                canvas_->addPicture(name, box, drawGlassTop);
                break;
            case Kind::Tube:
                canvas_->addPicture(name, box, drawTube);
                break;
            case Kind::ViscosityUnit:
                // In the scheme's window text whatever the window's state: the picture is kept
                // as an image, which is not drawn again when the window is disabled or enabled.
                canvas_->addPicture(
                    name, box, [canvas = canvas_](QPainter& painter, const QRectF& unitBox) {
                        drawViscosityUnit(
                            painter, unitBox.topLeft(),
                            canvas->palette().color(QPalette::Active, QPalette::WindowText));
                    });
                break;
            case Kind::Label:
            case Kind::StopwatchLabel: {
                experiment::Label* label = shownBy<experiment::Label>(control.shows, form_);
                DrawnLabel* drawn = canvas_->addLabel(
                    name, box, fontOf(control.look), control.sizing,
                    label == nullptr ? QString::fromUtf8(control.text) : fromStore(label->Caption),
                    colourOf(control.look));
                if (label != nullptr) {
                    drawn->setAccessibleDescription(QString::fromUtf8(control.description));
                    bindLabel(*label, drawn);
                }
                if (control.numbers == LabelNumbers::Shown) {
                    drawn->showNumbers([&form = form_] { return form.decimalSeparator(); });
                } else if (control.numbers == LabelNumbers::Typed) {
                    // Typed numbers take the period in every locale.
                    drawn->showNumbers([] { return std::string("."); });
                }
                if (const experiment::Control* input = storeControlOf(control.buddy, form_)) {
                    buddies.emplace_back(drawn, input);
                }
                if (control.kind == Kind::StopwatchLabel) {
                    stopwatch.append(drawn);
                }
                widget = drawn;
                break;
            }
            case Kind::Line:
                canvas_->addLine(
                    name, QLineF(box.left(), box.top(), control.box.width, control.box.height),
                    lineLookOf(control.look));
                break;
            case Kind::Ball:
                // The design gives the box; the store where the ball is now.
                ball_ = canvas_->addBall(
                    name, QRectF(box.left(), form_.bal.Top, box.width(), box.height()));
                mirrors_[&form_.bal] = [this](PropertyName property) {
                    if (property == PropertyName::Top) {
                        ball_->setTop(form_.bal.Top);
                    }
                };
                break;
            // isWellFormed() has checked that every text box and combo box row shows one of the
            // store's of its kind.
            case Kind::TextBox:
                widget = bindTextBox(*shownBy<experiment::TextBox>(control.shows, form_), control);
                break;
            case Kind::ComboBox:
                widget =
                    bindComboBox(*shownBy<experiment::ComboBox>(control.shows, form_), control);
                break;
            case Kind::Button:
                if (auto* button = shownBy<experiment::CommandButton>(control.shows, form_)) {
                    widget = bindButton(*button, control);
                } else {
                    widget = addButton(name, QString::fromUtf8(control.text), control);
                }
                break;
        }
        if (shown != nullptr && widget != nullptr) {
            widgets[shown] = widget;
        }
        if (control.focusPlace > 0 && widget != nullptr) {
            focusOrder.emplace_back(control.focusPlace, widget);
        }
    }

    // Screen readers name an input after the label beside it.
    for (const auto& [label, input] : buddies) {
        label->setBuddy(widgets[input]);
    }
    std::sort(focusOrder.begin(), focusOrder.end());
    for (std::size_t place = 1; place < focusOrder.size(); ++place) {
        compat::setTabOrder(focusOrder[place - 1].second, focusOrder[place].second);
    }
    if (!focusOrder.empty()) {
        focusOrder.front().second->setFocus();
    }
    new StopwatchReading(form_, canvas_, stopwatch);
}

QLineEdit* Form1Window::bindTextBox(experiment::TextBox& box, const Control& control) {
    auto* edit = new QLineEdit(fromStore(box.Text), canvas_);
    edit->setObjectName(fromStore(box.name()));
    edit->setGeometry(pixelRect(control.box.rect()));
    edit->setMaxLength(kLongestFieldText);
    edit->setAccessibleName(QString::fromUtf8(control.accessibleName));
    connect(edit, &QLineEdit::textEdited, this,
            [&box](const QString& text) { box.Text = text.toStdString(); });
    mirrors_[&box] = [&box, edit](PropertyName property) {
        if (property == PropertyName::Text) {
            const QString text = fromStore(box.Text);
            if (edit->text() != text) {
                edit->setText(text);
            }
        }
    };
    return edit;
}

QComboBox* Form1Window::bindComboBox(experiment::ComboBox& box, const Control& control) {
    const QString description = QString::fromUtf8(control.accessibleName);
    auto* combo = new QComboBox(canvas_);
    combo->setObjectName(fromStore(box.name()));
    combo->setGeometry(pixelRect(control.box.rect()));
    combo->setEditable(true);
    // Typed names stay out of the list, and nothing is completed for the user.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(kLongestFieldText);
    // On Linux a combo box is announced by its text; its edit field carries the name.
    combo->setAccessibleName(description);
    combo->lineEdit()->setAccessibleName(description);
    QStringList list;
    for (const std::string& entry : box.List) {
        list.append(fromStore(entry));
    }
    if (box.Sorted) {
        std::sort(list.begin(), list.end(), precedesAlphabetically);
    }
    combo->addItems(list);
    auto show = [&box, combo] {
        const QString text = fromStore(box.Text);
        if (combo->currentText() == text) {
            return;
        }
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        combo->setEditText(text);
    };
    show();
    connect(combo, &QComboBox::editTextChanged, this,
            [&box](const QString& text) { box.Text = text.toStdString(); });
    mirrors_[&box] = [show](PropertyName property) {
        if (property == PropertyName::Text) {
            show();
        }
    };
    return combo;
}

QPushButton* Form1Window::addButton(const QString& name, const QString& caption,
                                    const Control& control) {
    auto* button = new CommandButtonWidget(caption, canvas_);
    button->setObjectName(name);
    button->setGeometry(pixelRect(control.box.rect()));
    button->setAccessibleName(QString::fromUtf8(control.accessibleName));
    // A button that shows none of the store's does nothing.
    button->setEnabled(false);
    return button;
}

QPushButton* Form1Window::bindButton(experiment::CommandButton& button, const Control& control) {
    QPushButton* widget = addButton(fromStore(button.name()), fromStore(button.Caption), control);
    widget->setEnabled(button.Enabled);
    connect(widget, &QPushButton::clicked, this, [this, &button] { click(button); });
    mirrors_[&button] = [&button, widget](PropertyName property) {
        if (property == PropertyName::Enabled) {
            widget->setEnabled(button.Enabled);
        }
    };
    return widget;
}

void Form1Window::click(const experiment::CommandButton& button) {
    // A screen reader's press reaches a button however the window is blocked.
    if (!form_.form1.Enabled) {
        return;
    }
    if (&button == &form_.k1) {
        start();
    } else if (&button == &form_.k2) {
        form_.k2_Click();
    }
}

void Form1Window::bindLabel(experiment::Label& label, DrawnLabel* drawn) {
    mirrors_[&label] = [&label, drawn](PropertyName property) {
        if (property == PropertyName::Caption) {
            drawn->showText(fromStore(label.Caption));
        }
    };
}

void Form1Window::bindTimer(experiment::Timer& timer, std::function<void()> tick) {
    auto* qtimer = new QTimer(this);
    qtimer->setObjectName(fromStore(timer.name()));
    qtimer->setTimerType(Qt::PreciseTimer);
    connect(qtimer, &QTimer::timeout, this, std::move(tick));
    auto follow = [&timer, qtimer] {
        if (timer.Enabled && timer.Interval > 0) {
            qtimer->start(timer.Interval);
        } else {
            qtimer->stop();
        }
    };
    follow();
    mirrors_[&timer] = [follow](PropertyName property) {
        if (property == PropertyName::Enabled || property == PropertyName::Interval) {
            follow();
        }
    };
}

void Form1Window::propertyChanged(const experiment::Control& control, PropertyName property) {
    const auto mirror = mirrors_.find(&control);
    if (mirror != mirrors_.end()) {
        mirror->second(property);
    }
}

// The window takes no input while disabled, but is not disabled as Qt disables a widget: that
// would draw every control greyed, and drop the focus (the menu bar's, if About was opened from
// the keyboard). The focus stays where it was and comes back with the window's activation.
void Form1Window::showEnabled(bool enabled) {
    inputBlock_->setBlocked(!enabled);
    if (enabled) {
        activateWindow();
    }
}

void Form1Window::start() {
    const experiment::StartOutcome outcome = form_.k1_Click();
    if (outcome != experiment::StartOutcome::FallTime) {
        reportNoResult(outcome);
        return;
    }
    // A screen reader hears the results that Start has written, as the labels read them: what
    // each is, then what it shows.
    QStringList results;
    for (const char* name : {"t", "v"}) {
        const auto* label = findChild<QLabel*>(QLatin1String(name));
        if (label != nullptr) {
            results.append(label->accessibleDescription() + QStringLiteral(": ") + label->text());
        }
    }
    compat::announce(*this, results.join(QStringLiteral(". ")));
}

void Form1Window::reportNoResult(experiment::StartOutcome outcome) {
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), noResultText(outcome),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("noResult"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal and without a loop of its own: the timers and the rest of the program go on.
    box->open();
}

void Form1Window::openAbout() {
    if (!form_.form1.Enabled) {
        return;
    }
    auto* about = new AboutWindow(this);
    about_ = about;
    connect(about, &AboutWindow::closed, this, [this] {
        about_ = nullptr;
        form_.form1.Enabled = true;
    });
    showWindow(*about);
    // The window manager need not give a new window the focus (openbox does not, to the toolbar it
    // takes About for): About asks for it.
    about->activateWindow();
    form_.form1.Enabled = false;
}

// While About is open this window takes nothing, so whatever would bring it forward (a click,
// which makes the window manager raise and activate it, or a close request) brings About forward
// instead, out of a minimised state too. Where About is modal to this window (Windows), Qt hands
// the activation to About itself and refuses the close before either reaches this window; under
// Wine, where About may be rolled up by the X window manager, a press of a mouse button on this
// window brings it forward and unrolls it.
void Form1Window::bringAboutForward() {
    about_->bringForward();
}

void Form1Window::showCentred() {
    layout()->activate();
    showWindow(*this);
}

void Form1Window::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && about_) {
        bringAboutForward();
    }
}

void Form1Window::closeEvent(QCloseEvent* event) {
    // The program ends with this window, which cannot be closed while About is open.
    if (about_) {
        event->ignore();
        bringAboutForward();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace ui
