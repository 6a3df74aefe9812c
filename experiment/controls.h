// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace experiment {

enum class PropertyName { Caption, Text, Enabled, Top, Interval };

class Control;

// Told of every property write that changed a value; a host mirrors only what it is told.
class ChangeListener {
  public:
    virtual void propertyChanged(const Control& control, PropertyName property) = 0;

  protected:
    ~ChangeListener() = default;
};

// The listeners of one window. Controls keep a reference to it, so it outlives them.
class ChangeHub {
  public:
    ChangeHub() = default;
    ChangeHub(const ChangeHub&) = delete;
    ChangeHub& operator=(const ChangeHub&) = delete;

    // Both are safe from inside propertyChanged: a listener removed then is not told again, not
    // even of the change being told, and one added then is told of it.
    void addListener(ChangeListener& listener);
    void removeListener(ChangeListener& listener);
    void notify(const Control& control, PropertyName property) const;

  private:
    // While a change is being told, removal leaves a null in place so that the indices of the
    // listeners still to be told stay where they are; the outermost notify closes the gaps.
    mutable std::vector<ChangeListener*> listeners_;
    mutable int notifying_ = 0;
};

class Control {
  public:
    Control(ChangeHub& hub, std::string name) : hub_(hub), name_(std::move(name)) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    void notify(PropertyName property) const { hub_.notify(*this, property); }

  private:
    ChangeHub& hub_;
    std::string name_;
};

// A property of a control. Assigning is the one way its value changes: a write of the value it
// already holds does nothing, any other write tells the window's listeners.
template <typename T>
class Property {
  public:
    Property(const Control& owner, PropertyName name, T start)
        : owner_(owner), name_(name), value_(std::move(start)) {}
    Property(const Property&) = delete;

    Property& operator=(const T& value) {
        if (value_ == value) {
            return *this;
        }
        value_ = value;
        owner_.notify(name_);
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other.value_; }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)

  private:
    const Control& owner_;
    PropertyName name_;
    T value_;
};

// Positions are twips, single precision.
using Twips = float;

class Form : public Control {
  public:
    Form(ChangeHub& hub, std::string name, std::string caption)
        : Control(hub, std::move(name)), Caption(std::move(caption)) {}
    const std::string Caption;
    Property<bool> Enabled{*this, PropertyName::Enabled, true};
};

// A label stays where the window's design puts it: no handler moves one, so the store holds only
// its caption.
class Label : public Control {
  public:
    Label(ChangeHub& hub, std::string name, std::string caption)
        : Control(hub, std::move(name)),
          Caption(*this, PropertyName::Caption, std::move(caption)) {}
    Property<std::string> Caption;
};

class TextBox : public Control {
  public:
    TextBox(ChangeHub& hub, std::string name, std::string text)
        : Control(hub, std::move(name)), Text(*this, PropertyName::Text, std::move(text)) {}
    Property<std::string> Text;
};

class ComboBox : public Control {
  public:
    ComboBox(ChangeHub& hub, std::string name, std::string text, std::vector<std::string> list,
             bool sorted)
        : Control(hub, std::move(name)),
          Text(*this, PropertyName::Text, std::move(text)),
          List(std::move(list)),
          Sorted(sorted) {}
    // The edit field, which the user may type freely.
    Property<std::string> Text;
    // The entries of the drop-down list, in the order they were added.
    const std::vector<std::string> List;
    const bool Sorted;
};

class CommandButton : public Control {
  public:
    CommandButton(ChangeHub& hub, std::string name, std::string caption)
        : Control(hub, std::move(name)), Caption(std::move(caption)) {}
    const std::string Caption;
    Property<bool> Enabled{*this, PropertyName::Enabled, true};
};

class Timer : public Control {
  public:
    Timer(ChangeHub& hub, std::string name, std::int32_t interval)
        : Control(hub, std::move(name)), Interval(*this, PropertyName::Interval, interval) {}
    Property<bool> Enabled{*this, PropertyName::Enabled, false};
    // Milliseconds; with 0 no tick arrives.
    Property<std::int32_t> Interval;
};

class Shape : public Control {
  public:
    Shape(ChangeHub& hub, std::string name, Twips top)
        : Control(hub, std::move(name)), Top(*this, PropertyName::Top, top) {}
    Property<Twips> Top;
};

class Menu : public Control {
  public:
    Menu(ChangeHub& hub, std::string name, std::string caption)
        : Control(hub, std::move(name)), Caption(std::move(caption)) {}
    const std::string Caption;
};

}  // namespace experiment
