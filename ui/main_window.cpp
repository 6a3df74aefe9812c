// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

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

#include "about_window.h"
#include "accessibility.h"
#include "alphabet_order.h"
#include "fonts.h"
#include "form1_canvas.h"
#include "form1_design.h"
#include "pictures.h"
#include "placement.h"
#include "twips.h"
#include "window_system_events.h"

namespace ui {
namespace {

using experiment::PropertyName;

constexpr int kClientWidth = 9420;
constexpr int kClientHeight = 7320;

// The most characters a text box or combo box field takes; a longer paste keeps its beginning.
// A one-line field draws its whole text again on every blink of the cursor, and past a few
// million characters laying it out takes minutes. At 10 000 a 10 MB paste is cut in a few
// milliseconds and a full, focused field costs about half a per cent of a core; Qt's usual 32 767
// costs one and a half (bench/paste_bench). No number or name a student types comes near it.
constexpr int kLongestFieldText = 10'000;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

QString fromStore(const std::string& text) {
    return QString::fromStdString(text);
}

QFont fontOf(form1_design::Look look) {
    using form1_design::Look;
    switch (look) {
        case Look::Heading:
            return sansFont(8.25, true, true);
        case Look::Stopwatch:
            return sansFont(13.5, true);
        default:
            return defaultFont();
    }
}

// A label's colour; without one it takes button text, a line window text.
std::optional<QColor> colourOf(form1_design::Look look) {
    using form1_design::Look;
    switch (look) {
        case Look::Distance:
            return kBlue;
        case Look::Stopwatch:
            return kGreen;
        case Look::Mark:
            return kRed;
        default:
            return std::nullopt;
    }
}

LineLook lineLookOf(form1_design::Look look) {
    using form1_design::Look;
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

const form1_design::StoreLabel& storeLabelNamed(const experiment::Form1& form, const char* name) {
    const auto named = [&](const form1_design::StoreLabel& entry) {
        return (form.*entry.label).name() == name;
    };
    const auto* found = std::find_if(std::begin(form1_design::kStoreLabels),
                                     std::end(form1_design::kStoreLabels), named);
    Q_ASSERT(found != std::end(form1_design::kStoreLabels));
    return *found;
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
            cause = QStringLiteral("средний диаметр дробинки равен нулю или слишком мал.");
            break;
        case StartOutcome::EqualDensities:
            cause = QStringLiteral(
                "плотности дробинки и жидкости равны: выберите материал и жидкость из списков.");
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

MainWindow::MainWindow(experiment::Form1& form, QWidget* parent)
    : QMainWindow(parent), form_(form), canvas_(new Form1Canvas(this)) {
    installAccessibility();
    setObjectName(fromStore(form_.form1.name()));
    // A fixed border with minimise and close buttons, and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(fromStore(form_.form1.Caption));
    // A minimised window is named by its icon text.
    setWindowIconText(windowTitle());
    setWindowIcon(ui::windowIcon());

    canvas_->setFixedSize(pixels(kClientWidth), pixels(kClientHeight));
    canvas_->setFont(defaultFont());
    setCentralWidget(canvas_);
    buildMenu();
    buildCanvas();
    buildInputs();
    setFocusOrder();
    new StopwatchReading(form_, canvas_, stopwatchLabels_);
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
}

MainWindow::~MainWindow() {
    form_.removeListener(*this);
    delete about_;
}

void MainWindow::buildMenu() {
    menuBar()->setNativeMenuBar(false);
    // An ampersand in the caption is shown as it is, not taken for a mnemonic.
    QString caption = fromStore(form_.help.Caption);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* help = menuBar()->addAction(caption);
    help->setObjectName(fromStore(form_.help.name()));
    // What a screen reader says of "?"; the window has no status bar to show it.
    help->setStatusTip(QStringLiteral("О программе"));
    connect(help, &QAction::triggered, this, &MainWindow::openAbout);
}

void MainWindow::buildCanvas() {
    using form1_design::Kind;
    for (const form1_design::Control& control : form1_design::kControls) {
        const QString name = QString::fromUtf8(control.name);
        const QRect box(control.left, control.top, control.width, control.height);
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
            case Kind::Label: {
                DrawnLabel* drawn =
                    canvas_->addLabel(name, box, fontOf(control.look), control.sizing,
                                      QString::fromUtf8(control.text), colourOf(control.look));
                if (control.look == form1_design::Look::Stopwatch) {
                    stopwatchLabels_.append(drawn);
                }
                break;
            }
            case Kind::StoreLabel: {
                const form1_design::StoreLabel& bound = storeLabelNamed(form_, control.name);
                experiment::Label& label = form_.*bound.label;
                DrawnLabel* drawn =
                    canvas_->addLabel(name, box, fontOf(control.look), control.sizing,
                                      fromStore(label.Caption), colourOf(control.look));
                drawn->setAccessibleDescription(QString::fromUtf8(bound.description));
                bindLabel(label, drawn);
                if (control.look == form1_design::Look::Stopwatch) {
                    stopwatchLabels_.append(drawn);
                }
                break;
            }
            case Kind::Line:
                canvas_->addLine(name,
                                 QLineF(control.left, control.top, control.width, control.height),
                                 lineLookOf(control.look));
                break;
            case Kind::Ball:
                // The design gives the box; the store where the ball is now.
                ball_ = canvas_->addBall(
                    name, QRectF(control.left, form_.bal.Top, control.width, control.height));
                mirrors_[&form_.bal] = [this](PropertyName property) {
                    if (property == PropertyName::Top) {
                        ball_->setTop(form_.bal.Top);
                    }
                };
                break;
        }
    }
}

void MainWindow::buildInputs() {
    // The mean diameter `d` is never shown: it gets no widget, so neither the keyboard nor a
    // screen reader can reach it.
    QLineEdit* firstDiameter = bindTextBox(form_.r1, {5760, 720, 1095, 285},
                                           QStringLiteral("Диаметр дробинки, измерение 1, м"));
    bindTextBox(form_.r2, {6960, 720, 1095, 285},
                QStringLiteral("Диаметр дробинки, измерение 2, м"));
    bindTextBox(form_.r3, {8160, 720, 1095, 285},
                QStringLiteral("Диаметр дробинки, измерение 3, м"));
    QComboBox* material =
        bindComboBox(form_.ro1, {6000, 1440, 2055, 315}, QStringLiteral("Дробинка из"));
    QComboBox* liquid =
        bindComboBox(form_.ro2, {6000, 2160, 2055, 315}, QStringLiteral("Изучаемая жидкость"));
    QLineEdit* distance = bindTextBox(form_.L, {6600, 2880, 1455, 285},
                                      QStringLiteral("Расстояние между метками, м"));
    // The two ">>>" buttons do nothing and stay greyed.
    addButton(QStringLiteral("Комманда1"), QStringLiteral(">>>"), {8160, 1440, 495, 315},
              QStringLiteral("Другие материалы"))
        ->setEnabled(false);
    addButton(QStringLiteral("Комманда2"), QStringLiteral(">>>"), {8160, 2160, 495, 315},
              QStringLiteral("Другие жидкости"))
        ->setEnabled(false);
    bindButton(form_.k1, {5880, 4080, 1500, 330}, QStringLiteral("Старт"), [this] { start(); });
    bindButton(form_.k2, {5880, 6600, 1500, 330}, QStringLiteral("Сброс"),
               [this] { form_.k2_Click(); });

    // Screen readers name an input after the label beside it.
    const std::pair<const char*, QWidget*> buddies[] = {
        {"Метка3", firstDiameter}, {"Метка7", material}, {"Метка8", liquid}, {"Метка9", distance}};
    for (const auto& [label, input] : buddies) {
        canvas_->findChild<QLabel*>(QString::fromUtf8(label))->setBuddy(input);
    }
}

void MainWindow::setFocusOrder() {
    // r3 comes before r2, although r2 stands left of it.
    const char* const order[] = {"k1",  "r1", "r3", "r2",        "ro1",
                                 "ro2", "L",  "k2", "Комманда1", "Комманда2"};
    QWidget* previous = nullptr;
    for (const char* name : order) {
        auto* widget =
            canvas_->findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
    canvas_->findChild<QWidget*>(QStringLiteral("k1"), Qt::FindDirectChildrenOnly)->setFocus();
}

QLineEdit* MainWindow::bindTextBox(experiment::TextBox& box, const QRect& twipsBox,
                                   const QString& description) {
    auto* edit = new QLineEdit(fromStore(box.Text), canvas_);
    edit->setObjectName(fromStore(box.name()));
    edit->setGeometry(pixelRect(twipsBox));
    edit->setMaxLength(kLongestFieldText);
    edit->setAccessibleName(description);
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

QComboBox* MainWindow::bindComboBox(experiment::ComboBox& box, const QRect& twipsBox,
                                    const QString& description) {
    auto* combo = new QComboBox(canvas_);
    combo->setObjectName(fromStore(box.name()));
    combo->setGeometry(pixelRect(twipsBox));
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

QPushButton* MainWindow::addButton(const QString& name, const QString& caption,
                                   const QRect& twipsBox, const QString& description) {
    auto* button = new CommandButtonWidget(caption, canvas_);
    button->setObjectName(name);
    button->setGeometry(pixelRect(twipsBox));
    button->setAccessibleName(description);
    return button;
}

void MainWindow::bindButton(experiment::CommandButton& button, const QRect& twipsBox,
                            const QString& description, std::function<void()> click) {
    QPushButton* widget =
        addButton(fromStore(button.name()), fromStore(button.Caption), twipsBox, description);
    widget->setEnabled(button.Enabled);
    connect(widget, &QPushButton::clicked, this, std::move(click));
    mirrors_[&button] = [&button, widget](PropertyName property) {
        if (property == PropertyName::Enabled) {
            widget->setEnabled(button.Enabled);
        }
    };
}

void MainWindow::bindLabel(experiment::Label& label, DrawnLabel* drawn) {
    mirrors_[&label] = [&label, drawn](PropertyName property) {
        if (property == PropertyName::Caption) {
            drawn->showText(fromStore(label.Caption));
        }
    };
}

void MainWindow::bindTimer(experiment::Timer& timer, std::function<void()> tick) {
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

void MainWindow::propertyChanged(const experiment::Control& control, PropertyName property) {
    const auto mirror = mirrors_.find(&control);
    if (mirror != mirrors_.end()) {
        mirror->second(property);
    }
}

void MainWindow::showEnabled(bool enabled) {
    if (!enabled) {
        // Disabling drops the focus; it comes back to the same control afterwards.
        focusBeforeDisabling_ = focusWidget();
        setEnabled(false);
        return;
    }
    setEnabled(true);
    if (focusBeforeDisabling_ && focusBeforeDisabling_->isEnabled()) {
        focusBeforeDisabling_->setFocus(Qt::ActiveWindowFocusReason);
    }
    activateWindow();
}

void MainWindow::start() {
    const experiment::StartOutcome outcome = form_.k1_Click();
    if (outcome != experiment::StartOutcome::FallTime) {
        reportNoResult(outcome);
    }
}

void MainWindow::reportNoResult(experiment::StartOutcome outcome) {
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), noResultText(outcome),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("noResult"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal and without a loop of its own: the timers and the rest of the program go on.
    box->open();
}

void MainWindow::openAbout() {
    auto* about = new AboutWindow();
    about_ = about;
    connect(about, &AboutWindow::closed, this, [this] {
        about_ = nullptr;
        form_.form1.Enabled = true;
    });
    about->show();
    form_.form1.Enabled = false;
}

// While About is open this window takes nothing, so whatever would bring it forward (a click,
// which makes the window manager raise and activate it, or a close request) brings About forward
// instead, out of a minimised state too. About stays a window of its own, not owned by this one.
void MainWindow::bringAboutForward() {
    about_->showNormal();
    about_->raise();
    about_->activateWindow();
}

void MainWindow::showCentred() {
    layout()->activate();
    centreOnScreen(*this);
    show();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && about_) {
        bringAboutForward();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program ends with this window, which cannot be closed while About is open.
    if (about_) {
        event->ignore();
        bringAboutForward();
        return;
    }
    QMainWindow::closeEvent(event);
}

}  // namespace ui
