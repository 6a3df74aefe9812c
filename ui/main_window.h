#pragma once

#include <QMainWindow>

#include "experiment/form1.h"

namespace ui {

// The main window `form1`: shows the controls of the experiment and feeds its events to the
// store's handlers.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(experiment::Form1& form, QWidget* parent = nullptr);
    ~MainWindow() override;

private:
    experiment::Form1& form_;
};

}  // namespace ui
