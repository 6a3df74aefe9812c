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
#include "fonts.h"
#include "form1_canvas.h"
#include "pictures.h"
#include "placement.h"
#include "twips.h"

namespace ui {
namespace {

using experiment::PropertyName;
using Sizing = DrawnLabel::Sizing;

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

QRect toPixels(const QRect& twips) {
    return pixelRect(twips.left(), twips.top(), twips.width(), twips.height());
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

// A character's place in the alphabet, shared by a capital and its small letter. Code-point
// order is the alphabet's for а..я but for ё, which belongs right after е. Other characters
// keep the order of their code points, below the Cyrillic letters.
int alphabetPlace(QChar character) {
    const char16_t small = character.toLower().unicode();
    return small == u'ё' ? 2 * u'е' + 1 : 2 * small;
}

}  // namespace

bool precedesAlphabetically(const QString& first, const QString& second) {
    const auto placeBefore = [](QChar a, QChar b) { return alphabetPlace(a) < alphabetPlace(b); };
    if (std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                     placeBefore)) {
        return true;
    }
    if (std::lexicographical_compare(second.begin(), second.end(), first.begin(), first.end(),
                                     placeBefore)) {
        return false;
    }
    return first < second;
}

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
    new StopwatchReading(form_, canvas_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    mirrors_[&form_.form1] = [this](PropertyName property) {
        if (property == PropertyName::Enabled) {
            showEnabled(form_.form1.Enabled);
        }
    };
    bindTimer(form_.time, [this] { form_.time_Timer(); });
    bindTimer(form_.time2, [this] { form_.time2_Timer(); });
    form_.addListener(*this);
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
    const QFont font = defaultFont();
    const QFont heading = sansFont(8.25, true, true);
    const QFont stopwatch = sansFont(13.5, true);
    const LineLook mark{kRed, 1, Qt::DashDotDotLine};
    const LineLook dimension{std::nullopt, 1, Qt::DashDotDotLine};
    Form1Canvas& canvas = *canvas_;
    auto fixed = [&](const char* name, QRect box, const QFont& labelFont, Sizing sizing,
                     const char* text) {
        canvas.addLabel(QString::fromUtf8(name), box, labelFont, sizing, QString::fromUtf8(text));
    };
    // The store's labels keep their places in the store; the design gives their boxes.
    auto bound = [&](experiment::Label& label, QSize size, const QFont& labelFont, Sizing sizing,
                     std::optional<QColor> colour, const QString& description) {
        const QRect box(QPoint(qRound(label.Left), qRound(label.Top)), size);
        DrawnLabel* drawn = canvas.addLabel(fromStore(label.name()), box, labelFont, sizing,
                                            fromStore(label.Caption), colour);
        drawn->setAccessibleDescription(description);
        bindLabel(label, drawn);
    };

    // Back to front.
    canvas.addPicture(QStringLiteral("Изображение3"), QRectF(840, 480, 1515, 1035), drawGlassTop);
    bound(form_.l1, {495, 375}, font, Sizing::FixedBox, kBlue,
          QStringLiteral("Расстояние между метками, м"));
    canvas.addPicture(QStringLiteral("Изображение1"), QRectF(840, 960, 1515, 6075), drawTube);
    canvas.addLine(QStringLiteral("Строка1"), QLineF(840, 1560, 2640, 1560), mark);
    canvas.addLine(QStringLiteral("Строка3"), QLineF(2640, 1560, 2640, 3720), dimension);
    canvas.addLine(QStringLiteral("Строка4"), QLineF(2640, 4200, 2640, 6720), dimension);
    // The divider runs on past the bottom of the window.
    canvas.addLine(QStringLiteral("Строка5"), QLineF(3480, 0, 3480, 7560), {std::nullopt, 2});
    fixed("Метка2", {3720, 120, 1215, 255}, heading, Sizing::FixedBox, "Параметры:");
    fixed("Метка3", {3840, 720, 1755, 195}, font, Sizing::ToText, "Диаметр дробинки (м):");
    fixed("Метка7", {3960, 1440, 1035, 195}, font, Sizing::ToText, "Дробинка из:");
    fixed("Метка8", {3960, 2160, 1710, 195}, font, Sizing::ToText, "Изучаемая жидкость :");
    fixed("Метка9", {3960, 2880, 2460, 195}, font, Sizing::ToText, "Расстояние между метками (м):");
    // A Latin t for the temperature, and a Cyrillic С for Celsius.
    fixed("Метка10", {3960, 3600, 2865, 195}, font, Sizing::ToText,
          "Эксперимент проводится при t = 18 С");
    canvas.addLine(QStringLiteral("Строка6"), QLineF(3840, 4680, 9120, 4680), {});
    fixed("Метка11", {3960, 5400, 735, 255}, font, Sizing::FixedBox, "Время :");
    fixed("Метка12", {3960, 5880, 975, 255}, font, Sizing::FixedBox, "Вязкость : ");
    bound(form_.t, {495, 255}, font, Sizing::FixedBox, std::nullopt,
          QStringLiteral("Время падения, с"));
    bound(form_.v, {495, 255}, font, Sizing::FixedBox, std::nullopt,
          QStringLiteral("Вязкость, Па·с"));
    fixed("Метка1", {5280, 5400, 375, 255}, font, Sizing::FixedBox, "сек.");
    canvas.addPicture(
        QStringLiteral("Изображение2"),
        QRectF(QPointF(5400, 5880), kViscosityUnitSize * kTwipsPerPixel),
        [](QPainter& painter, const QRectF& box) { drawViscosityUnit(painter, box.topLeft()); });
    canvas.addLine(QStringLiteral("Строка2"), QLineF(840, 6770, 2640, 6770), mark);
    ball_ = canvas.addBall(fromStore(form_.bal.name()), QRectF(1440, form_.bal.Top, 255, 135));
    mirrors_[&form_.bal] = [this](PropertyName property) {
        if (property == PropertyName::Top) {
            ball_->setTop(form_.bal.Top);
        }
    };
    fixed("Метка6", {3840, 4800, 1215, 255}, heading, Sizing::FixedBox, "Результат:");
    const QSize digit(180, 360);
    bound(form_.minut, digit, stopwatch, Sizing::ToText, kGreen,
          QStringLiteral("Секундомер: минуты"));
    bound(form_.secund, digit, stopwatch, Sizing::ToText, kGreen,
          QStringLiteral("Секундомер: секунды"));
    canvas.addLabel(QStringLiteral("Метка15"), {1560, 0, 105, 360}, stopwatch, Sizing::ToText,
                    QStringLiteral(":"), kGreen);
    bound(form_.dessecund, digit, stopwatch, Sizing::ToText, kGreen,
          QStringLiteral("Секундомер: десятки секунд"));
    bound(form_.desminut, digit, stopwatch, Sizing::ToText, kGreen,
          QStringLiteral("Секундомер: десятки минут"));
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
    edit->setGeometry(toPixels(twipsBox));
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
    combo->setGeometry(toPixels(twipsBox));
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
    button->setGeometry(toPixels(twipsBox));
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
    connect(about, &AboutWindow::closed, this, [this] { form_.form1.Enabled = true; });
    about->show();
    form_.form1.Enabled = false;
}

void MainWindow::showCentred() {
    layout()->activate();
    // The window manager's frame is known only once the window is up: centre again then.
    centring_ = true;
    centreOnScreen(*this);
    show();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (centring_ && isVisible() && frameGeometry().size() != size()) {
        centring_ = false;
        centreOnScreen(*this);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program ends with this window; an About window still open goes with it.
    if (about_) {
        about_->close();
    }
    QMainWindow::closeEvent(event);
}

}  // namespace ui
