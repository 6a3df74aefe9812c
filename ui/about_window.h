#pragma once

#include <QWidget>

namespace ui {

// The About window `about`: a top-level window of its own, created anew at each opening and
// destroyed when it closes.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

}  // namespace ui
