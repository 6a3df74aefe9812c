// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "experiment/form1.h"

class QLabel;

namespace ui {

class Form1Canvas;

// Makes the two windows read as they look to a screen reader: a DialogWindow as a dialog with
// its title, a PictureWidget as a picture, the menu item "?" with its description, the stopwatch
// as one reading, and no hidden or purely decorative widget on the tree. Both windows call it
// before they build anything; later calls do nothing.
void installAccessibility();

// A window of its own that a screen reader reads as a dialog: its title, then only what there is
// to read on it.
class DialogWindow : public QWidget {
  public:
    using QWidget::QWidget;
};

// The stopwatch as a screen reader reads it: one text such as "00:30", its digits and colon in
// the order they are shown, described as "Секундомер". The labels it reads are left off the
// tree. It follows the store's stopwatch digits and tells a screen reader of a new reading once
// the window shows it.
class StopwatchReading : public QObject, private experiment::ChangeListener {
    Q_OBJECT

  public:
    // `labels` are the digits and the colon, in any order.
    StopwatchReading(experiment::Form1& form, Form1Canvas* canvas, const QList<QLabel*>& labels);
    ~StopwatchReading() override;

    QString text() const;
    // The labels it reads, from left to right.
    QList<QLabel*> labels() const;

  private:
    void propertyChanged(const experiment::Control& control,
                         experiment::PropertyName property) override;

    experiment::Form1& form_;
    QList<QPointer<QLabel>> labels_;
    bool announcing_ = false;
};

}  // namespace ui
