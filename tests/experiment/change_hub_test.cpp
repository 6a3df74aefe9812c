// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "experiment/controls.h"

namespace experiment {
namespace {

// Writes its letter into a shared log when told, then does what the case asks of it, once.
class Named final : public ChangeListener {
  public:
    Named(char letter, std::string& log) : letter_(letter), log_(log) {}

    void propertyChanged(const Control&, PropertyName) override {
        log_ += letter_;
        if (action) {
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }

    std::function<void()> action;

  private:
    char letter_;
    std::string& log_;
};

struct HubCase {
    const char* name;
    // Listeners A, B and C are added in that order; D starts outside the hub.
    std::function<void(ChangeHub&, std::array<Named*, 4>)> arrange;
    // The letters told by the first write, then by the second.
    const char* first;
    const char* second;
};

TEST(ChangeHub, ListenersChangedWhileTheyAreToldMissNoOneElse) {
    const HubCase cases[] = {
        {"nothing changes", [](ChangeHub&, std::array<Named*, 4>) {}, "ABC", "ABC"},
        {"A removes itself",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[0]->action = [&hub, l] { hub.removeListener(*l[0]); };
         },
         "ABC", "BC"},
        {"B removes itself",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[1]->action = [&hub, l] { hub.removeListener(*l[1]); };
         },
         "ABC", "AC"},
        {"C removes itself",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[2]->action = [&hub, l] { hub.removeListener(*l[2]); };
         },
         "ABC", "AB"},
        {"B removes C, which is not told",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[1]->action = [&hub, l] { hub.removeListener(*l[2]); };
         },
         "AB", "AB"},
        {"B removes A, already told",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[1]->action = [&hub, l] { hub.removeListener(*l[0]); };
         },
         "ABC", "BC"},
        {"A removes everyone",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[0]->action = [&hub, l] {
                 for (Named* each : {l[0], l[1], l[2]}) {
                     hub.removeListener(*each);
                 }
             };
         },
         "A", ""},
        {"A adds D, told of the same change",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[0]->action = [&hub, l] { hub.addListener(*l[3]); };
         },
         "ABCD", "ABCD"},
        {"B removes itself and adds D",
         [](ChangeHub& hub, std::array<Named*, 4> l) {
             l[1]->action = [&hub, l] {
                 hub.removeListener(*l[1]);
                 hub.addListener(*l[3]);
             };
         },
         "ABCD", "ACD"},
    };
    for (const HubCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        Named a('A', log), b('B', log), cc('C', log), d('D', log);
        ChangeHub hub;
        hub.addListener(a);
        hub.addListener(b);
        hub.addListener(cc);
        Shape shape(hub, "bal", 0);
        c.arrange(hub, {&a, &b, &cc, &d});

        shape.Top = 1;
        EXPECT_EQ(log, c.first);
        log.clear();
        shape.Top = 2;
        EXPECT_EQ(log, c.second);
    }
}

// A listener that writes a property while it is told starts a change inside a change. A removal
// told in the inner one must not move the listeners the outer one has still to tell.
TEST(ChangeHub, RemovalInsideANestedChangeSkipsNoOneInTheOuterOne) {
    std::string log;
    Named a('A', log), b('B', log), c('C', log);
    ChangeHub hub;
    hub.addListener(a);
    hub.addListener(b);
    hub.addListener(c);
    Shape ball(hub, "bal", 0);
    Shape other(hub, "Фигура1", 0);
    a.action = [&] {
        b.action = [&] { hub.removeListener(a); };
        other.Top = 5;
    };

    ball.Top = 1;
    EXPECT_EQ(log, "AABCBC");  // A, then A, B and C of the inner change, then B and C
    log.clear();
    ball.Top = 2;
    EXPECT_EQ(log, "BC");
}

}  // namespace
}  // namespace experiment
