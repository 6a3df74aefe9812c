// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>
#include <algorithm>

#include "form1_canvas.h"
#include "input_block.h"
#include "picture_widget.h"
#include "qt_compat.h"

namespace ui {
namespace {

// A window or panel that offers a screen reader only what there is to read: hidden widgets and
// decoration (a nameless filler with nothing inside) stay off the tree, and the labels that a
// reading such as the stopwatch reads are replaced by that one reading. It takes no input while
// its window's InputBlock blocks it, though it is not disabled.
class Panel : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The block is added to the base state, so a widget that is itself disabled stays reported
        // as disabled when nothing blocks it.
        state.disabled = state.disabled || InputBlock::blocks(*widget());
        return state;
    }

    int childCount() const override { return static_cast<int>(offered().size()); }

    // value() gives null for an index out of range, so a stale index held by a screen reader
    // yields no child. The list is built anew at each call, and an index holds only until a widget
    // is added, hidden or shown.
    QAccessibleInterface* child(int index) const override { return offered().value(index); }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const QList<QAccessibleInterface*> children = offered();
        // Comparing pointers is enough because Qt caches one interface for each object, so a later
        // query returns the same pointer.
        const auto found = std::find(children.begin(), children.end(), child);
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }

  private:
    // Walks the widget's direct children in their QObject order. A reading is no widget, so the
    // loop passes over it as a child; it enters the list through the first of its labels that is
    // not hidden and takes that label's place.
    QList<QAccessibleInterface*> offered() const {
        const QList<StopwatchReading*> readings =
            widget()->findChildren<StopwatchReading*>(QString(), Qt::FindDirectChildrenOnly);
        QList<QAccessibleInterface*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // isHidden() rather than !isVisible(): children of a window that is not yet shown
            // still count, and only those hidden themselves drop out. A child that is a window has
            // a place of its own on the tree.
            if (child == nullptr || child->isWindow() || child->isHidden()) {
                continue;
            }
            const auto reads = [child](const StopwatchReading* reading) {
                // For a child that is no label the cast gives null, which labels() never holds, so
                // the child is offered as itself.
                return reading->labels().contains(qobject_cast<QLabel*>(child));
            };
            const auto reading = std::find_if(readings.begin(), readings.end(), reads);
            QAccessibleInterface* offered = QAccessible::queryAccessibleInterface(
                reading == readings.end() ? static_cast<QObject*>(child) : *reading);
            // Five labels of one reading lead here five times with the same interface; contains()
            // keeps the first. The null test must stay ahead of isDecoration(), which takes a
            // reference.
            if (offered == nullptr || children.contains(offered) || isDecoration(*offered)) {
                continue;
            }
            children.append(offered);
        }
        return children;
    }

    static bool isDecoration(QAccessibleInterface& child) {
        // Client is the role QAccessibleWidget gives when none is named, so the canvas's Panel has
        // it too and stays on the tree through its children. For a nested Panel, childCount()
        // counts what it offers, so a filler holding nothing but hidden widgets is decoration as
        // well.
        return child.role() == QAccessible::Client && child.text(QAccessible::Name).isEmpty() &&
               child.childCount() == 0;
    }
};

// The stopwatch's one reading, a label whose text is the time shown.
class StopwatchAccessible : public QAccessibleObject {
  public:
    explicit StopwatchAccessible(StopwatchReading* reading) : QAccessibleObject(reading) {}

    QAccessibleInterface* parent() const override {
        // The query returns the canvas's cached Panel, the one that lists this reading, so parent
        // and child agree.
        return QAccessible::queryAccessibleInterface(reading()->parent());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QWindow* window() const override {
        const QWidget* canvas = panel();
        return canvas == nullptr ? nullptr : canvas->window()->windowHandle();
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return reading()->text();
            case QAccessible::Description:
                return QStringLiteral("Секундомер");
            default:
                return {};
        }
    }

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QAccessible::State state() const override {
        QAccessible::State state;
        const QWidget* canvas = panel();
        // A reading has no visibility of its own, so both flags come from the canvas; without a
        // canvas it counts as invisible and disabled.
        state.invisible = canvas == nullptr || !canvas->isVisible();
        state.disabled = canvas == nullptr || !canvas->isEnabled();
        return state;
    }

    QRect rect() const override {
        QRect box;
        for (const QLabel* label : reading()->labels()) {
            // The union starts from a null rectangle, which adds nothing. Two labels 10 pixels
            // wide side by side at x 100 and 110 give one box 20 wide from x 100; with no labels
            // left the box stays null.
            box |= QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
        }
        return box;
    }

  private:
    // The cast holds because the constructor takes nothing but a StopwatchReading. Once the
    // reading is destroyed object() is null, so callers must have a valid interface.
    StopwatchReading* reading() const { return static_cast<StopwatchReading*>(object()); }
    QWidget* panel() const { return qobject_cast<QWidget*>(reading()->parent()); }
};

// What the user sees of a menu item's caption: "&&" shows as "&", and a single "&" marks the
// mnemonic and does not show.
QString shownCaption(const QString& caption) {
    QString shown;
    for (QString::size_type at = 0; at < caption.size(); ++at) {
        // Skips the "&" and takes the character after it as it is: "&File" gives "File", "a&&b"
        // gives "a&b". An "&" at the very end has nothing to mark and is kept.
        if (caption[at] == QLatin1Char('&') && at + 1 < caption.size()) {
            ++at;
        }
        shown += caption[at];
    }
    return shown;
}

// An item of the menu bar that a screen reader reads with a description: its action's status
// tip (the window has no status bar that would show it).
class MenuBarItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuBarItemAccessible(QAction* action, QMenuBar* bar) : action_(action), bar_(bar) {}

    // Both pointers become null when their object is deleted. The other methods use them
    // unchecked, so an interface must be valid before anything else is asked of it.
    bool isValid() const override { return action_ && bar_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return bar_->window()->windowHandle(); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return shownCaption(action_->text());
            case QAccessible::Description:
                return action_->statusTip();
            case QAccessible::Accelerator:
                return action_->shortcut().toString();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override {
        // actionGeometry() is relative to the bar: an item at x 40 in a bar whose corner is at 200
        // on the screen is reported at 240.
        return bar_->actionGeometry(action_).translated(bar_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !bar_->isVisible() || !action_->isVisible();
        // The block leaves the action itself enabled, so it has to be asked for here; doAction()
        // relies on this flag.
        state.disabled = !bar_->isEnabled() || !action_->isEnabled() || InputBlock::blocks(*bar_);
        state.focused = bar_->activeAction() == action_;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the conversion to void*: the action interface is the second
        // base and lies at another address than `this`.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // A screen reader can ask for a press at any moment, and trigger() knows nothing of the
        // InputBlock, so the state is checked again here.
        if (action == pressAction() && !state().disabled) {
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

  private:
    QPointer<QAction> action_;
    QPointer<QMenuBar> bar_;
};

// Gives null for an item that opens a menu and for an action on no menu bar, which leaves both to
// Qt's own handling. Of several bars the first one found is taken.
QAccessibleInterface* menuBarItem(QAction* action) {
    if (action->menu() != nullptr) {
        return nullptr;
    }
    for (QObject* owner : compat::associatedObjects(*action)) {
        if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
            return new MenuBarItemAccessible(action, bar);
        }
    }
    return nullptr;
}

// The factory Qt asks for an object's interface; Qt's cache owns what it returns, and null passes
// the object on to the other factories. DialogWindow has no Q_OBJECT, so it is recognised by
// dynamic_cast.
QAccessibleInterface* createInterface(const QString& /*className*/, QObject* object) {
    if (auto* reading = qobject_cast<StopwatchReading*>(object)) {
        return new StopwatchAccessible(reading);
    }
    if (auto* dialog = dynamic_cast<DialogWindow*>(object)) {
        return new Panel(dialog, QAccessible::Dialog);
    }
    if (auto* window = qobject_cast<QMainWindow*>(object)) {
        return new Panel(window, QAccessible::Window);
    }
    if (auto* canvas = dynamic_cast<Form1Canvas*>(object)) {
        return new Panel(canvas);
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        return menuBarItem(action);
    }
    if (auto* picture = dynamic_cast<PictureWidget*>(object)) {
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

void installAccessibility() {
    // Must run before an interface is asked for: one already cached would stay as Qt made it. Qt
    // keeps a factory once, so repeated calls add nothing.
    QAccessible::installFactory(createInterface);
}

StopwatchReading::StopwatchReading(experiment::Form1& form, Form1Canvas* canvas,
                                   const QList<QLabel*>& labels)
    : QObject(canvas), form_(form) {
    setObjectName(QStringLiteral("stopwatch"));
    for (QLabel* label : labels) {
        labels_.append(label);
    }
    // The store must outlive this object, since the destructor still calls it to stop the reports.
    form_.addListener(*this);
}

StopwatchReading::~StopwatchReading() {
    form_.removeListener(*this);
}

// Labels deleted meanwhile are dropped. Sorting by x() needs labels with a common parent, and
// doing it at each call follows labels that move.
QList<QLabel*> StopwatchReading::labels() const {
    QList<QLabel*> shown;
    for (const QPointer<QLabel>& label : labels_) {
        if (label) {
            shown.append(label);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const QLabel* left, const QLabel* right) { return left->x() < right->x(); });
    return shown;
}

QString StopwatchReading::text() const {
    QString text;
    for (const QLabel* label : labels()) {
        text += label->text();
    }
    return text;
}

void StopwatchReading::propertyChanged(const experiment::Control& control,
                                       experiment::PropertyName property) {
    // Compares addresses, so it is the control itself that counts and not its value. The colon is
    // not among them, as its text is no part of a change.
    const bool digit = &control == &form_.desminut || &control == &form_.minut ||
                       &control == &form_.dessecund || &control == &form_.secund;
    if (!digit || property != experiment::PropertyName::Caption || announcing_) {
        return;
    }
    // A tick may change several digits, and the window shows them after this report: one
    // announcement, once the event loop has the window up to date.
    announcing_ = true;
    // With `this` as the context, Qt drops the queued call if the reading is destroyed first. When
    // three digits change in a row, the first report queues the call and the other two return
    // early at announcing_.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the event goes out, so a digit that changes from here on queues an
            // announcement of its own.
            announcing_ = false;
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        },
        Qt::QueuedConnection);
}

}  // namespace ui
