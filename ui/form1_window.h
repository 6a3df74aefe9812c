// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <unordered_map>

#include "experiment/form1.h"
#include "form1_design.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {

class AboutWindow;
class DrawnBall;
class DrawnLabel;
class Form1Canvas;
class InputBlock;

// The main window `form1`. The store's controls are the only state: every event of the window
// goes to the store's handler, and the window then shows each property the store reports as
// changed. Typed text goes into the store as it is typed.
class Form1Window : public QMainWindow, private experiment::ChangeListener {
    Q_OBJECT

  public:
    explicit Form1Window(experiment::Form1& form, QWidget* parent = nullptr);
    ~Form1Window() override;

    // Shows the window in the middle of its screen.
    void showCentred();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void propertyChanged(const experiment::Control& control,
                         experiment::PropertyName property) override;

    void buildMenu();
    // Makes every control of the window's design, in its order.
    void build();

    QLineEdit* bindTextBox(experiment::TextBox& box, const form1_design::Control& control);
    QComboBox* bindComboBox(experiment::ComboBox& box, const form1_design::Control& control);
    QPushButton* addButton(const QString& name, const QString& caption,
                           const form1_design::Control& control);
    QPushButton* bindButton(experiment::CommandButton& button,
                            const form1_design::Control& control);
    void click(const experiment::CommandButton& button);
    void bindLabel(experiment::Label& label, DrawnLabel* drawn);
    void bindTimer(experiment::Timer& timer, std::function<void()> tick);

    void showEnabled(bool enabled);
    void start();
    void reportNoResult(experiment::StartOutcome outcome);
    void openAbout();
    void bringAboutForward();

    experiment::Form1& form_;
    Form1Canvas* canvas_;
    DrawnBall* ball_ = nullptr;
    // What the window does when the store reports a change of the control's property.
    std::unordered_map<const experiment::Control*, std::function<void(experiment::PropertyName)>>
        mirrors_;
    QPointer<AboutWindow> about_;
    // Stands for the store's Enabled of form1: the window takes no input while it is false.
    InputBlock* inputBlock_;
};

}  // namespace ui
