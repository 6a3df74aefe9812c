#pragma once

#include <QWidget>

namespace ui {

// The About window `about`: a top-level window of its own, created anew at each opening and
// destroyed when it closes (Qt::WA_DeleteOnClose). However it closes, it emits closed() first,
// so the main window can take input again.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);

signals:
    void closed();
};

}  // namespace ui
