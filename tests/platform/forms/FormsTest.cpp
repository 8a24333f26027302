/*
 * Checks the life of single-instance forms, from creation on first use through refused and forced
 * unloading to deletion from outside, and the conversion of twips to pixels. Both form types
 * append to one events vector, so the order of handler calls can be compared as a list. Loaded
 * forms and the vector outlive a test, so tests that read events clear it first, and those that
 * load forms also get rid of them.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "forms/Forms.h"

using namespace platform;

namespace {

std::vector<std::string> events;

struct FirstForm : QWidget, FormEvents {
    void Form_Load() override { events.push_back("load first"); }
    void Form_Unload(int&) override { events.push_back("unload first"); }
};

struct SecondForm : QWidget, FormEvents {
    int refuse = 0;
    void Form_Load() override { events.push_back("load second"); }
    void Form_Unload(int& cancel) override {
        events.push_back("unload second");
        cancel = refuse;
    }
};

}  // namespace

TEST(Forms, SingleInstanceIsCreatedAndLoadedOnFirstUse) {
    events.clear();
    EXPECT_EQ(forms::loaded<FirstForm>(), nullptr);
    FirstForm* a = forms::instance<FirstForm>();
    FirstForm* b = forms::instance<FirstForm>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(events, std::vector<std::string>{"load first"});
    EXPECT_TRUE(forms::unload<FirstForm>());
    EXPECT_FALSE(forms::isLoaded<FirstForm>());
    EXPECT_EQ(events.back(), "unload first");
}

TEST(Forms, UnloadAllRunsEveryUnloadHandlerLatestFirst) {
    events.clear();
    forms::instance<FirstForm>();
    forms::instance<SecondForm>()->refuse = 1;
    EXPECT_FALSE(forms::unload<SecondForm>());
    EXPECT_TRUE(forms::isLoaded<SecondForm>());
    forms::unloadAll();
    EXPECT_FALSE(forms::isLoaded<FirstForm>());
    EXPECT_FALSE(forms::isLoaded<SecondForm>());
    // The second form's handler runs twice: for the refused unload, and again in unloadAll, which
    // removes the form although refuse is still 1.
    EXPECT_EQ(events, (std::vector<std::string>{"load first", "load second", "unload second", "unload second",
                                                "unload first"}));
}

TEST(Forms, WindowDeletedElsewhereIsNoLongerLoaded) {
    delete forms::instance<FirstForm>();
    EXPECT_FALSE(forms::isLoaded<FirstForm>());
}

TEST(Forms, TwipsBecomePixelsAt96Dpi) {
    // A twip is 1/1440 inch, so 15 twips make a pixel at 96 dpi: 1440 / 15 = 96.
    EXPECT_EQ(twips(1440), 96);
    EXPECT_EQ(twips(15), 1);
    EXPECT_EQ(twips(0), 0);
    EXPECT_EQ(twipsRect(150, 300, 1500, 450), QRect(10, 20, 100, 30));
}
