// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the installed program through the dynamic loader's preload list: once the
// program's first window has painted, closes it the way its close button does and names it on
// standard error. The program has no option that ends it, so this is how a check from outside
// can end it as a user would.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>

namespace {

class CloseAfterFirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!closing_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            closing_ = true;
            QWidget* window = static_cast<QWidget*>(watched)->window();
            std::fprintf(stderr, "closed %s \"%s\"\n", qPrintable(window->objectName()),
                         qPrintable(window->windowTitle()));
            // Queued, so the paint in progress finishes before the window goes.
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool closing_ = false;
};

void watchForFirstPaint() {
    QCoreApplication::instance()->installEventFilter(
        new CloseAfterFirstPaint(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)
