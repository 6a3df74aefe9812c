// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <unordered_map>

#include "experiment/form1.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {

class AboutWindow;
class DrawnBall;
class DrawnLabel;
class Form1Canvas;

// The main window `form1`. The store's controls are the only state: every event of the window
// goes to the store's handler, and the window then shows each property the store reports as
// changed. Typed text goes into the store as it is typed.
class MainWindow : public QMainWindow, private experiment::ChangeListener {
    Q_OBJECT

  public:
    explicit MainWindow(experiment::Form1& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the window in the middle of its screen.
    void showCentred();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void propertyChanged(const experiment::Control& control,
                         experiment::PropertyName property) override;

    void buildCanvas();
    void buildInputs();
    void buildMenu();
    void setFocusOrder();

    QLineEdit* bindTextBox(experiment::TextBox& box, const QRect& twipsBox,
                           const QString& description);
    QComboBox* bindComboBox(experiment::ComboBox& box, const QRect& twipsBox,
                            const QString& description);
    QPushButton* addButton(const QString& name, const QString& caption, const QRect& twipsBox,
                           const QString& description);
    void bindButton(experiment::CommandButton& button, const QRect& twipsBox,
                    const QString& description, std::function<void()> click);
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
    QPointer<QWidget> focusBeforeDisabling_;
    QList<QLabel*> stopwatchLabels_;
};

}  // namespace ui
