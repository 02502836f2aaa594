#include "core/paste/PasteQueueKeys.h"
#include "core/paste/PasteSequence.h"

#include <gtest/gtest.h>

using namespace vanto;

TEST(PasteSequence, EmptySequenceIsFinished) {
    PasteSequence<int> sequence;
    EXPECT_TRUE(sequence.isFinished());
    EXPECT_EQ(sequence.current(), std::nullopt);
    EXPECT_EQ(sequence.remaining(), 0u);
    EXPECT_EQ(sequence.advance(), std::nullopt);
    EXPECT_EQ(sequence.pastedCount, 0u);
}

TEST(PasteSequence, AdvancesToTheEndAndStops) {
    PasteSequence<std::string> sequence({"a", "b"});
    EXPECT_EQ(sequence.current(), "a");
    EXPECT_EQ(sequence.advance(), "b");
    EXPECT_EQ(sequence.remaining(), 1u);
    EXPECT_EQ(sequence.advance(), std::nullopt);
    EXPECT_TRUE(sequence.isFinished());
    EXPECT_EQ(sequence.pastedCount, 2u);
    EXPECT_EQ(sequence.advance(), std::nullopt);
    EXPECT_EQ(sequence.pastedCount, 2u);

    using S = PasteSequence<std::string>::Status;
    EXPECT_EQ(sequence.status(1), S::pasted);
    EXPECT_EQ(sequence.status(2), S::next);
    EXPECT_EQ(sequence.status(3), S::waiting);

    PasteSequence<int> three({1, 2, 3});
    three.advance();
    EXPECT_EQ((std::vector{three.status(0), three.status(1), three.status(2)}),
              (std::vector{PasteSequence<int>::Status::pasted, PasteSequence<int>::Status::next,
                           PasteSequence<int>::Status::waiting}));
}

TEST(PasteQueueKeys, DecidesByTheTable) {
    using A = PasteQueueKeys::Action;
    using M = PasteQueueKeys::Modifiers;
    constexpr int v = 9;
    constexpr int esc = PasteQueueKeys::escapeKeyCode;
    const M none, cmd{.command = true}, ctrl{.control = true}, cmdCtrl{.command = true, .control = true},
        cmdShift{.command = true, .shift = true}, cmdOpt{.command = true, .option = true}, shift{.shift = true},
        cmdShiftCtrl{.command = true, .shift = true, .control = true};
    struct Case {
        int keyCode;
        M modifiers;
        bool synthetic;
        bool terminal;
        A expected;
    } cases[] = {
        {v, cmd, false, false, A::pasted},     {v, cmd, true, false, A::ignore},  // our own keystroke
        {v, none, false, false, A::ignore},    {v, cmdCtrl, false, false, A::ignore},
        {v, cmdOpt, false, false, A::ignore},  {v, cmdShift, false, false, A::ignore},
        {v, cmdShift, false, true, A::pasted},  // a terminal's paste key
        {v, cmdShift, true, true, A::ignore},  {v, cmdShiftCtrl, false, true, A::ignore},
        {v, shift, false, true, A::ignore},    {v, cmd, false, true, A::pasted},
        {esc, none, false, false, A::stop},    {esc, ctrl, false, false, A::ignore},
        {esc, cmd, false, false, A::ignore},   {esc, cmdCtrl, false, false, A::ignore},
        {esc, shift, false, true, A::ignore},  {0, cmd, false, false, A::ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasteQueueKeys::action(c.keyCode, c.modifiers, c.synthetic, v, c.terminal), c.expected)
            << c.keyCode << " cmd" << c.modifiers.command << " shift" << c.modifiers.shift << " opt"
            << c.modifiers.option << " ctrl" << c.modifiers.control << " synthetic" << c.synthetic << " terminal"
            << c.terminal;
    // A layout that moves "v" is honoured.
    EXPECT_EQ(PasteQueueKeys::action(47, cmd, false, 47, false), A::pasted);
    EXPECT_EQ(PasteQueueKeys::action(v, cmd, false, 47, false), A::ignore);
}
