// A conversation as the bot meets it: the Next of a shown conversation panel is found (and no
// other button named Next, nor one that takes no press, nor one of a closed panel), and the
// talker's step is over only once one of its own lines was tapped on and its panel closed.

#include "app/autoplay/ConversationListener.hpp"
#include "app/PlayerView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Interface.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

using autoplay::ConversationListener;
using autoplay::conversationNext;

/// A talker's panel under `talker` (shown or not), and a menu's own Next beside it.
struct Talk {
    Talk() {
        rt->addService(std::make_unique<Interface>(*rt));
        rt->app().setScreenSize(1280, 720);
        SceneObject& menu = rt->createObject("Menu");
        rt->createObject("Next", &menu).addComponent<Button>().setRect({40, 40, 120, 40});
        talker = &rt->createObject("Keeper");
        convo = &rt->createObject("Convo", talker);
        convo->addComponent<Image>().setRect({240, 520, 800, 160});
        next = &rt->createObject("Next", convo).addComponent<Button>();
        next->setRect({900, 630, 120, 40});
        convo->setActive(false);
        frame();
    }
    void frame() { rt->frame(1.0 / 60.0); }

    std::unique_ptr<Runtime> rt = makeRuntime();
    SceneObject* talker = nullptr;
    SceneObject* convo = nullptr;
    Button* next = nullptr;
};

TEST(Conversation, OnlyAShownPanelsNextIsTapped) {
    Talk t;
    const PlayerView view(*t.rt);
    EXPECT_FALSE(conversationNext(view)) << "the menu's Next is no conversation's";
    t.convo->setActive(true);
    t.frame();
    const auto found = conversationNext(view);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, "Keeper/Convo/Next");
    t.next->setInteractable(false);
    t.frame();
    EXPECT_FALSE(conversationNext(view)) << "a Next that takes no press";
}

TEST(Conversation, TheTalkersStepIsOverOnceItsLinesWereTappedAndItsPanelClosed) {
    Talk t;
    const PlayerView view(*t.rt);
    ConversationListener listener;
    EXPECT_FALSE(listener.over(view, "Keeper")) << "not yet spoken: the panel is still to come";
    t.convo->setActive(true);
    t.frame();
    const auto next = conversationNext(view);
    ASSERT_TRUE(next);
    listener.heard(*next);
    EXPECT_FALSE(listener.over(view, "Keeper")) << "a line still shows";
    t.convo->setActive(false);
    t.frame();
    EXPECT_TRUE(listener.over(view, "Keeper"));
    EXPECT_FALSE(listener.over(view, "Hunter")) << "another talker has not spoken";
    listener.reset();
    EXPECT_FALSE(listener.over(view, "Keeper"));
}

} // namespace
} // namespace canopy::test
